// Any double (eight bytes, then a byte picking the separator) formats to the window's shape, and
// the text read back lies within half a unit of its last digit of the value, give or take the
// rounding of the 18-digit expansion that precedes the cut.
#include <locale.h>

#include <cmath>
#include <limits>
#include <regex>
#include <string>

#include "FuzzCheck.h"
#include "runtime/FormatFixed.h"

namespace {

long double ReadBack(std::string text) {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  for (char& ch : text)
    if (ch == ',') ch = '.';
  return strtold_l(text.c_str(), nullptr, c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const double value = input.Double();
  const bool comma = (input.Byte() & 1) != 0;
  const std::string text = FormatFixed(value, 10, 6, comma ? "," : ".");

  if (std::isnan(value)) {
    FUZZ_CHECK(text == "NAN", "%s", text.c_str());
    return 0;
  }
  if (std::isinf(value)) {
    FUZZ_CHECK(text == (value < 0 ? "-INF" : "INF"), "%s", text.c_str());
    return 0;
  }

  // Fixed: at most ten integer digits, no leading zero but a lone one, six decimals.
  // General: at most ten significant digits without trailing zeros, an exponent of 10 or more.
  static const std::regex fixedStop(R"(^-?(0|[1-9][0-9]{0,9})\.[0-9]{6}$)");
  static const std::regex fixedComma(R"(^-?(0|[1-9][0-9]{0,9}),[0-9]{6}$)");
  static const std::regex generalStop(R"(^-?[1-9](\.[0-9]{0,8}[1-9])?E[1-9][0-9]+$)");
  static const std::regex generalComma(R"(^-?[1-9](,[0-9]{0,8}[1-9])?E[1-9][0-9]+$)");
  std::smatch m;
  const bool fixed = std::regex_match(text, m, comma ? fixedComma : fixedStop);
  const bool general = !fixed && std::regex_match(text, comma ? generalComma : generalStop);
  FUZZ_CHECK(fixed || general, "%a gave '%s'", value, text.c_str());

  const long double shown = ReadBack(text);
  FUZZ_CHECK(!(shown == 0 && text[0] == '-'), "%a gave a negative zero '%s'", value, text.c_str());
  FUZZ_CHECK(shown == 0 || std::signbit(shown) == std::signbit(value), "%a gave '%s'", value,
             text.c_str());

  // The unit of the last digit kept: 10^-6, or the tenth significant digit when that is coarser.
  int unitPower = -6;
  if (fixed) {
    const std::size_t integerDigits = m[1].length();
    if (m[1] != "0" && integerDigits > 4) unitPower = static_cast<int>(integerDigits) - 10;
  } else {
    unitPower = std::stoi(text.substr(text.find('E') + 1)) - 9;
  }
  const long double magnitude = std::fabs(static_cast<long double>(value));
  const int leading = magnitude > 0 ? static_cast<int>(std::floor(std::log10(magnitude))) : 0;
  const long double bound = 0.5L * std::pow(10.0L, unitPower) +
                            0.5L * std::pow(10.0L, leading - 17) + magnitude * 0x1p-60L;
  const long double error = std::fabs(shown - static_cast<long double>(value));
  FUZZ_CHECK(error <= bound, "%a (%.17g) gave '%s', off by %Lg, bound %Lg", value, value,
             text.c_str(), error, bound);
  // The general form is for values whose rounded integer part has more than ten digits.
  FUZZ_CHECK(fixed == (std::fabs(shown) < 1e10L), "%a gave '%s'", value, text.c_str());
  return 0;
}
