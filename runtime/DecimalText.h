#pragma once

#include <string>
#include <string_view>

// |value| ~ 0.d1d2d3... * 10^power; no digits means zero. Shared by the number formats.
struct TDecimal {
  std::string digits;
  int power = 0;
};

// The decimal digits of a finite, non-zero magnitude: `significant` of them rounded to
// nearest, or with 0 the fewest that convert back to the same double. to_chars is exact and
// never consults the process locale.
TDecimal DecimalDigits(double magnitude, int significant);

// The digit standing for 10^(power - 1 - index), zero beyond the digits held.
char DigitAt(const TDecimal& d, int index);

// "d", "d<separator>ddd", then "E" and the exponent with no '+' and no leading zeros.
std::string GeneralText(const TDecimal& d, std::string_view separator);

// Every digit of `d` in positional notation, at least one before the separator and at least
// `decimals` after it (none: no separator).
std::string PositionalText(const TDecimal& d, int decimals, std::string_view separator);
