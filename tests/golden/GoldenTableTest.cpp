// The golden table: exact results written once (from MPFR alone, by
// tests/mpfr/GenerateGoldenTable.cpp) and checked bit for bit on every platform the program is
// built for. Plain C++ and GoogleTest, so that the same program runs cross-built under an
// emulator.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "integration/Integrands.h"
#include "integration/RectangleIntegral.h"
#include "runtime/Exceptions.h"
#include "runtime/StrToFloat.h"
#include "support/GoldenTexts.h"

namespace {

// Double results are compared through this pattern, so the last mantissa bit counts and so does
// the sign of zero, which == would ignore; 1.0 becomes 0x3FF0000000000000. Three tables of inputs
// and expected outcomes follow, each walked by its own test: through the integrator, the two
// integrands and the text parser.
std::uint64_t Bits(double v) {
  return std::bit_cast<std::uint64_t>(v);
}

// The count only grows, so each run needs an observer of its own.
struct TPassCount : TPassObserver {
  int passes = 0;
  void PassDone(const TPassReport&) override { ++passes; }
};

// The result is the sum the rectangle method must return, not the true integral: the first row
// wants about 0.841395 for cos on [0, 1], where sin 1 is about 0.841471, a gap inside its accuracy
// of 0.0001. The lower limit may exceed the upper, as in the tenth row, which runs from 10^12 +
// 0.5 down to 10^12.
struct TIntegralRow {
  TIntegrand f;
  double lower, upper, accuracy;
  int passes;
  double result;
};

// At several magnitudes up to and beyond 2^63, from the arguments where C libraries disagree
// (the first terms of the third and fourth rows).
const TIntegralRow kIntegrals[] = {
    {IntegrandCos, 0x0p+0, 0x1p+0, 0x1.a36e2eb1c432dp-14, 12, 0x1.aecb57e1c580fp-1},
    {IntegrandSin, 0x1p+0, 0x1p+1, 0x1.a36e2eb1c432dp-14, 14, 0x1.e9ac27f408044p-1},
    {IntegrandSin, -0x1.7bb5a6f1533bp-2, 0x1p+0, 0x1.0624dd2f1a9fcp-10, 11, 0x1.9024ee7c17371p-2},
    {IntegrandCos, 0x1.78275f8ad4ep+0, 0x1.8p+1, 0x1.0624dd2f1a9fcp-10, 12, -0x1.b4d209ad08abfp-1},
    {IntegrandCos, 0x1.f4p+9, 0x1.f48p+9, 0x1.0624dd2f1a9fcp-10, 10, 0x1.80db0ce783abbp-4},
    {IntegrandSin, 0x1.388p+13, 0x1.389p+13, 0x1.0624dd2f1a9fcp-10, 11, -0x1.a0171d349a2aep+0},
    {IntegrandCos, 0x1.e848p+19, 0x1.e8494p+19, 0x1.47ae147ae147bp-7, 11, 0x1.25dfdb7d17e64p-3},
    {IntegrandSin, -0x1.e8494p+19, -0x1.e848p+19, 0x1.47ae147ae147bp-7, 9, -0x1.ebbf04f37e6bdp+0},
    {IntegrandCos, 0x1.d1a94a2p+39, 0x1.d1a94a2002p+39, 0x1.0624dd2f1a9fcp-10, 10,
     0x1.e45639cc1a051p-1},
    {IntegrandSin, 0x1.d1a94a2001p+39, 0x1.d1a94a2p+39, 0x1.0624dd2f1a9fcp-10, 4,
     0x1.943760be9f7dp-3},
    {IntegrandCos, 0x1.bc16d674ec8p+59, 0x1.bc16d674ee684p+59, 0x1.f4p+9, 8,
     -0x1.87ab5d183f7fcp+10},
    {IntegrandSin, 0x1.bc16d674ec8p+59, 0x1.bc16d674ecb0dp+59, 0x1.9p+6, 12,
     -0x1.83a8ec224b726p+16},
    {IntegrandCos, 0x1.feb3dd06766p+62, 0x1.02207973f644p+63, 0x1.1c37937e08p+53, 3,
     0x1.6c3752366d922p+53},
    {IntegrandSin, -0x1p+62, 0x1p+62, 0x1.6345785d8ap+56, 6, 0x1.c452f89073e6ep+55},
    {IntegrandCos, 0x0p+0, 0x1.e848p+19, 0x1.f4p+9, 11, 0x1.7bc03c0b2ce2p+4},
};

TEST(GoldenTable, Integrals) {
  for (const TIntegralRow& row : kIntegrals) {
    // Both settings must give the same bits and the same number of passes. Floating-point addition
    // depends on its order, so sharing the work between threads must not change how the sum is
    // rounded.
    for (const TPassThreads threads : {TPassThreads::Two, TPassThreads::Single}) {
      TPassCount count;
      const double got =
          RectangleIntegral(row.f, row.lower, row.upper, row.accuracy, &count, threads);
      // The message calls whatever is not IntegrandCos "sin", so a row with a third integrand
      // needs a label here.
      EXPECT_EQ(Bits(got), Bits(row.result))
          << std::hexfloat << (row.f == IntegrandCos ? "cos on [" : "sin on [") << row.lower << ", "
          << row.upper << "]: " << got << " instead of " << row.result;
      EXPECT_EQ(count.passes, row.passes);
    }
  }
}

// 0x1.921fb54442d18p+0 is the double just below π/2, so its cosine is about 6.1e-17 and not 0. For
// 0x1.ff8p-33 the sine is x itself, since x³/6 is too small to reach the last bit.
struct TValueRow {
  double x, cos, sin;
};

// Where C libraries disagree, tiny and huge arguments, next to multiples of π/2.
const TValueRow kValues[] = {
    {-0x1.7bb5a6f1533bp-2, 0x1.dd33923bfbed6p-1, -0x1.731148f5e64dfp-2},
    {0x1.78275f8ad4ep+0, 0x1.9ecf00060d149p-4, 0x1.fd5e2260cba89p-1},
    {0x1.ff8p-33, 0x1p+0, 0x1.ff8p-33},
    {0x1.e848p+19, 0x1.df9df9906d32cp-1, -0x1.6664b2568d867p-2},
    {0x1.d1a94a2p+39, 0x1.9538731dff223p-1, -0x1.38f4477984352p-1},
    {0x1.bc16d674ec8p+59, 0x1.e4da072c0759ap-4, -0x1.fc66798d05d2ep-1},
    {0x1.fffffffffffffp+62, -0x1.2ccaf641d4262p-3, 0x1.fa7299b17573dp-1},
    {0x1.6ac5b262ca1ffp+49, -0x1.4ce0491dd3c19p-1, 0x1.85056d28861a8p-1},
    {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54, 0x1p+0},
    {0x1.921fb54442d18p+1, -0x1p+0, 0x1.1a62633145c07p-53},
    {0x1.0c152382d7365p+10, -0x1.0000000000395p-1, -0x1.bb67ae8584a99p-1},
    {0x1.921fb54442d18p+41, 0x1.ffffffb220c5fp-1, -0x1.1a626322f4c7dp-13},
};

TEST(GoldenTable, CosineAndSine) {
  for (const TValueRow& row : kValues) {
    EXPECT_EQ(Bits(IntegrandCos(row.x)), Bits(row.cos)) << std::hexfloat << "cos " << row.x;
    EXPECT_EQ(Bits(IntegrandSin(row.x)), Bits(row.sin)) << std::hexfloat << "sin " << row.x;
    // Cosine is even and sine odd, so the same row serves for -x with only the sine's sign bit
    // flipped.
    EXPECT_EQ(Bits(IntegrandCos(-row.x)), Bits(row.cos)) << std::hexfloat << "cos " << -row.x;
    EXPECT_EQ(Bits(IntegrandSin(-row.x)), Bits(-row.sin)) << std::hexfloat << "sin " << -row.x;
  }
}

enum class TOutcome { Value, ConvertError, Overflow };

// The value counts only with TOutcome::Value; in the other rows its zero is filler.
struct TTextResult {
  TOutcome outcome;
  double value;
};

// Row by row with kTexts.
const TTextResult kTextResults[] = {
    {TOutcome::Value, 0x1p+0},
    {TOutcome::Value, 0x1.0000000000001p+0},
    {TOutcome::Value, -0x1.0000000000001p+0},
    {TOutcome::Value, 0x1p+0},
    {TOutcome::Value, 0x1p+0},
    {TOutcome::Value, 0x1.0000000000001p+0},
    {TOutcome::Value, 0x1.41b2f769cf0ep-2},
    {TOutcome::Value, 0x1.440b60c8eb08p+31},
    {TOutcome::Value, 0x1p+0},
    {TOutcome::Value, 0x1.999999999999ap-4},
    {TOutcome::Value, 0x1.fffffffffffffp+1023},
    {TOutcome::Overflow, 0x0p+0},
    {TOutcome::Overflow, 0x0p+0},
    {TOutcome::Value, 0x1.fffffffffffffp+1023},
    {TOutcome::Overflow, 0x0p+0},
    {TOutcome::ConvertError, 0x0p+0},
    {TOutcome::ConvertError, 0x0p+0},
    {TOutcome::Value, 0x0.0000000000001p-1022},
    {TOutcome::Value, 0x0p+0},
    {TOutcome::Value, 0x0.0000000000001p-1022},
    {TOutcome::Value, -0x0.fffffffffffffp-1022},
    {TOutcome::Value, 0x0p+0},
    {TOutcome::Value, 0x0p+0},
    {TOutcome::ConvertError, 0x0p+0},  // the exponent rule, not the value, rejects 1e-5000
    {TOutcome::ConvertError, 0x0p+0},
};

TEST(GoldenTable, Texts) {
  // This guards the number of rows, not their order: a text inserted into kTexts needs its result
  // at the same position.
  static_assert(std::size(kTexts) == std::size(kTextResults));
  for (std::size_t i = 0; i < std::size(kTexts); ++i) {
    const std::string text = Spell(kTexts[i]);
    const TTextResult want = kTextResults[i];
    SCOPED_TRACE(text.substr(0, 70));
    try {
      // In 1e-5000 the exponent is read as 5, 50, 500 and reading stops there; the last 0 is left
      // over and makes the text invalid.
      const double got = StrToFloat(text, ".");
      // A value where an error was wanted ends the whole test, as a fatal assertion returns from
      // the function; the other mismatches let the loop go on.
      ASSERT_EQ(want.outcome, TOutcome::Value);
      EXPECT_EQ(Bits(got), Bits(want.value)) << std::hexfloat << got;
    } catch (const EConvertError&) {
      EXPECT_EQ(want.outcome, TOutcome::ConvertError);
    } catch (const EOverflow&) {
      EXPECT_EQ(want.outcome, TOutcome::Overflow);
    }
  }
}

}  // namespace
