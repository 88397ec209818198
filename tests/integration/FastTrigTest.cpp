#include "integration/FastTrig.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/TrigArguments.h"

using namespace trig_arguments;

// Fast cosine and sine against (double)cosl and (double)sinl on a bounded sample of every
// kind; `fast_trig_soak` runs the same comparison on as many arguments as asked.
TEST(FastTrig, EqualsTheExtendedPrecisionFunctions) {
  constexpr int kPerKind = 800'000;
  constexpr int kBlock = 4096;
  for (const bool sine : {false, true}) {
    for (const TKind kind : kKinds) {
      std::mt19937_64 rng(sine ? 2 : 1);
      std::vector<double> x(kBlock);
      TTally tally;
      const int total = kind == TKind::Edge ? kBlock : kPerKind;
      for (int done = 0; done < total; done += kBlock) {
        Fill(kind, sine, rng, x.data(), kBlock);
        Check(sine, x.data(), kBlock, tally);
      }
      EXPECT_EQ(tally.mismatches, 0)
          << (sine ? "sin, " : "cos, ") << Name(kind) << ", first at " << tally.firstMismatch;
      // The fast path must carry nearly all ordinary arguments.
      if (kind == TKind::Typical) {
        EXPECT_LT(tally.fallbacks, tally.arguments / 50);
      }
    }
  }
}

// Lengths that are no multiple of any vector width, and blocks that hold no argument at all.
TEST(FastTrig, AnyBlockLength) {
  for (const int n : {0, 1, 3, 7, 9, 255, 257}) {
    std::vector<double> x(static_cast<std::size_t>(n)), y(x.size());
    for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = 0.1 * i - 3;
    CosineBlock(x.data(), y.data(), n);
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(y[static_cast<std::size_t>(i)], IntegrandCos(x[static_cast<std::size_t>(i)]));
    SineBlock(x.data(), y.data(), n);
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(y[static_cast<std::size_t>(i)], IntegrandSin(x[static_cast<std::size_t>(i)]));
  }
}

// Every vector width the processor has gives the same fast values, undecided ones included.
TEST(FastTrig, EveryVectorWidthAgrees) {
  const std::vector<std::string> variants = FastTrigVariants();
  ASSERT_FALSE(variants.empty());
  constexpr int kBlock = 4096;
  std::mt19937_64 rng(3);
  std::vector<double> x(kBlock), want(kBlock), got(kBlock);
  for (const bool sine : {false, true}) {
    for (const TKind kind : kKinds) {
      for (int round = 0; round < 25; ++round) {
        Fill(kind, sine, rng, x.data(), kBlock);
        FastTrigBlockWith(variants.front(), sine, x.data(), want.data(), kBlock);
        for (const std::string& v : variants) {
          FastTrigBlockWith(v, sine, x.data(), got.data(), kBlock);
          for (int i = 0; i < kBlock; ++i)
            ASSERT_TRUE(SameBits(got[i], want[i])) << v << " at " << x[i];
        }
      }
    }
  }
}
