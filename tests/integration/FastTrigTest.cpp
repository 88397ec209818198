#include "integration/FastTrig.h"
#include "support/FastTrigTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "integration/ExactTrig.h"
#include "integration/Integrands.h"
#include "integration/RectanglePass.h"
#include "support/TrigArguments.h"

using namespace trig_arguments;

namespace {

// A bounded sample of every kind, each value compared with the exact path (itself compared
// with MPFR by mpfr_tests on the host); `fast_trig_soak` runs as many as asked.
void ExpectEqualsExactPath(int perKind, bool checkFallbacks) {
  constexpr int kBlock = 4096;
  for (const bool sine : {false, true}) {
    for (const TKind kind : kKinds) {
      std::mt19937_64 rng(sine ? 2 : 1);
      std::vector<double> x(kBlock), want(kBlock);
      TTally tally;
      const int total = kind == TKind::Edge ? kBlock : perKind;
      for (int done = 0; done < total; done += kBlock) {
        Fill(kind, sine, rng, x.data(), kBlock);
        for (int i = 0; i < kBlock; ++i) want[i] = sine ? ExactSine(x[i]) : ExactCosine(x[i]);
        Check(sine, x.data(), want.data(), kBlock, tally);
      }
      EXPECT_EQ(tally.mismatches, 0)
          << (sine ? "sin, " : "cos, ") << Name(kind) << ", first at " << tally.firstMismatch;
      // The fast path must carry nearly all ordinary arguments, each alone (beyond 2^63, a
      // fiftieth of the large ones, the value is 0 without it), and pass abscissas in blocks (a
      // quarter of the runs start next to a zero of the result, where it declines).
      if (checkFallbacks) {
        if (kind == TKind::Typical) {
          EXPECT_LT(tally.fallbacks * 100, tally.arguments);
        }
        if (kind == TKind::Large) {
          EXPECT_LT(tally.aloneFallbacks * 100, tally.arguments * 3);
        }
        if (kind == TKind::PassRuns) {
          EXPECT_LT(tally.fallbacks * 100, tally.arguments * 10);
        }
        if (kind == TKind::SteppedPasses) {
          EXPECT_GT(tally.rotated * 100, tally.arguments * 90);
        }
      }
    }
  }
}

}  // namespace

TEST(FastTrig, EqualsTheExactPath) {
#ifdef INTEGRAL_EMULATED
  // Under an emulator, a sample of every kind: the bits count, the fallback rate is the host's.
  ExpectEqualsExactPath(16'384, false);
#else
  ExpectEqualsExactPath(131'072, true);
#endif
}

// Lengths that are no multiple of any vector width, and blocks that hold no argument at all,
// at small and large magnitudes.
TEST(FastTrig, AnyBlockLength) {
  for (const double origin : {-3.0, 1e6, -1e18}) {
    for (const int n : {0, 1, 3, 7, 9, 255, 257}) {
      std::vector<double> x(static_cast<std::size_t>(n)), y(x.size());
      for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = origin + 4096.0 * 0.1 * i;
      CosineBlock(x.data(), y.data(), n);
      for (int i = 0; i < n; ++i)
        EXPECT_EQ(y[static_cast<std::size_t>(i)], ExactCosine(x[static_cast<std::size_t>(i)]));
      SineBlock(x.data(), y.data(), n);
      for (int i = 0; i < n; ++i)
        EXPECT_EQ(y[static_cast<std::size_t>(i)], ExactSine(x[static_cast<std::size_t>(i)]));
    }
  }
}

// A block whose ends lie near 0 with runs far out between them, and the other way round: each
// run must be reduced as what it is, not as its block's ends suggest.
TEST(FastTrig, RunsOfAnotherMagnitudeInsideABlock) {
  // Steps that keep a run in one row, and steps that put a row every few abscissas.
  for (const double h : {0x1p-20 * 119, 0x1p-10}) {
    for (const auto& [outer, inner] :
         {std::pair{0.38, -0x1.9347f825f7a85p+23}, std::pair{-0x1.9347f825f7a85p+23, 0.38},
          std::pair{1e6, 1e12}, std::pair{2462.0, 1e6}}) {
      std::vector<double> x;
      for (int i = 0; i < kBlockSize; ++i)
        x.push_back((i < 64 || i >= 160 ? outer : inner) + h * (i % 96));
      std::vector<double> y(x.size());
      for (const bool sine : {false, true}) {
        (sine ? SineBlock : CosineBlock)(x.data(), y.data(), static_cast<int>(x.size()));
        for (std::size_t i = 0; i < x.size(); ++i)
          EXPECT_EQ(y[i], sine ? ExactSine(x[i]) : ExactCosine(x[i])) << x[i];
      }
    }
  }
}

// Every vector width the processor has decides only the exact values, and nearly all of them:
// the widths with an fma round the polynomials once less, so the few they leave undecided may
// differ, never a decided value.
TEST(FastTrig, EveryVectorWidthDecidesTheExactValues) {
  const std::vector<std::string> variants = FastTrigVariants();
  ASSERT_FALSE(variants.empty());
  constexpr int kBlock = 4096;
  std::mt19937_64 rng(3);
  std::vector<double> x(kBlock), want(kBlock), got(kBlock);
  for (const bool sine : {false, true}) {
    for (const TKind kind : kKinds) {
      for (int round = 0; round < 4; ++round) {
        Fill(kind, sine, rng, x.data(), kBlock);
        for (int i = 0; i < kBlock; ++i) want[i] = sine ? ExactSine(x[i]) : ExactCosine(x[i]);
        for (const std::string& v : variants) {
          FastTrigBlockWith(v, sine, x.data(), got.data(), kBlock);
          int undecided = 0;
          for (int i = 0; i < kBlock; ++i) {
            undecided += std::isnan(got[i]);
            ASSERT_TRUE(std::isnan(got[i]) || SameBits(got[i], want[i])) << v << " at " << x[i];
          }
          if (kind == TKind::Typical) {
            EXPECT_LT(undecided * 100, kBlock) << v;
          }
        }
      }
    }
  }
}

namespace {

// A pass's abscissas as the integrator makes them: x ← x + step.
std::vector<double> PassAbscissas(double lower, double step, int terms) {
  std::vector<double> x(static_cast<std::size_t>(terms));
  for (double& xi : x) {
    xi = lower;
    lower = lower + step;
  }
  return x;
}

// The rotations alone in every vector width, block after block as a pass goes: decided values
// exact, and `decidedShare` of them at least.
void ExpectRotationsDecideExactValues(double lower, double step, int terms,
                                      [[maybe_unused]] double decidedShare) {
  const std::vector<double> x = PassAbscissas(lower, step, terms);
  std::vector<double> y(x.size());
  for (const bool sine : {false, true}) {
    for (const std::string& v : FastTrigVariants()) {
      FastTrigRotatedWith(v, sine, step, lower, y.data(), terms);
      [[maybe_unused]] int decided = 0;
      for (std::size_t i = 0; i < x.size(); ++i) {
        decided += !std::isnan(y[i]);
        ASSERT_TRUE(std::isnan(y[i]) || SameBits(y[i], sine ? ExactSine(x[i]) : ExactCosine(x[i])))
            << v << (sine ? " sin " : " cos ") << x[i] << " in the pass from " << lower << " by "
            << step;
      }
#ifndef INTEGRAL_EMULATED  // under an emulator the passes are shorter: the share is the host's
      EXPECT_GE(decided, decidedShare * terms) << v << " from " << lower << " by " << step;
#endif
    }
  }
}

// The whole pass against the plain loop over the exact path, bit for bit.
void ExpectPassEqualsPlainLoop(double lower, double step, int terms) {
  for (const bool sine : {false, true}) {
    double s = 0.0, x = lower;
    for (int i = 0; i < terms; ++i) {
      s = s + (sine ? ExactSine(x) : ExactCosine(x)) * step;
      x = x + step;
    }
    const TPassSum got = RectanglePass(sine ? IntegrandSin : IntegrandCos, {lower, step, terms, 1});
    EXPECT_TRUE(SameBits(got.sum, s) && SameBits(got.x, x))
        << (sine ? "sin" : "cos") << " from " << lower << " by " << step;
  }
}

}  // namespace

// Passes whose abscissas keep to their step at every magnitude: the blocks rotate their first
// value by the table's multiples of the step, and the anchor carries over from block to block
// until its error asks for a fresh one (every thirty blocks or so).
TEST(FastTrig, PassesThatKeepToTheirStep) {
  struct Pass {
    double lower, step;
    double decidedShare;  // by the rotations alone, in every width
  };
  const Pass passes[] = {
      {0.25, 0x1p-20, 0.99},
      {1.0, 0x1p-52, 0.99},        // the step one unit in the last place
      {0.0, 1e6 * 0x1p-28, 0.99},  // from 0: sin 0 exactly 0, its neighbours tiny
      {-3.0, 3 * 0x1p-12, 0.99},   // through 0
      {1.5, -0x1p-20, 0.99},       // downwards
      {1.0, -0x1p-10, 0.99},       // downwards through 0 and far past it
      {1e6, 0x1p-29 * 1e6, 0.99},
      {1e12, 0x1p-10, 0.99},
      {1e18, 1024.0, 0.99},  // each abscissa in a row of its own
      {-1e18, 1024.0, 0.99},
      {0x1p61, 0x1p12, 0.99},
      {0x1.ffffffffffp61, 0x1p20, 0.99},  // across 2^62
      {0x1.8p62, 0x1.8p21, 0.99},         // the last binade before the integrands are 0
      {-0x1.8p62, 0x1p40, 0.99},
      {0x1.8p62, 0x1.8p35 * 3, 0.99},  // steps of many turns
      {0x1p63 - 0x1p40, 0x1p30, 0.0},  // across 2^63, where they are 0: the usual path
      {0.1, 0x1p-20, 0.0},             // 0.1 no multiple of the step: the usual path
      {1.0, 0.1 * 0x1p-20, 0.0},       // a step of 53 significant bits: the usual path
      {3.0 * 0x1p-30, 0x1p-30, 0.9},   // sin of tiny abscissas: left to the second try
      {1.5707963267948966 - 64 * 0x1p-52, 0x1p-52, 0.0},  // cos right at its zero
  };
#ifdef INTEGRAL_EMULATED
  constexpr int kValues = 2 * kBlockSize + 17, kPassTerms = 0;
#else
  constexpr int kValues = 40 * kBlockSize + 17,
                kPassTerms = (1 << 16) + 17;  // rotated from 2^16 terms
#endif
  for (const Pass& p : passes) {
    ExpectRotationsDecideExactValues(p.lower, p.step, kValues, p.decidedShare);
    if (kPassTerms > 0) ExpectPassEqualsPlainLoop(p.lower, p.step, kPassTerms);
  }
}

// Passes whose step has bits below the abscissas' last place, so that x + h rounds: within each
// binade of x the abscissas keep to h rounded to the binade's unit, which the blocks rotate by.
TEST(FastTrig, PassesWhoseStepRounds) {
  struct Pass {
    double lower, step;
  };
  const double quarterTurn = 1.5707963267948966;
  const Pass passes[] = {
      {1.0, 0x1p-20 * (1 + 0x1p-30)},
      {0.1, (0.7 - 0.1) / (1 << 20)},
      {1e4, 1e4 * 0x1p-40 / 3},
      {1e6, 1e6 * 0x1p-40 / 3},
      {1e12, 1e12 * 0x1p-40 / 3},
      {1e18, 1e18 * 0x1p-48 / 3},
      {-1e18, -1e18 * 0x1p-48 / 3},             // downwards, away from 0
      {0x1p62 - 0x1p20, 0x1p62 * 0x1p-49 / 3},  // up to 2^62 and across it
      {0x1p61 * 1.5, -0x1p61 * 0x1p-45 / 3},
      {0x1.8p62, 0x1.8p62 * 0x1p-41 / 3},         // the last binade before 2^63
      {0x1p63 - 0x1p32, 0x1p63 * 0x1p-44 / 3},    // up to 2^63 and across it
      {-0x1.8p62, 0x1p30 / 3},                    // steps of many turns that round
      {-0x1p63 + 0x1p20, -0x1p63 * 0x1p-50 / 3},  // down across -2^63, where they are 0
      {0x1p63, -0x1p20},                          // from 2^63 back toward 0
      {0x1p63, 0x1p20 / 3},                       // beyond it all along
      {1e12 + 0x1p-13, 0x1p-14 * 3},              // ties, from an odd significand
      {2.0 - 0x1p-10, 0x1p-27 / 3},               // across a binade: a new table in the next
      {quarterTurn - 0x1p-12, 0x1p-30 / 3},       // through cos's zero
      {quarterTurn * 0x1p40, 0x1p-4 / 3},         // next to a quarter turn far out
      {1.0, 0x1p-53 * 3},                         // h/u an integer and a half: ties, the usual path
      {1.0, 0x1p-20 * (1 + 0x1p-52)},             // a step with every bit set to the last
      {1e12, 0x1p-20},  // below half a unit: x stays, and the same term is added ever after
      {1e12, 0x1p-14},  // half a unit, a tie: x stays as well
      {-1e12 + 0x1p-13, 0x1p-15},
  };
#ifdef INTEGRAL_EMULATED
  constexpr int kPassTerms = 3 * kBlockSize + 17;
#else
  constexpr int kPassTerms = (1 << 16) + 17;  // rotated from 2^16 terms
#endif
  for (const Pass& p : passes) ExpectPassEqualsPlainLoop(p.lower, p.step, kPassTerms);
}

// Arguments whose value lies next to a change of the rounding, in the middle of a pass that
// steps by their lowest bit.
TEST(FastTrig, RotationsNextToAChangeOfTheRounding) {
  std::mt19937_64 rng(5);
  constexpr int kArguments = 64;
  std::vector<double> hard(kArguments);
  for (const bool sine : {false, true}) {
    Fill(TKind::AtDecision, sine, rng, hard.data(), kArguments);
    for (const double x : hard) {
      const double step = std::ldexp(
          1.0, std::ilogb(x) - 52 +
                   std::countr_zero(std::bit_cast<std::uint64_t>(x) | (std::uint64_t{1} << 52)));
      ExpectRotationsDecideExactValues(x - 37 * step, step, kBlockSize, 0.0);
    }
  }
}

// Near 0 the values are known without making them: cos x = 1 within 2^-30, sin x = x within
// 2^-33. The bounds themselves, then passes there (subnormal steps among them) against the
// plain loop over the exact path.
TEST(FastTrig, PassesWhereTheValuesAreKnown) {
  for (const double x : {0x1p-30, 0x1p-31 * 1.75, 0x1p-40, 0x1p-1074, 0.0}) {
    for (const double sign : {1.0, -1.0}) {
      EXPECT_EQ(ExactCosine(sign * x), 1.0) << sign * x;
      EXPECT_EQ(IntegrandCos(sign * x), 1.0) << sign * x;
    }
  }
  for (const double x : {0x1p-33, 0x1p-34 * 1.75, 0x1p-40 * 1.3, 0x1p-1000, 0x1p-1074}) {
    for (const double sign : {1.0, -1.0}) {
      EXPECT_EQ(ExactSine(sign * x), sign * x) << sign * x;
      EXPECT_EQ(IntegrandSin(sign * x), sign * x) << sign * x;
    }
  }
  const struct {
    double lower, step;
  } passes[] = {
      {0.0, 1e-300 / 0x1p26},       // subnormal step, the abscissas normal from the first few
      {1e-300, 1e-300 / 0x1p28},    // the same, away from 0
      {0.0, 0x1p-1060},             // everything subnormal
      {-0x1p-1040, 0x1p-1058 * 3},  // through 0
      {-0x1p-31, 0x1p-49},          // up to the bounds, and past sine's
      {0x1p-34, 0x1p-53 * 3},       // sine's, from inside
      {0x1p-1020, 0x1p-1030 / 3},   // products below the normal range, steps above it
      {-0x1p-26, 0x1p-44},          // past both bounds: values made, cos x below 1
      {0x1p-22, 0x1p-40},           // past sine's: sin x below x
  };
#ifdef INTEGRAL_EMULATED
  constexpr int kPassTerms = 3 * kBlockSize + 17;
#else
  constexpr int kPassTerms = (1 << 16) + 17;
#endif
  for (const auto& p : passes) ExpectPassEqualsPlainLoop(p.lower, p.step, kPassTerms);
}
