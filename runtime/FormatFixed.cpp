#include "runtime/FormatFixed.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/DecimalText.h"

namespace {

constexpr int kExpandedDigits = 18;

// The magnitude to 18 significant digits, rounded to nearest.
TDecimal Expand(double value) {
  const double magnitude = std::fabs(value);
  if (magnitude < std::numeric_limits<double>::min()) return {};  // zero and denormals
  return DecimalDigits(magnitude, kExpandedDigits);
}

// Keeps `kept` digits, rounding half up on the digit string; a carry out of the first digit
// raises the power.
void RoundTo(TDecimal& d, int kept) {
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

}  // namespace

std::string FormatFixed(double value, int precision, int digits,
                        std::string_view decimalSeparator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  precision = std::clamp(precision, 1, kExpandedDigits);
  digits = std::clamp(digits, 0, kExpandedDigits);
  const std::string_view separator = decimalSeparator.empty() ? "." : decimalSeparator;

  TDecimal d = Expand(value);
  RoundTo(d, std::min(precision, d.power + digits));
  if (d.digits.empty()) return PositionalText(d, digits, separator);  // no minus on a zero

  const std::string sign = value < 0 ? "-" : "";
  if (d.power > precision) return sign + GeneralText(d, separator);
  return sign + PositionalText(d, digits, separator);
}
