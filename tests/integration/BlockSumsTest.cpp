#include "integration/BlockSums.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "TermSum.h"

namespace {

std::uint64_t Bits(double v) {
  return std::bit_cast<std::uint64_t>(v);
}

double LoopSum(double s, const std::vector<double>& t) {
  for (const double v : t) s = s + v;
  return s;
}

// Both the block sum and, where it answers, the exact one against the loop, bit for bit.
// Returns whether the exact one answered.
bool ExpectLoopsSum(double s, const std::vector<double>& t) {
  const double want = LoopSum(s, t);
  EXPECT_EQ(Bits(BlockSum(s, t.data(), static_cast<int>(t.size()))), Bits(want))
      << std::hexfloat << "s " << s;
  double exact = s;
  const bool answered = SumTermsAtOnce(exact, t.data(), static_cast<int>(t.size()));
  if (answered)
    EXPECT_EQ(Bits(exact), Bits(want)) << std::hexfloat << "s " << s;
  else
    EXPECT_EQ(Bits(exact), Bits(s));
  return answered;
}

std::vector<double> Terms(int count, double first, double step, bool alternate = false) {
  std::vector<double> t;
  for (int i = 0; i < count; ++i) t.push_back((alternate && i % 2 ? -1 : 1) * (first + i * step));
  return t;
}

struct SumCase {
  const char* name;
  double s;
  std::vector<double> t;
  bool exact;  // whether the block may be summed at once
};

TEST(BlockSums, CasesAsTheLoop) {
  const double u1 = 0x1p-52;  // the unit of [1, 2)
  std::vector<double> ties = Terms(256, 0x1p-30, 0x1p-40);
  ties[100] = 2.5 * u1;  // one tie in the block, where the parity of s decides
  std::vector<double> tiny = Terms(256, 1e-3, 1e-9);
  tiny[3] = 1e-300;
  tiny[7] = 0x1p-1074;
  tiny[9] = -0.0;
  std::vector<double> huge = tiny;
  huge[200] = 1e300;
  const SumCase cases[] = {
      {"within a binade", 1.25, Terms(256, 1e-4 / 3, 1e-11), true},
      {"negative, within a binade", -1.25, Terms(256, 1e-4 / 3, 1e-11), true},
      {"alternating in sign", 1.5, Terms(256, 1e-3 / 7, 1e-9, true), true},
      {"rounding terms away", 1e6, Terms(256, 1e-11 / 3, 1e-17), true},
      {"up to the binade's top, not over", 2.0 - 257 * u1, std::vector<double>(255, u1), true},
      {"down to the binade's floor, not under", 1.0 + 256 * u1, std::vector<double>(255, -u1),
       true},
      {"over the binade's top", 2.0 - 200 * u1, std::vector<double>(255, u1), false},
      {"under the binade's floor", 1.0 + 200 * u1, std::vector<double>(255, -u1), false},
      {"crossing a binade", 2.0 - 1e-5, Terms(256, 1e-7, 0.0), false},
      {"from zero", 0.0, Terms(256, 1e-4 / 3, 1e-11), false},
      // Ties to even: the running significand's parity decides each one, the loop's way.
      {"ties", 1.0, std::vector<double>(256, 0.5 * u1), false},
      {"ties at odd s", 1.0 + u1, std::vector<double>(256, 1.5 * u1), false},
      {"one tie", 1.0, ties, false},
      {"a tie in every fourth term", 1.25, Terms(256, 0x1p-30, 0.25 * u1), false},
      {"tiny terms", 1.25, tiny, true},
      {"a huge term", 1.25, huge, false},
      {"at the binade's floor, going up", 1.0, std::vector<double>(255, u1), true},
      {"at the binade's floor, a term below half a unit down", 1.0, {0.25 * u1}, true},
      {"at the binade's floor, a term below half a unit down", 1.0, {-0.25 * u1}, false},
      // Below the floor the doubles are spaced u/2: 1 − 3u/8 rounds to 1 − u/2, not to 1.
      {"at the binade's floor, three eighths of a unit down", 1.0, {-0.375 * u1}, false},
      {"tiny s", 0x1p-1000, Terms(256, 0x1p-1060, 0x1p-1070), false},
      {"infinite term", 1.0, std::vector<double>(3, INFINITY), false},
      {"NaN term", 1.0, std::vector<double>(3, NAN), false},
      {"no terms", 1.0, {}, true},
  };
  for (const SumCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExpectLoopsSum(c.s, c.t), c.exact);
  }
}

// Random blocks: s in random binades, terms of random sizes around s's unit and above, of
// both signs, with ties and near-edge starts mixed in.
TEST(BlockSums, RandomBlocksAsTheLoop) {
  std::mt19937_64 random(22);
  std::uniform_real_distribution<double> unit(1.0, 2.0);
  std::uniform_int_distribution<int> exponent(-900, 900), size(-70, 4), length(1, 256), kind(0, 9);
  int answered = 0;
  constexpr int kBlocks = 20000;
  for (int b = 0; b < kBlocks; ++b) {
    const int e = exponent(random);
    double s = std::ldexp(unit(random), e) * (random() % 2 ? -1 : 1);
    const double u = std::ldexp(1.0, e - 52);
    if (kind(random) == 0) s = std::copysign(std::ldexp(1.0, e + 1) - u * (random() % 600), s);
    if (kind(random) == 0) s = std::copysign(std::ldexp(1.0, e) + u * (random() % 600), s);
    const int n = length(random);
    const int scale = size(random);
    const bool oneSign = random() % 2;
    const bool withTies = random() % 8 == 0;
    std::vector<double> t(n);
    for (double& v : t) {
      const int k = kind(random);
      if (k == 0 && withTies)  // in some blocks ties: an integer and a half units
        v = (static_cast<double>(random() % 64) + 0.5) * u;
      else if (k == 1)  // whole units
        v = static_cast<double>(random() % 8) * u;
      else
        v = std::ldexp(unit(random), e - 52 + scale + static_cast<int>(random() % 8));
      if (!oneSign && random() % 2) v = -v;
    }
    answered += ExpectLoopsSum(s, t);
    if (HasFailure()) return;
  }
  // The shortcut must be taken often enough to be tested.
  EXPECT_GT(answered, kBlocks / 4);
}

// The x pass's blocks: abscissas and products made and summed at once, against the loop.
bool ExpectLoopsLinearSum(double x, double h, double s, int count) {
  double wantX = x, wantS = s;
  for (int i = 0; i < count; ++i) {
    wantS = wantS + wantX * h;
    wantX = wantX + h;
  }
  double gotX = x, gotS = s;
  const bool answered = LinearSumAtOnce(gotX, h, count, gotS);
  if (answered) {
    EXPECT_EQ(Bits(gotS), Bits(wantS)) << std::hexfloat << x << " " << h << " " << s;
    EXPECT_EQ(Bits(gotX), Bits(wantX)) << std::hexfloat << x << " " << h << " " << s;
  } else {
    EXPECT_EQ(Bits(gotS), Bits(s));
    EXPECT_EQ(Bits(gotX), Bits(x));
  }
  return answered;
}

struct LinearCase {
  const char* name;
  double x, h, s;
  bool exact;
};

TEST(BlockSums, LinearBlocksAsTheLoop) {
  const LinearCase cases[] = {
      {"x on [0.25, 1.25] in 2^20 steps", 0.5, 0x1p-20, 0.3, true},
      // x = 1 + i·2^-27: a product is a tie at every fourth term, one in 256 at 2^-30.
      {"dyadic limits, ties in every fourth term", 1.0 + 0x1p-20, 0x1p-27, 1.25, true},
      {"dyadic limits, a tie in 256 terms", 1.5, 0x1p-30, 1.75, true},
      {"dyadic limits, ties in every other term", 1.0 + 0x1p-20, 0x1p-27, 0.75, true},
      // v = 2^26 + 1/2 + i: every product a tie, taken up and down in turn.
      {"every product a tie, k odd steps", 1.0 + 0x1p-27, 0x1p-26, 1.0, true},
      {"every product a tie, k odd steps, odd s", 1.0 + 0x1p-27, 0x1p-26, 1.0 + 0x1p-52, true},
      {"every product a tie, k even steps", 1.0 + 0x1p-28, 0x1p-26, 0.75, true},
      {"every product a tie, downwards", -1.5 - 0x1p-27, 0x1p-26, -1.0 - 0x1p-52, true},
      // Steps of three units: the ties' period is found through 3's inverse.
      {"a step of three grains", 1.0 + 0x1p-22, 3 * 0x1p-32, 1.25 + 0x1p-52, true},
      {"a step of three grains, down", 1.5, -3 * 0x1p-33, 1.25, true},
      {"dyadic limits, no ties", 1.5, 0x1p-24, 1.75, true},
      // x·(h/u) and d·(h/u) rounded lie on the grid, the exact products do not: one is a tie.
      {"products on the grid only once rounded", -0x1.6e504711a91p+8, -0x1.80000001cep-5,
       -0x1.a9095685768cdp+13, false},
      {"a step that rounds", 0.1, (0.7 - 0.1) / (1 << 20), 0.01, true},
      {"downward, below zero", -1.5, -1e-7 / 3, 0.5, true},
      {"negative sum", -1.5, 1e-7 / 3, -0.75, true},
      {"from a zero sum", 1.0, 0x1p-20, 0.0, false},
      {"from zero", 0.0, 0x1p-20, 0.5, false},
      {"crossing x's binade", 2.0 - 0x1p-30, 0x1p-36, 1.0, false},
      {"crossing the sum's binade", 1.0, 0x1p-10, 2.0 - 0x1p-6, false},
      {"products below the normal range", 0x1p-1000, 0x1p-1060, 0x1p-1010, false},
  };
  for (const LinearCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExpectLoopsLinearSum(c.x, c.h, c.s, 256), c.exact);
  }
  // Random passes' blocks: dyadic and decimal steps, sums of either sign.
  std::mt19937_64 random(23);
  std::uniform_real_distribution<double> unit(1.0, 2.0);
  int answered = 0;
  constexpr int kBlocks = 20000;
  for (int b = 0; b < kBlocks && !HasFailure(); ++b) {
    const int e = static_cast<int>(random() % 40) - 20;
    double x = std::ldexp(unit(random), e) * (random() % 2 ? -1 : 1);
    double h = std::ldexp(unit(random), e - 10 - static_cast<int>(random() % 30));
    if (random() % 3 == 0) {  // dyadic: x and h on a coarse grid, so that ties come often
      h = std::ldexp(1.0, e - 10 - static_cast<int>(random() % 20));
      x = std::ldexp(std::floor(std::ldexp(x, 30 - e)), e - 30);
    }
    const double s =
        std::ldexp(unit(random), e + static_cast<int>(random() % 12)) * (random() % 4 ? 1 : -1);
    answered +=
        ExpectLoopsLinearSum(x, random() % 2 ? h : -h, s, 1 + static_cast<int>(random() % 256));
  }
  EXPECT_GT(answered, kBlocks / 4);
}

// Long runs of x on dyadic grids, the pass's chunks between two polls: every kind of tie
// pattern, steps of odd multiples of a power of two, either direction and sign.
TEST(BlockSums, GridRunsAsTheLoop) {
  std::mt19937_64 random(24);
  std::uniform_int_distribution<int> odd(0, 7), shift(0, 24), length(1, 1 << 14);
  int answered = 0;
  constexpr int kRuns = 3000;
  for (int r = 0; r < kRuns && !HasFailure(); ++r) {
    const int e = static_cast<int>(random() % 20) - 10;
    // x on a grid of 2^(e-30), h an odd multiple of a power of two well below x's unit.
    const double x =
        std::ldexp(static_cast<double>((std::int64_t{1} << 30) +
                                       static_cast<std::int64_t>(random() % (1 << 29))),
                   e - 30) *
        (random() % 2 ? -1 : 1);
    const double h =
        (2 * odd(random) + 1) * std::ldexp(1.0, e - 30 - shift(random)) * (random() % 2 ? -1 : 1);
    // s on a coarse grid too, either parity of its last bit.
    const double s =
        (std::ldexp(std::floor(std::ldexp(1.0 + (random() % 1000) / 1000.0, 20)), -20) +
         (random() % 2 ? std::ldexp(1.0, -52) : 0.0)) *
        std::ldexp(1.0, e + static_cast<int>(random() % 16) - 4) * (random() % 4 ? 1 : -1);
    answered += ExpectLoopsLinearSum(x, h, s, length(random));
  }
  EXPECT_GT(answered, kRuns / 4);
}

// One term added again and again, as a pass whose abscissa no longer moves adds it: ties, k = 0,
// binades crossed up and down, from zero.
TEST(BlockSums, RepeatedTermAsTheLoop) {
  const double u1 = 0x1p-52;
  struct Repeated {
    const char* name;
    double s, t;
    std::int64_t count;
  };
  const Repeated cases[] = {
      {"within a binade", 1.25, 1e-9 / 3, 1000},
      {"across binades, up", 0.3, 1e-7 / 3, 1 << 24},
      {"across binades, down", 4.5, -1e-7 / 3, 1 << 24},
      {"through zero", 1e-3, -1e-9 / 7, 1 << 24},
      {"from zero", 0.0, 1e-9 / 3, 1 << 20},
      {"too small to move the sum", 1.0, 0.25 * u1, 1 << 20},
      {"ties at even s", 1.0, 0.5 * u1, 1000},
      {"ties at odd s", 1.0 + u1, 2.5 * u1, 1000},
      {"ties, downwards", 1.0 + 11 * u1, -1.5 * u1, 1 << 20},
      // 5u is no tie below 2, but 2.5 units of the binade above, entered at an odd significand.
      {"into a binade at odd s, then ties", 2.0 - 3 * u1, 5 * u1, 1000},
      {"no terms", 1.5, 1e-3, 0},
      // Units too small for their inverse to be a double, and subnormal terms and sums.
      {"tiny sum from zero", 0.0, 1e-300 / 0x1p26, 1 << 24},
      {"subnormal terms, into the normal range", 0.0, 0x1p-1060 * 3, 1 << 24},
      {"subnormal sum through zero", 0x1p-1050, -0x1p-1070 * 5, 1 << 22},
      {"ties below 2^-1000", 0x1p-1010, 0x1p-1062 * 2.5, 1 << 20},
      {"just above the scaled range", 0x1p-901, 0x1p-960, 1 << 20},
      {"zero term at minus zero", -0.0, 0.0, 3},
  };
  for (const Repeated& c : cases) {
    double want = c.s;
    for (std::int64_t i = 0; i < c.count; ++i) want = want + c.t;
    EXPECT_EQ(Bits(RepeatedSum(c.s, c.t, c.count)), Bits(want)) << c.name;
  }
  std::mt19937_64 random(25);
  std::uniform_real_distribution<double> unit(1.0, 2.0);
  for (int b = 0; b < 2000 && !HasFailure(); ++b) {
    const double s =
        std::ldexp(unit(random), static_cast<int>(random() % 20) - 10) * (random() % 2 ? 1 : -1);
    double t = std::ldexp(unit(random), static_cast<int>(random() % 40) - 60);
    if (random() % 4 == 0) t = std::ldexp(std::floor(unit(random) * 8) + 0.5, -60);  // ties
    if (random() % 2) t = -t;
    const auto count = static_cast<std::int64_t>(random() % 20000);
    double want = s;
    for (std::int64_t i = 0; i < count; ++i) want = want + t;
    EXPECT_EQ(Bits(RepeatedSum(s, t, count)), Bits(want)) << std::hexfloat << s << " " << t;
  }
}

// Cosines and sines times h, made ahead: at once where every rounding is sure, bit for bit.
TEST(BlockSums, ProductsAsTheLoop) {
  std::mt19937_64 random(24);
  std::uniform_real_distribution<double> unit(-1.0, 1.0), size(1.0, 2.0);
  int answered = 0;
  constexpr int kBlocks = 20000;
  for (int b = 0; b < kBlocks && !HasFailure(); ++b) {
    const int n = 1 + static_cast<int>(random() % 256);
    std::vector<double> y(n);
    const double start = unit(random);
    const bool smooth = random() % 2;
    for (int i = 0; i < n; ++i) y[i] = smooth ? std::cos(start + i * 1e-3) : unit(random);
    if (random() % 8 == 0) y[random() % n] = random() % 2 ? 1.0 : 0.0;
    const double h = std::ldexp(size(random), -static_cast<int>(random() % 40));
    const double s =
        std::ldexp(size(random), static_cast<int>(random() % 16) - 8) * (random() % 2 ? 1 : -1);
    double want = s;
    for (int i = 0; i < n; ++i) want = want + y[i] * h;
    EXPECT_EQ(Bits(ProductSum(s, y.data(), h, n)), Bits(want));
    double exact = s;
    if (ProductSumAtOnce(exact, y.data(), h, n)) {
      ++answered;
      EXPECT_EQ(Bits(exact), Bits(want));
    }
  }
  EXPECT_GT(answered, kBlocks / 4);
}

std::vector<double> LoopAbscissas(double& x, double h, int count) {
  std::vector<double> xs;
  for (int i = 0; i < count; ++i) {
    xs.push_back(x);
    x = x + h;
  }
  return xs;
}

bool ExpectLoopsAbscissas(double x, double h, int count) {
  double want = x, got = x, exact = x;
  const std::vector<double> wanted = LoopAbscissas(want, h, count);
  std::vector<double> xs(count), exactXs(count);
  BlockAbscissas(got, h, xs.data(), count);
  EXPECT_EQ(Bits(got), Bits(want)) << std::hexfloat << x << " " << h;
  for (int i = 0; i < count; ++i) EXPECT_EQ(Bits(xs[i]), Bits(wanted[i])) << i;
  const bool answered = AbscissasAtOnce(exact, h, exactXs.data(), count);
  if (answered) {
    EXPECT_EQ(Bits(exact), Bits(want));
    EXPECT_EQ(exactXs, wanted);
  } else {
    EXPECT_EQ(Bits(exact), Bits(x));
  }
  return answered;
}

struct StepCase {
  const char* name;
  double x, h;
  bool exact;
};

TEST(BlockSums, AbscissasAsTheLoop) {
  const double u1 = 0x1p-52;
  const StepCase cases[] = {
      {"a step that keeps", 1.0, 0x1p-20, true},
      {"a step that rounds", 0.1, (0.7 - 0.1) / (1 << 20), true},
      {"far out", 1e12, 1e12 * 0x1p-20 / 3, true},
      {"downward", -1.5, 1e-7 / 3, true},
      {"below half a unit", 1e18, 0.3, true},
      {"a tie from an even significand: x stays", 1.0, 0.5 * u1, true},
      {"ties to the lower even neighbour", 1.0, 2.5 * u1, true},
      {"ties to the upper even neighbour", 1.0, 3.5 * u1, true},
      {"ties downward", -1.5, -1.5 * u1, true},
      {"ties far out", 1e12, 0x1p-14 * 3, true},
      {"a tie from an odd significand", 1.0 + u1, 0.5 * u1, false},
      {"a tie and a half", 1.0 + u1, 2.5 * u1, false},
      {"crossing a binade", 2.0 - 100 * u1, u1, false},
      {"from zero", 0.0, 1e-3, false},
      {"through zero", 1e-9, -1e-11, false},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExpectLoopsAbscissas(c.x, c.h, 256), c.exact);
  }
  // Steps of 2^50 units, 2^14 of them: k·count beyond 2^63 leaves the binade, and the test must
  // not overflow on the way (the sanitizers' leg sees it); x on [1, 4097] at pass 14 asks this.
  EXPECT_TRUE(std::isnan(BinadeStep(1.0, 0.25, 1 << 14)));
  EXPECT_TRUE(std::isnan(BinadeStep(-1.0, -0.25, 1 << 14)));
  std::mt19937_64 random(19);
  std::uniform_real_distribution<double> unit(1.0, 2.0);
  for (int b = 0; b < 5000 && !HasFailure(); ++b) {
    const int e = static_cast<int>(random() % 120) - 60;
    const double x = std::ldexp(unit(random), e) * (random() % 2 ? -1 : 1);
    double h = std::ldexp(unit(random), e - 60 + static_cast<int>(random() % 60));
    if (random() % 8 == 0) h = std::ldexp(std::floor(unit(random) * 64) + 0.5, e - 52);
    ExpectLoopsAbscissas(x, random() % 2 ? h : -h, 1 + static_cast<int>(random() % 256));
  }
}

}  // namespace
