// The exact and the fast cosine and sine against MPFR, the definition computed independently.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "integration/ExactTrig.h"
#include "integration/ExactTrigTesting.h"
#include "support/MpfrReference.h"
#include "support/TrigArguments.h"

using namespace trig_arguments;

namespace {

#ifdef INTEGRAL_SANITIZED
constexpr int kPerKind = 16'384;  // the sanitizers slow everything tenfold and more
#else
constexpr int kPerKind = 552'960;  // 9 kinds, 2 functions: about 10^7 arguments
#endif

struct TCase {
  bool sine;
  TKind kind;
};

class TrigAgainstMpfr : public testing::TestWithParam<TCase> {};

TEST_P(TrigAgainstMpfr, ExactAndFastPathsEqualIt) {
  const auto [sine, kind] = GetParam();
  constexpr int kBlock = 4096;
  mpfr_reference::TReference reference;
  std::mt19937_64 rng(sine ? 12 : 11);
  std::vector<double> x(kBlock), want(kBlock);
  TTally tally;
  std::int64_t exactMismatches = 0;
  double firstExact = 0;
  const int total = kind == TKind::Edge ? kBlock : kPerKind;
  for (int done = 0; done < total; done += kBlock) {
    Fill(kind, sine, rng, x.data(), kBlock);
    for (int i = 0; i < kBlock; ++i) {
      want[i] = reference.Trig(x[i], sine);
      const double exact = sine ? ExactSine(x[i]) : ExactCosine(x[i]);
      if (!SameBits(exact, want[i]) && exactMismatches++ == 0) firstExact = x[i];
    }
    Check(sine, x.data(), want.data(), kBlock, tally);
  }
  EXPECT_EQ(exactMismatches, 0) << "exact path, first at " << firstExact;
  EXPECT_EQ(tally.mismatches, 0) << "fast path, first at " << tally.firstMismatch;
}

std::vector<TCase> Cases() {
  std::vector<TCase> cases;
  for (const bool sine : {false, true})
    for (const TKind kind : kKinds) cases.push_back({sine, kind});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Kinds, TrigAgainstMpfr, testing::ValuesIn(Cases()), [](const auto& info) {
  std::string name = std::string(info.param.sine ? "sin_" : "cos_") + Name(info.param.kind);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

// The doubles nearest to multiples of π/2, found from the continued fraction of 2^(e+1)/π for
// every binary exponent up to 2^63: where cos or sin cancels most. The exact path must widen
// its precision there, and some of them must need more than its first attempt.
TEST(TrigAgainstMpfr, ClosestToMultiplesOfQuarterTurns) {
  mpfr_reference::TReference reference;
  mpfr_t alpha, frac, one;
  mpfr_inits2(512, alpha, frac, one, nullptr);
  int widened = 0, checked = 0;
  for (int e = -52; e <= 10; ++e) {
    // x = m·2^e, m < 2^53: m·2^(e+1)/π near an integer k means x near k·π/2.
    mpfr_const_pi(alpha, MPFR_RNDN);
    mpfr_ui_div(alpha, 1, alpha, MPFR_RNDN);
    mpfr_mul_2si(alpha, alpha, e + 1, MPFR_RNDN);
    // Convergent denominators q of alpha: q_{i+1} = a·q_i + q_{i-1}.
    std::uint64_t qPrev = 0, q = 1;
    mpfr_set(frac, alpha, MPFR_RNDN);
    for (int step = 0; step < 80; ++step) {
      mpfr_floor(one, frac);
      const double a = mpfr_get_d(one, MPFR_RNDN);
      if (a > 0x1p53) break;
      const auto ai = static_cast<std::uint64_t>(a);
      if (step > 0) {
        if (q > (std::uint64_t{1} << 53) / (ai + 1)) break;
        const std::uint64_t next = ai * q + qPrev;
        qPrev = q;
        q = next;
      }
      mpfr_sub(frac, frac, one, MPFR_RNDN);
      if (mpfr_zero_p(frac)) break;
      mpfr_ui_div(frac, 1, frac, MPFR_RNDN);
      if (q < 2) continue;
      for (const std::int64_t dm : {-1, 0, 1}) {
        const double x = std::ldexp(static_cast<double>(q + dm), e);
        if (!(x < 0x1p63)) continue;
        for (const bool sine : {false, true}) {
          for (const double arg : {x, -x}) {
            const double want = reference.Trig(arg, sine);
            EXPECT_TRUE(SameBits(sine ? ExactSine(arg) : ExactCosine(arg), want)) << arg;
            double fast;
            (sine ? SineBlock : CosineBlock)(&arg, &fast, 1);
            EXPECT_TRUE(SameBits(fast, want)) << arg;
            widened += ExactTrigLimbsNeeded(arg, sine) > 2;
            ++checked;
          }
        }
      }
    }
  }
  mpfr_clears(alpha, frac, one, nullptr);
  EXPECT_GT(checked, 1000);
  EXPECT_GT(widened, 0);
}

// Arguments whose value lies closest to a point where the double-rounded result changes,
// searched among many placed there by a Newton step: the closest ones are kept and checked.
TEST(TrigAgainstMpfr, ClosestToWhereTheRoundingChanges) {
  mpfr_reference::TReference reference;
  mpfr_t v, arg, boundary;
  mpfr_init2(v, 256);
  mpfr_init2(arg, 53);
  mpfr_init2(boundary, 256);
  for (const bool sine : {false, true}) {
    std::mt19937_64 rng(sine ? 22 : 21);
    std::vector<double> x(1 << 14);
    std::vector<std::pair<double, double>> closest;  // (distance in units of 2^-64, x)
    for (int round = 0; round < 8; ++round) {
      Fill(TKind::AtDecision, sine, rng, x.data(), static_cast<int>(x.size()));
      for (const double xi : x) {
        mpfr_set_d(arg, xi, MPFR_RNDN);
        if (sine)
          mpfr_sin(v, arg, MPFR_RNDN);
        else
          mpfr_cos(v, arg, MPFR_RNDN);
        mpfr_abs(v, v, MPFR_RNDN);
        if (mpfr_cmp_d(v, 0.5) < 0 || mpfr_cmp_d(v, 1.0) >= 0) continue;
        // Switch points of [1/2, 1): odd multiples of 2^-54 ± 2^-65.
        mpfr_mul_2si(boundary, v, 54, MPFR_RNDN);
        mpfr_sub_d(boundary, boundary, 1.0, MPFR_RNDN);
        mpfr_div_2ui(boundary, boundary, 1, MPFR_RNDN);
        mpfr_round(boundary, boundary);
        mpfr_mul_2ui(boundary, boundary, 1, MPFR_RNDN);
        mpfr_add_d(boundary, boundary, 1.0, MPFR_RNDN);
        mpfr_div_2ui(boundary, boundary, 54, MPFR_RNDN);  // the nearest midpoint
        mpfr_sub(boundary, v, boundary, MPFR_RNDN);
        mpfr_abs(boundary, boundary, MPFR_RNDN);
        mpfr_mul_2ui(boundary, boundary, 65, MPFR_RNDN);
        mpfr_sub_d(boundary, boundary, 1.0, MPFR_RNDN);  // 0 at a switch point
        closest.emplace_back(std::fabs(mpfr_get_d(boundary, MPFR_RNDN)), xi);
      }
    }
    std::sort(closest.begin(), closest.end());
    closest.resize(std::min<std::size_t>(closest.size(), 512));
    ASSERT_FALSE(closest.empty());
    // Within a few thousandths of half a unit of the 64th bit of the switch point.
    EXPECT_LT(closest.front().first, 1e-3);
    for (const auto& [distance, xi] : closest) {
      const double want = reference.Trig(xi, sine);
      EXPECT_TRUE(SameBits(sine ? ExactSine(xi) : ExactCosine(xi), want)) << xi;
      double fast;
      (sine ? SineBlock : CosineBlock)(&xi, &fast, 1);
      EXPECT_TRUE(SameBits(fast, want)) << xi;
    }
  }
  mpfr_clears(v, arg, boundary, nullptr);
}

}  // namespace
