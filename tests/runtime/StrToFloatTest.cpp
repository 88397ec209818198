/*
 * Pins down which texts StrToFloat accepts, the double it returns and the exception it throws for
 * the rest. Most cases are patterns with placeholders: Spell puts in the real separators, and
 * ExpectConversion runs the text and compares value, exception type and message. The Conversion
 * suite runs its tests once with a full stop and once with a comma, so both get the same grammar.
 * The remaining tests cover separators of several bytes, the wording of the message and a process
 * locale with a decimal comma.
 */
#include "runtime/StrToFloat.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "CommaLocale.h"
#include "runtime/Exceptions.h"

namespace {

// ConvertError is a text refused as a number, Overflow a number that was read but is too large for
// a double: "1e500" overflows, while "1e4933" is refused.
enum class Outcome { Value, ConvertError, Overflow };

struct ConversionRow {
  const char* text;  // '#' stands for the separator under test, '@' for the other one
  Outcome outcome;
  // Compared only when the outcome is Value, so the error rows leave it out.
  double value = 0.0;
};

constexpr double kDenormMin = std::numeric_limits<double>::denorm_min();
constexpr double kMax = std::numeric_limits<double>::max();

// Traces of the exponent rule: "1e4999" reads 4, 49, 499, 4999 with nothing left, so it is the
// range that refuses it; "1e5000" reads 5, 50, 500 and stops with a '0' left over. "1e-500" also
// stops at 500, but at the end of the text, and gives zero.
const ConversionRow kConversions[] = {
    {"", Outcome::ConvertError},
    {"   ", Outcome::ConvertError},
    {"+", Outcome::ConvertError},
    {"-", Outcome::ConvertError},
    {"  - ", Outcome::ConvertError},
    {"#", Outcome::Value, 0.0},
    {"-#", Outcome::Value, 0.0},
    {"+#e7", Outcome::Value, 0.0},
    {"#5", Outcome::Value, 0.5},
    {"5#", Outcome::Value, 5.0},
    {"-0012#50", Outcome::Value, -12.5},
    {"1e", Outcome::Value, 1.0},
    {"1e+", Outcome::Value, 1.0},
    {"1E- ", Outcome::Value, 1.0},
    {"2#5E2", Outcome::Value, 250.0},
    {"25e-0000000000000002", Outcome::Value, 0.25},
    {"1e0000000000000001", Outcome::Value, 10.0},
    {" 1 ", Outcome::Value, 1.0},
    {"   -2#5   ", Outcome::Value, -2.5},
    {"1e22", Outcome::Value, 1e22},
    {"1 2", Outcome::ConvertError},
    {"1#5#", Outcome::ConvertError},
    {"##5", Outcome::ConvertError},
    {"0@5", Outcome::ConvertError},
    {"1#000", Outcome::Value, 1.0},
    {"1@000", Outcome::ConvertError},  // no thousands separator
    {"0x10", Outcome::ConvertError},
    {"\xd9\xa1", Outcome::ConvertError},  // ARABIC-INDIC DIGIT ONE is no digit
    {"1\xd9\xa1", Outcome::ConvertError},
    {"\t1", Outcome::ConvertError},  // only ' ' is a blank
    {"1\t", Outcome::ConvertError},
    {"e5", Outcome::ConvertError},
    {"1 e5", Outcome::ConvertError},
    {"1e 5", Outcome::ConvertError},
    {"+-1", Outcome::ConvertError},
    {"1e--1", Outcome::ConvertError},
    {"inf", Outcome::ConvertError},
    {"nan", Outcome::ConvertError},
    // Within the extended range but beyond a double's.
    {"1e500", Outcome::Overflow},
    {"-1e500", Outcome::Overflow},
    {"1e+4932", Outcome::Overflow},
    {"1#7976931348623159e308", Outcome::Overflow},
    {"1#7976931348623158e308", Outcome::Value, kMax},
    // Beyond the extended range (1.19e4932).
    {"1e4933", Outcome::ConvertError},
    {"1e4999", Outcome::ConvertError},
    // The exponent stops reading once its digits reach 500, whatever its sign: a digit is left.
    {"1e5000", Outcome::ConvertError},
    {"1e49999", Outcome::ConvertError},
    {"1e-5000", Outcome::ConvertError},
    {"-1e-99999999999999999999999", Outcome::ConvertError},
    {"1e-0499", Outcome::Value, 0.0},
    {"1e-500", Outcome::Value, 0.0},
    {"1000e-0000000000000000000000000000305", Outcome::Value, 1e-302},
    // Too small for a double: a denormal or zero, silently.
    {"4#9406564584124654e-324", Outcome::Value, kDenormMin},
    {"1e-400", Outcome::Value, 0.0},
    {"1e-499", Outcome::Value, 0.0},
};

// With separator "," and other ".", "1#5" becomes "1,5" and "0@5" becomes "0.5", so one row tests
// the right and the wrong separator in both runs.
std::string Spell(std::string_view pattern, std::string_view separator, std::string_view other) {
  std::string text;
  for (char c : pattern) {
    if (c == '#')
      text += separator;
    else if (c == '@')
      text += other;
    else
      text += c;
  }
  return text;
}

std::string ConvertMessage(const std::string& text) {
  return "'" + text + "' is not a valid floating point value";
}

// Runs one text and checks the outcome, with the exact message for a rejected text.
void ExpectConversion(const std::string& text, std::string_view separator, Outcome outcome,
                      double value) {
  // The trace shows only the first 60 bytes, since some texts run to 100,000 characters and more;
  // the message check below still uses the whole text.
  SCOPED_TRACE("text '" + text.substr(0, 60) + "' separator '" + std::string(separator) + "'");
  try {
    const double got = StrToFloat(text, separator);
    // Reached only if nothing was thrown, so a text that should have been refused fails here and
    // shows the value it gave.
    ASSERT_EQ(outcome, Outcome::Value) << "accepted as " << got;
    // Plain equality treats -0.0 and 0.0 as the same, so the "-#" row does not check the sign of
    // zero.
    EXPECT_EQ(got, value);
  } catch (const EConvertError& e) {
    ASSERT_EQ(outcome, Outcome::ConvertError) << e.Message();
    EXPECT_EQ(e.Message(), ConvertMessage(text));
  } catch (const EOverflow& e) {
    ASSERT_EQ(outcome, Outcome::Overflow);
    EXPECT_EQ(e.Message(), "Floating point overflow");
  }
}

class Conversion : public testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(Conversion, Table) {
  const std::string separator = GetParam();
  // The separator not under test, which must be refused wherever it appears.
  const std::string other = separator == "," ? "." : ",";
  for (const ConversionRow& row : kConversions) {
    ExpectConversion(Spell(row.text, separator, other), separator, row.outcome, row.value);
  }
}

// Texts of 100,000 characters: every part of the grammar may be that long.
TEST_P(Conversion, LongTexts) {
  const std::string separator = GetParam();
  const std::string many(100000, '0');
  const std::string nines(100000, '9');
  ExpectConversion(many + "1" + separator + "5", separator, Outcome::Value, 1.5);
  ExpectConversion(std::string(100000, ' '), separator, Outcome::ConvertError, 0.0);
  // Without an exponent part, it is the digits alone that carry this beyond the extended range.
  ExpectConversion("1" + many, separator, Outcome::ConvertError, 0.0);  // 1e100000
  ExpectConversion(separator + many + "1", separator, Outcome::Value, 0.0);
  // Mathematically this is 1, yet it is refused: the exponent reads 1, 10, 100, 1000, stops there
  // and leaves "00". The next line has the same form with an exponent below 500, and is accepted.
  ExpectConversion("1" + many + "e-100000", separator, Outcome::ConvertError, 0.0);
  ExpectConversion("1" + std::string(450, '0') + "e-450", separator, Outcome::Value, 1.0);
  // Leading zeros do not bring the exponent any nearer to 500, so the 7 is still read; in the line
  // below, the zeros after the 7 stop it at 700.
  ExpectConversion("1e" + many + "7", separator, Outcome::Value, 1e7);
  ExpectConversion("-1e" + many + "7" + many, separator, Outcome::ConvertError, 0.0);
  ExpectConversion("1e-" + nines, separator, Outcome::ConvertError, 0.0);
  ExpectConversion("0" + separator + std::string(100000, '3'), separator, Outcome::Value,
                   1.0 / 3.0);
  ExpectConversion(nines + separator + nines, separator, Outcome::ConvertError, 0.0);
  // 0.999... times 0.1 lies so close below 0.1 that it must round to the same double as the
  // literal.
  ExpectConversion(separator + nines + "e-1", separator, Outcome::Value, 0.1);
}

// 1 + 2^-53 + 2^-64 lies halfway between two 64-bit values: the even one, 1 + 2^-53, is then
// halfway between two doubles and goes to 1. Any nonzero digit however far behind tips the
// first rounding up, and the double with it; digits cut for speed must still count.
TEST_P(Conversion, DigitFarBehindAHalfwayPointStillCounts) {
  const std::string separator = GetParam();
  const std::string halfway =
      "1" + separator + "0000000000000001110765125711399292640635394491255283355712890625";
  const std::string zeros(50000, '0');
  ExpectConversion(halfway, separator, Outcome::Value, 1.0);
  // Trailing zeros add nothing, so the tie must still go to 1; this tells a real nonzero digit
  // from mere length.
  ExpectConversion(halfway + zeros, separator, Outcome::Value, 1.0);
  ExpectConversion(halfway + zeros + "1", separator, Outcome::Value, 1.0 + 0x1p-52);
  // The same value with an exponent part, so the far digit must also count when the mantissa does
  // not end the text.
  ExpectConversion(halfway + zeros + "1e0", separator, Outcome::Value, 1.0 + 0x1p-52);
}

// GoogleTest allows only letters, digits and underscores in these names, hence words in place of
// the separators.
INSTANTIATE_TEST_SUITE_P(Separators, Conversion, testing::Values(".", ","), [](const auto& info) {
  return std::string(info.param) == "." ? "FullStop" : "Comma";
});

TEST(StrToFloat, SeparatorOfSeveralBytes) {
  const std::string momayyez = "\xd9\xab";  // ARABIC DECIMAL SEPARATOR
  EXPECT_EQ(StrToFloat("1" + momayyez + "5", momayyez), 1.5);
  EXPECT_EQ(StrToFloat(momayyez, momayyez), 0.0);
  // Matching only the first byte of the separator would wrongly accept this.
  EXPECT_THROW(StrToFloat("1\xd9", momayyez), EConvertError);  // half a separator
  EXPECT_THROW(StrToFloat("1.5", momayyez), EConvertError);
}

TEST(StrToFloat, MessageQuotesTheTextAsTyped) {
  const std::pair<const char*, const char*> rows[] = {
      {"", "'' is not a valid floating point value"},
      {"  1 2 ", "'  1 2 ' is not a valid floating point value"},
      {"0.5", "'0.5' is not a valid floating point value"},
      {"\xd0\xb0\xd0\xb1", "'\xd0\xb0\xd0\xb1' is not a valid floating point value"},
  };
  for (const auto& [text, message] : rows) {
    try {
      // The separator is a comma, which is why "0.5" belongs among the refused texts.
      StrToFloat(text, ",");
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), message);
    }
  }
}

// A conversion built on strtod would follow the locale set by the fixture and stop at the '.' of
// "1.5"; here only the separator argument may decide.
TEST_F(CommaLocale, ConversionIgnoresTheProcessLocale) {
  EXPECT_EQ(StrToFloat("1.5", "."), 1.5);
  EXPECT_EQ(StrToFloat("-2,25e1", ","), -22.5);
  EXPECT_EQ(StrToFloat("0.1", "."), StrToFloat("0,1", ","));
  EXPECT_THROW(StrToFloat("1,5", "."), EConvertError);
  EXPECT_THROW(StrToFloat("1.5", ","), EConvertError);
  EXPECT_THROW(StrToFloat("1e500", "."), EOverflow);
}
