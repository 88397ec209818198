// Text to number against MPFR: the text's value rounded to 64 bits in the extended format's
// range, then to double.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "runtime/Exceptions.h"
#include "runtime/StrToFloat.h"
#include "support/MpfrReference.h"

namespace {

// The exact decimal text of an odd multiple of 2^e (the midpoint between two 64-bit values
// when the multiple has 65 bits), with `digits` significant digits enough to hold it.
std::string ExactText(std::uint64_t high, std::uint64_t low, long e) {
  mpfr_t v;
  mpfr_init2(v, 130);
  mpfr_set_ui(v, high, MPFR_RNDN);
  mpfr_mul_2ui(v, v, 64, MPFR_RNDN);
  mpfr_add_ui(v, v, low, MPFR_RNDN);
  mpfr_mul_2si(v, v, e, MPFR_RNDN);
  mpfr_exp_t exponent;
  const std::size_t digits = 60 + static_cast<std::size_t>(std::labs(e));
  char* s = mpfr_get_str(nullptr, &exponent, 10, digits, v, MPFR_RNDN);
  std::string text(s);
  mpfr_free_str(s);
  mpfr_clear(v);
  while (text.size() > 1 && text.back() == '0') text.pop_back();
  return "0." + text + "e" + std::to_string(exponent);
}

void ExpectAsMpfr(const std::string& text, mpfr_reference::TReference& reference) {
  double want;
  const bool inRange = reference.Text(text, want);
  SCOPED_TRACE(text.substr(0, 80));
  try {
    const double got = StrToFloat(text, ".");
    ASSERT_TRUE(inRange);
    ASSERT_FALSE(std::isinf(want));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want))
        << std::hexfloat << got << " want " << want;
  } catch (const EConvertError&) {
    EXPECT_FALSE(inRange);
  } catch (const EOverflow&) {
    EXPECT_TRUE(inRange && std::isinf(want));
  }
}

// Midpoints between 64-bit values, exactly and a hair either side, at every magnitude of the
// double range and around its ends; the rounding to 64 bits decides them, then the one to double.
TEST(TextAgainstMpfr, HalfwayCasesOfTheRoundingTo64Bits) {
  mpfr_reference::TReference reference;
  std::mt19937_64 rng(5);
  std::uniform_int_distribution<long> exponent(-1140, 960);
  for (int i = 0; i < 3000; ++i) {
    // 65 bits, odd: a midpoint; its top 54 bits sometimes a double's midpoint too.
    std::uint64_t low = rng() | 1;
    if (i % 3 == 0) low = (low & ~std::uint64_t{0x7ff}) | 0x400 | (rng() & 1 ? 0x3ff : 1);
    const std::string text = ExactText(1, low, exponent(rng));
    ExpectAsMpfr(text, reference);
    const std::size_t e = text.find('e');
    ExpectAsMpfr(text.substr(0, e) + "000000000000000000001" + text.substr(e), reference);
    std::string below = text.substr(0, e);
    below.back() = static_cast<char>(below.back() - 1);  // ...5 becomes ...4999...
    ExpectAsMpfr(below + "9999999999999999999" + text.substr(e), reference);
  }
}

// Random texts: 1 to 5,000 digits, any exponent from one end of the range to the other.
TEST(TextAgainstMpfr, RandomTexts) {
  mpfr_reference::TReference reference;
  std::mt19937_64 rng(6);
  std::uniform_int_distribution<int> digit(0, 9), length(1, 40), exponent(-330, 330);
  for (int i = 0; i < 20000; ++i) {
    const int n = i % 50 == 0 ? 5000 : length(rng);
    std::string digits;
    for (int k = 0; k < n; ++k) digits += static_cast<char>('0' + digit(rng));
    // Now and then far beyond the double range, to the extended one's ends and past them.
    const int point = std::uniform_int_distribution<int>(0, i % 7 == 0 ? n : std::min(n, 20))(rng);
    std::string text = (i & 1 ? "-" : "") + digits.substr(0, static_cast<std::size_t>(point)) +
                       "." + digits.substr(static_cast<std::size_t>(point));
    ExpectAsMpfr(text + "e" + std::to_string(exponent(rng)), reference);
  }
}

TEST(TextAgainstMpfr, RangeLimits) {
  mpfr_reference::TReference reference;
  for (const char* text :
       {"1.18973149535723176502e4932", "1.18973149535723176508575932662800702e4932",
        "1.189731495357231765085759326628007e4932", "1.1897314953572317650857593266280071e4932",
        "1.18973149535723176509e4932", "1.7976931348623157e308", "1.7976931348623158e308",
        "1.797693134862315807937289714053e308", "1.797693134862315708145274237317e308",
        "2.4703282292062327e-324", "2.4703282292062328e-324", "4.9406564584124654e-324",
        "2.2250738585072011e-308", "2.2250738585072014e-308", "3.6451995318824746e-4951", "1e-4951",
        "1e-400", "1e-340"}) {
    ExpectAsMpfr(text, reference);
    ExpectAsMpfr(std::string("-") + text, reference);
  }
}

}  // namespace
