#include "runtime/FormatFixed.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr int kExpandedDigits = 18;

// |value| ~ 0.d1d2d3... * 10^power; no digits means zero.
struct Decimal {
  std::string digits;
  int power = 0;
};

// The magnitude to 18 significant digits, rounded to nearest. to_chars is exact and never
// consults the process locale.
Decimal Expand(double value) {
  Decimal d;
  const double magnitude = std::fabs(value);
  if (magnitude < std::numeric_limits<double>::min()) return d;  // zero and denormals
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, magnitude,
                                     std::chars_format::scientific, kExpandedDigits - 1);
  const std::string_view s(text, written.ptr);  // "d.ddddddddddddddddde+XX"
  const std::size_t e = s.find('e');
  d.digits.push_back(s[0]);
  d.digits.append(s.substr(2, e - 2));
  std::string_view exponent = s.substr(e + 1);
  if (exponent.front() == '+') exponent.remove_prefix(1);
  int x = 0;
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), x);
  d.power = x + 1;
  return d;
}

// Keeps `kept` digits, rounding half up on the digit string; a carry out of the first digit
// raises the power.
void RoundTo(Decimal& d, int kept) {
  if (kept < 0) {
    d.digits.clear();
    return;
  }
  const bool up = static_cast<std::size_t>(kept) < d.digits.size() && d.digits[kept] >= '5';
  d.digits.resize(std::min<std::size_t>(kept, d.digits.size()));
  if (up) {
    std::size_t i = d.digits.size();
    while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
    if (i > 0) {
      ++d.digits[i - 1];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      d.digits.pop_back();
      if (d.digits.empty()) d.digits = "1";
      ++d.power;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// The digit standing for 10^(power - 1 - index).
char DigitAt(const Decimal& d, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < d.digits.size() ? d.digits[index] : '0';
}

std::string General(const Decimal& d, std::string_view separator) {
  std::string out(1, d.digits.front());
  if (d.digits.size() > 1) {
    out += separator;
    out.append(d.digits, 1);
  }
  out += 'E';
  out += std::to_string(d.power - 1);
  return out;
}

std::string Fixed(const Decimal& d, int digits, std::string_view separator) {
  std::string out;
  if (d.power <= 0) out = "0";
  for (int i = 0; i < d.power; ++i) out += DigitAt(d, i);
  if (digits > 0) out += separator;
  for (int i = 0; i < digits; ++i) out += DigitAt(d, d.power + i);
  return out;
}

}  // namespace

std::string FormatFixed(double value, int precision, int digits,
                        std::string_view decimalSeparator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  precision = std::clamp(precision, 1, kExpandedDigits);
  digits = std::clamp(digits, 0, kExpandedDigits);
  const std::string_view separator = decimalSeparator.empty() ? "." : decimalSeparator;

  Decimal d = Expand(value);
  RoundTo(d, std::min(precision, d.power + digits));
  if (d.digits.empty()) return Fixed(d, digits, separator);  // no minus on a zero

  const std::string sign = value < 0 ? "-" : "";
  if (d.power > precision) return sign + General(d, separator);
  return sign + Fixed(d, digits, separator);
}
