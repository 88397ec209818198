/*
 * Groups a count's digits from the right, leaving any minus sign outside the grouping.
 */
#include "runtime/FormatCount.h"

std::string FormatCount(std::int64_t n, std::string_view groupSeparator) {
  const std::string digits = std::to_string(n);
  const std::size_t sign = n < 0 ? 1 : 0;
  std::string grouped = digits.substr(0, sign);
  for (std::size_t i = sign; i < digits.size(); ++i) {
    // For -123456, i > sign prevents "-,123,456".
    if (i > sign && (digits.size() - i) % 3 == 0) grouped += groupSeparator;
    grouped += digits[i];
  }
  return grouped;
}
