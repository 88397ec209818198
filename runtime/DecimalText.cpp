/*
 * Splits a double into decimal digits and a power of ten, then lays them out in scientific or
 * positional form; the layouts never round, so callers round the digits first.
 */
#include "runtime/DecimalText.h"

#include <algorithm>
#include <charconv>

TDecimal DecimalDigits(double magnitude, int significant) {
  // Holds FormatShortest's longest request: 767 digits, a point and an exponent such as e-308 take
  // 773 characters.
  char text[800];
  const auto written =
      significant > 0
          ? std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific,
                          significant - 1)
          : std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
  const std::string_view s(text, written.ptr - text);  // "d[.ddd]e+XX"
  const std::size_t e = s.find('e');
  TDecimal d;
  d.digits.push_back(s[0]);
  if (e > 1) d.digits.append(s.substr(2, e - 2));
  std::string_view exponent = s.substr(e + 1);
  if (exponent.front() == '+') exponent.remove_prefix(1);
  int x = 0;
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), x);
  // The text has one digit before the point, TDecimal none: 1.5e+03 becomes digits 15, power 4.
  d.power = x + 1;
  return d;
}

char DigitAt(const TDecimal& d, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < d.digits.size() ? d.digits[index] : '0';
}

std::string GeneralText(const TDecimal& d, std::string_view separator) {
  std::string out(1, d.digits.front());
  if (d.digits.size() > 1) {
    out += separator;
    out.append(d.digits, 1);
  }
  out += 'E';
  out += std::to_string(d.power - 1);
  return out;
}

std::string PositionalText(const TDecimal& d, int decimals, std::string_view separator) {
  std::string out;
  if (d.power <= 0) out.push_back('0');
  for (int i = 0; i < d.power; ++i) out += DigitAt(d, i);
  if (decimals > 0) out += separator;
  // With power -2 and digits 123, indices -2 and -1 read as zeros: 0.00123 at five decimals.
  for (int i = 0; i < decimals; ++i) out += DigitAt(d, d.power + i);
  return out;
}
