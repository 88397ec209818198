// Any bytes either read as a number or raise EConvertError/EOverflow. The first byte picks the
// separator. Checked against an independent reading: a regular expression for the grammar and
// strtold in the C locale for the value (the fuzzer runs on x86-64, where long double holds the
// 64-bit significand the conversion rounds to).
#include <locale.h>

#include <cmath>
#include <regex>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "runtime/Exceptions.h"
#include "runtime/StrToFloat.h"

namespace {

// Texts longer than this skip the grammar check: std::regex recurses once per character.
constexpr std::size_t kRegexLimit = 512;

// The exponent stops reading at 500 or more, whatever its sign, so it is valid only with at
// most three significant digits, or four whose first three stay below 500.
bool ExponentReadsFully(const std::string& digits) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return true;
  const std::string significant = digits.substr(first);
  if (significant.size() <= 3) return true;
  return significant.size() == 4 && std::stoi(significant.substr(0, 3)) < 500;
}

bool InGrammar(const std::string& text, bool comma) {
  static const std::regex fullStop(
      R"(^ *[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]*)([eE]([+-]?)([0-9]*))? *$)");
  static const std::regex decimalComma(
      R"(^ *[+-]?([0-9]+(,[0-9]*)?|,[0-9]*)([eE]([+-]?)([0-9]*))? *$)");
  std::smatch m;
  if (!std::regex_match(text, m, comma ? decimalComma : fullStop)) return false;
  return !m[3].matched || ExponentReadsFully(m[5].str());
}

long double Reference(std::string text, bool comma) {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  if (comma) {
    const std::size_t at = text.find(',');
    if (at != std::string::npos) text[at] = '.';
  }
  return strtold_l(text.c_str(), nullptr, c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool comma = (data[0] & 1) != 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const bool checkGrammar = text.size() <= kRegexLimit && text.find('\0') == std::string::npos;
  const bool valid = checkGrammar && InGrammar(text, comma);

  double value = 0.0;
  try {
    value = StrToFloat(text, comma ? "," : ".");
  } catch (const EConvertError& e) {
    FUZZ_CHECK(e.Message() == "'" + text + "' is not a valid floating point value", "message %s",
               e.Message().c_str());
    if (valid) {
      const long double reference = Reference(text, comma);
      FUZZ_CHECK(std::isinf(reference), "valid text '%s' rejected, reference %Lg", text.c_str(),
                 reference);
    }
    return 0;
  } catch (const EOverflow&) {
    FUZZ_CHECK(!checkGrammar || valid, "invalid text '%s' overflowed", text.c_str());
    const long double reference = Reference(text, comma);
    FUZZ_CHECK(std::isfinite(reference) && std::isinf(static_cast<double>(reference)),
               "'%s' overflowed, reference %Lg", text.c_str(), reference);
    return 0;
  }
  FUZZ_CHECK(!checkGrammar || valid, "invalid text '%s' read as %.17g", text.c_str(), value);
  const long double reference = Reference(text, comma);
  FUZZ_CHECK(std::isfinite(reference), "'%s' read as %.17g, reference %Lg", text.c_str(), value,
             reference);
  const double expected = static_cast<double>(reference);
  FUZZ_CHECK(value == expected, "'%s' read as %a, reference %a", text.c_str(), value, expected);
  return 0;
}
