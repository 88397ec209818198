#include "runtime/FormatShortest.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "runtime/DecimalText.h"
#include "runtime/Exceptions.h"
#include "runtime/StrToFloat.h"

namespace {

constexpr int kPositionalFrom = -4;  // 10^(power-1): 1e-5 has power -4
constexpr int kPositionalUpTo = 15;  // below 1e15
// Enough digits for the exact value of any double, which always reads back.
constexpr int kMaxDigits = 767;

std::string Layout(const TDecimal& d, bool negative, std::string_view separator) {
  const int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.power);
  const bool positional = d.power >= kPositionalFrom && d.power <= kPositionalUpTo;
  return (negative ? "-" : "") +
         (positional ? PositionalText(d, decimals, separator) : GeneralText(d, separator));
}

bool ReadsBack(const std::string& text, double value, std::string_view separator) {
  try {
    return std::bit_cast<std::uint64_t>(StrToFloat(text, separator)) ==
           std::bit_cast<std::uint64_t>(value);
  } catch (const Exception&) {
    return false;
  }
}

// `d` with one unit added to (up) or taken from its last digit; same count of digits.
TDecimal Nudged(TDecimal d, bool up) {
  std::size_t i = d.digits.size();
  const char wrap = up ? '9' : '0';
  while (i > 0 && d.digits[i - 1] == wrap) d.digits[--i] = up ? '0' : '9';
  if (i == 0) {  // 99..9 + 1 = 100..0, and 00..0 - 1 does not arise from a non-zero value
    d.digits.insert(d.digits.begin(), '1');
    d.digits.pop_back();
    ++d.power;
  } else {
    d.digits[i - 1] = static_cast<char>(d.digits[i - 1] + (up ? 1 : -1));
  }
  if (d.digits.front() == '0') {  // 10..0 - 1 = 099..9: one digit fewer in front
    d.digits.erase(0, 1);
    d.digits.push_back('9');
    --d.power;
  }
  return d;
}

}  // namespace

std::string FormatShortest(double value, std::string_view decimalSeparator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  const std::string_view separator = decimalSeparator.empty() ? "." : decimalSeparator;
  const bool negative = value < 0;
  const double magnitude = std::fabs(value);

  // The shortest digits that a correctly rounding reader maps back. StrToFloat rounds twice
  // (to extended precision, then to double), which moves a text lying within about 2^-11 ulp
  // of a halfway point to the next double; then the neighbour a last digit further in, or
  // more digits, are taken until the text reads back.
  const TDecimal shortest = DecimalDigits(magnitude, 0);
  for (int significant = static_cast<int>(shortest.digits.size()); significant <= kMaxDigits;
       ++significant) {
    const TDecimal d = DecimalDigits(magnitude, significant);
    for (const TDecimal& candidate : {d, Nudged(d, false), Nudged(d, true)}) {
      TDecimal trimmed = candidate;
      while (trimmed.digits.size() > 1 && trimmed.digits.back() == '0') trimmed.digits.pop_back();
      std::string text = Layout(trimmed, negative, separator);
      if (ReadsBack(text, value, separator)) return text;
    }
  }
  return Layout(DecimalDigits(magnitude, kMaxDigits), negative, separator);  // exact
}
