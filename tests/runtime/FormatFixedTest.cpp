#include "runtime/FormatFixed.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "CommaLocale.h"

namespace {

struct FormatRow {
  double value;
  const char* text;  // '#' stands for the separator
};

constexpr double kDenormMin = std::numeric_limits<double>::denorm_min();
constexpr double kMin = std::numeric_limits<double>::min();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Precision 10, six decimals: what the window shows.
const FormatRow kWindowRows[] = {
    {1.4902496337890625, "1#490250"},
    {0.0, "0#000000"},
    {-0.0, "0#000000"},
    {0.5, "0#500000"},
    {-0.0000001, "0#000000"},  // rounds to zero: no minus
    {-0.0000006, "-0#000001"},
    {0.0000006, "0#000001"},
    {12345.6789012, "12345#678900"},     // ten significant digits
    {999999.9999996, "1000000#000000"},  // carry through every digit
    {1234567890.123, "1234567890#000000"},
    {9999999999.4, "9999999999#000000"},
    {kDenormMin, "0#000000"},
    {-kDenormMin, "0#000000"},
    {kMin - kDenormMin, "0#000000"},  // the largest denormal
    // The 18-digit expansion decides. 0.0000005 is 4.99999999999999977e-7: the first digit
    // cut is 4. Rounding to ten digits first would give 5.000000000e-7 and then 0.000001.
    {0.0000005, "0#000000"},
    {2.0000005, "2#000001"},  // 2.00000050000000007: the first digit cut is 5
    {0.1234565, "0#123456"},  // 0.123456499999999997: the first digit cut is 4
    // Just below a half, but 18 digits round the expansion up to exactly a half, which the cut
    // then rounds up: 1.0000094999999999956 -> 1.00000950000000000 -> 1.000010.
    {1.0000095, "1#000010"},
    {0.0001115, "0#000112"},         // 1.11499999999999999972e-4
    {12345.679005, "12345#679010"},  // 12345.679004999999961, cut at ten digits
    // More than ten integer digits, after rounding: general form.
    {9999999999.9999999, "1E10"},  // that double is 1e10
    {9999999999.5, "1E10"},        // ten nines round up to eleven digits
    {5e11, "5E11"},
    {-5e11, "-5E11"},
    {1234567891234567.0, "1#234567891E15"},
    {-2.5e300, "-2#5E300"},
    {kMax, "1#797693135E308"},
};

class Format : public testing::TestWithParam<const char*> {};

std::string Spell(std::string_view pattern, std::string_view separator) {
  std::string text;
  for (char c : pattern) {
    if (c == '#')
      text += separator;
    else
      text += c;
  }
  return text;
}

}  // namespace

TEST_P(Format, WindowTable) {
  const std::string separator = GetParam();
  for (const FormatRow& row : kWindowRows)
    EXPECT_EQ(FormatFixed(row.value, 10, 6, separator), Spell(row.text, separator))
        << "value " << row.value;
}

INSTANTIATE_TEST_SUITE_P(Separators, Format, testing::Values(".", ","), [](const auto& info) {
  return std::string(info.param) == "." ? "FullStop" : "Comma";
});

// The cut falls where fewer digits are kept, whatever the two limits.
TEST(FormatFixed, OtherPrecisionsAndDigits) {
  const std::tuple<double, int, int, const char*> rows[] = {
      {12.34567, 4, 6, "12.350000"},
      {1.005, 15, 2, "1.00"},  // 1.00499999999999989
      {2.5, 10, 0, "3"},
      {0.4, 10, 0, "0"},
      {123456.0, 4, 2, "1.235E5"},
  };
  for (const auto& [value, precision, digits, text] : rows)
    EXPECT_EQ(FormatFixed(value, precision, digits, "."), text)
        << value << " precision " << precision << " digits " << digits;
}

TEST(FormatFixed, NotANumberAndInfinitiesDoNotCrash) {
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 10, 6, "."), "NAN");
  EXPECT_EQ(FormatFixed(kInf, 10, 6, "."), "INF");
  EXPECT_EQ(FormatFixed(-kInf, 10, 6, "."), "-INF");
}

TEST(FormatFixed, SeparatorOfSeveralBytes) {
  EXPECT_EQ(FormatFixed(-1.25, 10, 6, "\xd9\xab"),
            "-1\xd9\xab"
            "250000");
}

TEST_F(CommaLocale, FormattingIgnoresTheProcessLocale) {
  EXPECT_EQ(FormatFixed(1.4902496337890625, 10, 6, "."), "1.490250");
  EXPECT_EQ(FormatFixed(1234567891234567.0, 10, 6, "."), "1.234567891E15");
}
