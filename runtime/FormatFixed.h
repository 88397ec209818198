#pragma once

#include <string>
#include <string_view>

// Fixed-point text of `value`: at most `precision` significant digits, exactly `digits`
// decimals, with `decimalSeparator` (empty means a full stop).
// The magnitude is first expanded to 18 significant digits (rounded to nearest); that digit
// string is cut at whichever keeps fewer digits, `precision` significant ones or `digits`
// decimals, rounding half up on the digit string. A result that rounds to zero carries no
// minus sign; a denormal is written as zero. When the rounded integer part has more than
// `precision` digits the general form is written instead: at most `precision` significant
// digits, trailing zeros dropped, "E" and the exponent without '+' or leading zeros
// ("5E11", "1.234567891E15", "-2.5E300"). NaN and infinities give "NAN", "INF", "-INF".
// `precision` is taken within 1..18 and `digits` within 0..18.
std::string FormatFixed(double value, int precision, int digits, std::string_view decimalSeparator);
