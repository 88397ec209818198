#include "integration/RectangleIntegral.h"
#include "integration/RectanglePass.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "support/StraightforwardIntegral.h"

namespace {

struct PassLog : TPassObserver {
  std::vector<double> sums;
  std::vector<std::int64_t> terms;
  void PassDone(const TPassReport& report) override {
    EXPECT_EQ(report.pass, static_cast<int>(sums.size()) + 1);
    sums.push_back(report.sum);
    terms.push_back(report.terms);
  }
};

std::string SixDecimals(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", v);
  return text;
}

constexpr double kDenormal = std::numeric_limits<double>::denorm_min();

}  // namespace

TEST(RectangleIntegral, PassSumsOfXOnOneToTwo) {
  PassLog log;
  const double result = RectangleIntegral(IntegrandX, 1.0, 2.0, 0.01, &log);
  const std::vector<double> expected = {
      0.5,          0.9375,         1.203125,         1.34765625,
      1.4228515625, 1.461181640625, 1.48052978515625, 1.4902496337890625};
  EXPECT_EQ(log.sums, expected);
  EXPECT_EQ(result, 1.4902496337890625);
  // Pass k evaluates 2^k − 1 terms afresh.
  for (std::size_t k = 1; k <= log.terms.size(); ++k)
    EXPECT_EQ(log.terms[k - 1], (std::int64_t{1} << k) - 1) << "pass " << k;
}

// Whole passes of x against the plain loop, bit for bit: blocks summed at once, ties to even
// among them, binades crossed, and abscissas that stop moving.
TEST(RectanglePass, XAsThePlainLoop) {
  struct Pass {
    double lower, step;
    int terms = (1 << 16) + 17;
  };
  const Pass passes[] = {
      {1.0, 0x1p-16},           // no ties
      {1.0, 0x1p-27},           // dyadic: a tie in every fourth product once the sum passes 1
      {1.0 + 0x1p-9, 0x1p-30},  // one tie in 256 products
      {0.1, (0.7 - 0.1) / (1 << 16)},
      {-2.0, 0x1p-15},         // through zero, the sum falling then rising
      {1.5, -0x1p-20 / 3},     // downwards
      {1e17, 1.0},             // below half a unit: x stays, the same term ever after
      {1e17 + 16, 8.0},        // half a unit, a tie: x stays as well
      {0x1p-1000, 0x1p-1016},  // products below the normal range
      // Products that land on a dyadic grid only once rounded, a tie among them.
      {0x1.91afb8f1f2fp+8, -0x1.80000001cep-5, 16658},
  };
  for (const Pass& p : passes) {
    double s = 0.0, x = p.lower;
    for (int i = 0; i < p.terms; ++i) {
      s = s + x * p.step;
      x = x + p.step;
    }
    const TPassSum got = RectanglePass(IntegrandX, {p.lower, p.step, p.terms, 1});
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got.sum), std::bit_cast<std::uint64_t>(s))
        << std::hexfloat << p.lower << " by " << p.step;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got.x), std::bit_cast<std::uint64_t>(x));
  }
}

struct WorkedExample {
  TIntegrand f;
  const char* name;
  double lower, upper, accuracy;
  std::size_t passes;
  const char* shown;
};

TEST(RectangleIntegral, WorkedExamples) {
  const WorkedExample rows[] = {
      {IntegrandX, "x", 1, 2, 0.01, 8, "1.490250"},
      {IntegrandCos, "cos", 0, 1, 0.001, 9, "0.840861"},
      {IntegrandSin, "sin", 1, 2, 0.01, 7, "0.949050"},
      // The first pass sums only f(lower)·(upper − lower)/2; f(0) = 0 equals the start sum.
      {IntegrandX, "x from 0", 0, 1, 0.001, 1, "0.000000"},
      {IntegrandSin, "sin from 0", 0, 123.5, 1e-12, 1, "0.000000"},
      // A first term smaller than the accuracy ends the call after one pass.
      {IntegrandCos, "small first term", 1.5, 1.6, 0.01, 1, "0.003537"},
  };
  for (const auto& row : rows) {
    PassLog log;
    const double result = RectangleIntegral(row.f, row.lower, row.upper, row.accuracy, &log);
    EXPECT_EQ(log.sums.size(), row.passes) << row.name;
    EXPECT_EQ(SixDecimals(result), row.shown) << row.name;
    EXPECT_EQ(result, StraightforwardIntegral(row.f, row.lower, row.upper, row.accuracy))
        << row.name;
  }
}

// Integrands in the window's item order; the argument range where the cosine and sine are 0.
TEST(Integrands, TableOrderAndHugeArguments) {
  EXPECT_EQ(Integrands[0], IntegrandX);
  EXPECT_EQ(Integrands[1], IntegrandCos);
  EXPECT_EQ(Integrands[2], IntegrandSin);
  EXPECT_EQ(IntegrandCos(0x1p63), 0.0);
  EXPECT_EQ(IntegrandSin(-0x1p63), 0.0);
  EXPECT_EQ(IntegrandCos(1e300), 0.0);
  EXPECT_NE(IntegrandCos(0x1p62), 0.0);
  EXPECT_EQ(IntegrandCos(1.0), static_cast<double>(std::cos(1.0L)));
  EXPECT_EQ(IntegrandSin(1.0), static_cast<double>(std::sin(1.0L)));
}

template <class Error>
void ExpectRaises(TIntegrand f, double lower, double upper, double accuracy, int passesBefore,
                  const char* why) {
  PassLog log;
  EXPECT_THROW(RectangleIntegral(f, lower, upper, accuracy, &log), Error) << why;
  EXPECT_EQ(log.sums.size(), static_cast<std::size_t>(passesBefore)) << why;
  EXPECT_THROW(StraightforwardIntegral(f, lower, upper, accuracy), Error) << why;
}

TEST(RectangleIntegral, Faults) {
  const double max = std::numeric_limits<double>::max();
  ExpectRaises<EInvalidOp>(IntegrandX, 1, 1, 0.01, 0, "equal limits: 0/0 in the step count");
  ExpectRaises<EInvalidOp>(IntegrandCos, 0, 0, 1e-3, 0, "equal limits at zero");
  ExpectRaises<EZeroDivide>(IntegrandX, 0, kDenormal, 0.01, 0, "the step rounds to 0");
  ExpectRaises<EZeroDivide>(IntegrandCos, -kDenormal, 0, 1e-300, 0, "the same, below zero");
  ExpectRaises<EOverflow>(IntegrandCos, -max, max, 0.01, 0, "the difference of the limits");
  ExpectRaises<EOverflow>(IntegrandX, 1e300, 1.7e308, 0.01, 0, "the first term");
  // Each term of pass 3 stays below 6e307, their sum does not.
  ExpectRaises<EOverflow>(IntegrandX, 1e150, 2.5e154, 1, 2, "the sum");
}

// Lower above upper: minus the integral over the swapped limits, same passes, same accuracy.
TEST(RectangleIntegral, SwappedLimitsGiveTheSignedIntegral) {
  const struct {
    TIntegrand f;
    double a, b, accuracy;
  } rows[] = {{IntegrandX, 1, 2, 0.01}, {IntegrandCos, 0, 1, 0.001}, {IntegrandSin, -3, 2, 1e-4}};
  for (const auto& row : rows) {
    PassLog forward, backward;
    const double up = RectangleIntegral(row.f, row.a, row.b, row.accuracy, &forward);
    const double down = RectangleIntegral(row.f, row.b, row.a, row.accuracy, &backward);
    EXPECT_EQ(down, -up);
    ASSERT_EQ(backward.sums.size(), forward.sums.size());
    for (std::size_t k = 0; k < forward.sums.size(); ++k)
      EXPECT_EQ(backward.sums[k], -forward.sums[k]);
    EXPECT_EQ(down, StraightforwardIntegral(row.f, row.b, row.a, row.accuracy));
  }
}

// An accuracy that can never be met is refused before any pass runs, whatever the limits.
TEST(RectangleIntegral, NonPositiveAccuracyIsRefused) {
  for (const double accuracy : {0.0, -0.0, -1e-9, -1.0, std::nan("")}) {
    ExpectRaises<EInvalidAccuracy>(IntegrandCos, 0, 1, accuracy, 0, "accuracy");
    ExpectRaises<EInvalidAccuracy>(IntegrandX, 2, 2, accuracy, 0, "accuracy, equal limits");
  }
  EXPECT_EQ(EInvalidAccuracy().Message(), "Точность должна быть больше нуля");
}

// Pass 31 would need 2^31 steps: instead of wrapping the count (and at pass 32 returning 0 as
// if converged), the call says the accuracy cannot be reached. Runs 2^31 − 31 cheap terms.
TEST(RectangleIntegral, AccuracyBeyondThirtyPassesIsUnreachable) {
  PassLog log;
  EXPECT_THROW(RectangleIntegral(IntegrandX, 1, 2, 1e-300, &log), EAccuracyUnreachable);
  EXPECT_EQ(log.sums.size(), 30u);
  EXPECT_EQ(log.terms.back(), (std::int64_t{1} << 30) - 1);
  EXPECT_EQ(EAccuracyUnreachable().Message(), "Заданная точность недостижима");
}

// The observer can stop a call between terms, and watching never changes the result.
TEST(RectangleIntegral, ObserverStopsBetweenTerms) {
  struct StopInPass : PassLog {
    int stopPass;
    std::atomic<std::int64_t> polledAt{0};  // polled from both threads in long calls
    explicit StopInPass(int p) : stopPass(p) {}
    bool StopRequested(int pass, std::int64_t done) override {
      polledAt = done;
      return pass == stopPass;
    }
  };
  StopInPass stop(16);
  EXPECT_THROW(RectangleIntegral(IntegrandCos, 0, 1, 1e-9, &stop), EAbort);
  EXPECT_EQ(stop.sums.size(), 15u);
  EXPECT_LT(stop.polledAt, (std::int64_t{1} << 16) - 1) << "stopped only at the end of the pass";

  StopInPass never(0);
  EXPECT_EQ(RectangleIntegral(IntegrandCos, 0, 1, 1e-5, &never),
            StraightforwardIntegral(IntegrandCos, 0, 1, 1e-5));
}
