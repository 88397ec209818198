#include "runtime/FormatShortest.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "runtime/StrToFloat.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(FormatShortest, WritesTheFewestDigitsThatReadBack) {
  const struct {
    double value;
    const char* text;  // '#' stands for the separator
  } rows[] = {
      {1.4902496337890625, "1#4902496337890625"},  // every digit is needed
      {0.1, "0#1"},
      {0.5, "0#5"},
      {1.0, "1"},
      {100.0, "100"},
      {-1.5, "-1#5"},
      {0.0, "0"},
      {-0.0, "-0"},                        // reads back as minus zero
      {0x1p-30, "9#313225746154785E-10"},  // a step after thirty halvings
      // 2.622620259161068e-198 is the shortest correctly rounded text, but it lies so near a
      // halfway point that rounding to extended precision first moves it to the next double.
      {2.622620259161068e-198, "2#6226202591610678E-198"},
      // Here neither 16-digit neighbour of 2.16126187388538e69 lies close enough.
      {2.16126187388538e69, "2#1612618738853798E69"},
      {1e-5, "0#00001"},
      {9.9999e-6, "9#9999E-6"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {-2.5e300, "-2#5E300"},
      {std::numeric_limits<double>::max(), "1#7976931348623157E308"},
      {std::numeric_limits<double>::denorm_min(), "5E-324"},
      {std::nan(""), "NAN"},
      {kInf, "INF"},
      {-kInf, "-INF"},
  };
  for (const char* separator : {".", ","}) {
    for (const auto& row : rows) {
      std::string expected = row.text;
      for (char& c : expected)
        if (c == '#') c = separator[0];
      EXPECT_EQ(FormatShortest(row.value, separator), expected) << row.text;
    }
  }
}

// Any double, through our reader: the same bits back, and never more digits than the
// shortest correctly rounded text, except in the rare cases where the reader's double
// rounding needs more (at most 17, which always suffice).
TEST(FormatShortest, EveryDoubleReadsBackExactly) {
  std::mt19937_64 random(20261215);
  int longer = 0;
#ifdef INTEGRAL_EMULATED
  constexpr int kValues = 25'000;  // under an emulator or Wine: a sample, the bits count
#else
  constexpr int kValues = 200'000;
#endif
  for (int i = 0; i < kValues; ++i) {
    double value = std::bit_cast<double>(random());
    if (!std::isfinite(value)) continue;
    if (i % 4 == 1) value = std::ldexp(static_cast<double>(random() >> 11), -53);  // in [0, 1)
    const std::string text = FormatShortest(value, ",");
    ASSERT_EQ(std::bit_cast<std::uint64_t>(StrToFloat(text, ",")),
              std::bit_cast<std::uint64_t>(value))
        << text;
    char shortest[64];
    const auto end =
        std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::scientific);
    const std::string_view s(shortest, end.ptr - shortest);
    const auto digits = [](std::string_view t) {
      std::size_t n = 0;
      for (char c : t.substr(0, t.find_first_of("eE")))
        if (c >= '0' && c <= '9') ++n;
      return n;
    };
    // Positional text may add leading zeros ("0,00001"); count significant digits only.
    std::string significant = text;
    significant.erase(0, significant.find_first_not_of("-0,"));
    ASSERT_LE(digits(significant), 17u) << text;
    if (digits(significant) > digits(s)) ++longer;
  }
  EXPECT_LT(longer, kValues / 1000);
}

}  // namespace
