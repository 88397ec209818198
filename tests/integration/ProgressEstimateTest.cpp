#include "integration/ProgressEstimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "integration/RectangleIntegral.h"

namespace {
// Records the pass sums of a call; stops it after `passes` passes when asked to.
struct SumLog : TPassObserver {
  explicit SumLog(int passes = 31) : passes(passes) {}
  int passes;
  std::vector<double> sums;
  void PassDone(const TPassReport& report) override { sums.push_back(report.sum); }
  bool StopRequested(int pass, std::int64_t) override { return pass > passes; }
};
}  // namespace

// From the third pass on, the prediction stays within a factor of two of the terms the call
// really went on to evaluate, and the shown share only grows, staying short of 100%.
TEST(ProgressEstimate, FollowsRealRuns) {
  const struct {
    const char* name;
    TIntegrand f;
    double lower, upper, accuracy;
  } rows[] = {
      {"x on [1, 2]", IntegrandX, 1, 2, 1e-6},
      {"x on [-2, 3]", IntegrandX, -2, 3, 1e-5},
      {"cos on [0, 1]", IntegrandCos, 0, 1, 1e-6},
      {"cos on [-2, 3]", IntegrandCos, -2, 3, 1e-5},
      {"sin on [1, 2]", IntegrandSin, 1, 2, 1e-6},
      {"sin on [-1, 4]", IntegrandSin, -1, 4, 1e-4},
      {"sin on [0.5, 10]", IntegrandSin, 0.5, 10, 1e-4},
      {"cos on [-3, 5]", IntegrandCos, -3, 5, 1e-5},
      // 3·f(upper) = f(lower): the first-order term of the error vanishes.
      {"x on [-3, -1]", IntegrandX, -3, -1, 1e-6},
  };
  for (const auto& row : rows) {
    SumLog log;
    RectangleIntegral(row.f, row.lower, row.upper, row.accuracy, &log);
    const int last = static_cast<int>(log.sums.size());
    ASSERT_GE(last, 8) << row.name;

    TProgressEstimate estimate(row.f, row.lower, row.upper, row.accuracy);
    EXPECT_EQ(estimate.Fraction(0), 0.0) << row.name << " before the first pass";
    EXPECT_EQ(estimate.Fraction(1), 0.0) << row.name << " within the first pass";
    double shown = 0.0;
    for (int k = 1; k < last; ++k) {
      estimate.PassDone(k, log.sums[k - 1]);
      if (k >= 3) {
        const double actual = TermsThroughPass(last) - TermsThroughPass(k);
        const double ratio = estimate.RemainingTerms() / actual;
        EXPECT_TRUE(ratio >= 0.5 && ratio <= 2.0)
            << row.name << " after pass " << k << ": predicted " << estimate.RemainingTerms()
            << " terms, " << actual << " remained";
      }
      const std::int64_t nextPass = (std::int64_t{1} << (k + 1)) - 1;
      for (const std::int64_t running : {std::int64_t{0}, nextPass / 2, nextPass}) {
        const double now = estimate.Fraction(running);
        EXPECT_GE(now, shown) << row.name << " ran backward in pass " << k + 1;
        EXPECT_LT(now, 1.0) << row.name;
        shown = now;
      }
    }
  }
}

// A run that heads past the last possible pass is predicted to end there, not beyond.
TEST(ProgressEstimate, NeverPredictsBeyondThePassLimit) {
  TProgressEstimate estimate(IntegrandX, 1, 2, 1e-300);
  for (int k = 1; k <= 5; ++k) estimate.PassDone(k, 1.0 - std::exp2(-k));
  EXPECT_EQ(estimate.PredictedLastPass(), 30.0);
  EXPECT_EQ(estimate.RemainingTerms(), TermsThroughPass(30) - TermsThroughPass(5));
}

// The change roughly halves from pass to pass, (3·f(upper) − f(lower))/2 · (upper − lower)/2^k,
// so the pass where it drops below the accuracy is known early. Runs that would need pass 31
// or later are flagged from the third pass on; runs that end by pass 30 never are.
TEST(ProgressEstimate, FlagsAnAccuracyBeyondThePassLimitEarly) {
  const struct {
    const char* name;
    TIntegrand f;
    double lower, upper, accuracy;
    bool unreachable;
  } rows[] = {
      {"cos on [0, 1] to 1e-10, needs pass 32", IntegrandCos, 0, 1, 1e-10, true},
      {"cos on [0, 1] to 5e-10, ends at pass 30", IntegrandCos, 0, 1, 5e-10, false},
      {"x on [1, 2] to 1e-9, needs pass 32", IntegrandX, 1, 2, 1e-9, true},
      {"x on [1, 2] to 3e-9, ends at pass 30", IntegrandX, 1, 2, 3e-9, false},
      {"sin on [1, 2] to 1e-12, needs pass 40", IntegrandSin, 1, 2, 1e-12, true},
      {"sin on [1, 2] to 1e-6, ends at pass 20", IntegrandSin, 1, 2, 1e-6, false},
  };
  constexpr int kPassesSeen = 14;
  for (const auto& row : rows) {
    SumLog log(kPassesSeen);
    EXPECT_THROW(
        RectangleIntegral(row.f, row.lower, row.upper, row.accuracy, &log, TPassThreads::Single),
        EAbort);
    ASSERT_EQ(log.sums.size(), static_cast<std::size_t>(kPassesSeen)) << row.name;
    TProgressEstimate estimate(row.f, row.lower, row.upper, row.accuracy);
    for (int k = 1; k <= kPassesSeen; ++k) {
      estimate.PassDone(k, log.sums[k - 1]);
      EXPECT_EQ(estimate.PredictsUnreachable(), row.unreachable && k >= 3)
          << row.name << " after pass " << k << ", predicted " << estimate.PredictedLastPass();
    }
  }
}

// The helper thread's pick: the first pass whose halved change falls below the accuracy, and
// never one past the last planned, where the change never falls (NaN, infinite) too.
TEST(LastPassIfHalving, FirstPassBelowTheAccuracyWithinThePlan) {
  struct Row {
    int pass;
    double change, accuracy;
    int lastPass, last;
  };
  const Row rows[] = {
      {2, 1.0, 0.1, 30, 6},     // 1/16 < 0.1, 1/8 is not
      {2, -1.0, 0.125, 30, 6},  // the size counts; 1/8 is not below 1/8
      {2, 1e-3, 0.1, 30, 3},    // already below: the next pass
      {5, 1.0, 1e-300, 30, 30},
      {5, 1.0, 1e-3, 12, 12},
      {3, std::numeric_limits<double>::quiet_NaN(), 1.0, 30, 30},
      {3, std::numeric_limits<double>::infinity(), 1.0, 30, 30},
  };
  for (const Row& row : rows)
    EXPECT_EQ(LastPassIfHalving(row.pass, row.change, row.accuracy, row.lastPass), row.last)
        << row.pass << " " << row.change << " " << row.accuracy;
}
