#include "integration/FastTrig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "integration/ExactTrig.h"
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
      for (int i = 0; i < 256; ++i)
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
