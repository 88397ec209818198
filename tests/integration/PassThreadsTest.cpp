// The fast integrator against the straightforward one, bit for bit, on the calling thread
// alone and with the helper thread: every pass sum, the pass count, the fault.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "integration/RectangleIntegral.h"
#include "support/StraightforwardIntegral.h"

namespace {

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kDenormal = std::numeric_limits<double>::denorm_min();

// Any other integrand takes the generic path.
double Square(double x) {
  return x * x;
}
double One(double) {
  return 1.0;
}

struct Log : TPassObserver {
  std::vector<double> sums;
  std::thread::id caller = std::this_thread::get_id();
  bool elsewhere = false;
  void PassDone(const TPassReport& report) override {
    sums.push_back(report.sum);
    elsewhere |= std::this_thread::get_id() != caller;
  }
};

struct Outcome {
  std::vector<double> sums;
  double result = 0;
  std::string error;  // the exception's type, empty when the call returned
};

template <class Call>
Outcome Observe(Call call, Log& log) {
  Outcome o;
  try {
    o.result = call(log);
  } catch (const std::exception& e) {
    o.error = typeid(e).name();
  }
  o.sums = log.sums;
  return o;
}

// The WebAssembly build has no /proc: nothing to count there, the host's tests count.
std::size_t ThreadCount() {
  if (!std::filesystem::exists("/proc/self/task")) return 0;
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& t : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// A joined thread may linger in /proc for a moment after join returns; one that runs on
// stays there.
std::size_t ThreadCountSettled(std::size_t expected) {
  for (int i = 0; i < 100 && ThreadCount() != expected; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return ThreadCount();
}

struct Row {
  const char* name;
  TIntegrand f;
  double lower, upper, accuracy;
};

}  // namespace

TEST(PassThreads, SameAsStraightforwardLoop) {
  const Row rows[] = {
      // Long enough that passes from 2^17 terms on run two at a time.
      {"x, short", IntegrandX, 1, 2, 1e-6},
      {"cos, short", IntegrandCos, 0, 1, 1e-7},
      {"sin, short", IntegrandSin, 1, 2, 1e-6},
      {"sin, from a negative limit", IntegrandSin, -3, 2, 1e-5},
      {"cos, long interval", IntegrandCos, -250, 300, 1e-3},
      {"sin, long interval", IntegrandSin, -1000, 30000, 1e-2},
      {"cos, swapped limits", IntegrandCos, 1, -2, 1e-6},
      {"cos, interval of 1e-9", IntegrandCos, 0.7, 0.7 + 1e-9, 1e-15},
      {"sin, interval of 1e-300 at 0", IntegrandSin, 0, 1e-300, 1e-310},
      {"cos, beyond 2^16", IntegrandCos, 7e4, 9e4, 1},
      {"sin, negative and large", IntegrandSin, -1e15, -1e15 + 1e3, 1},
      // Where the abscissa stops advancing, and the cosine and sine are 0 from 2^63 on.
      {"cos, across 2^63", IntegrandCos, 0x1p63 - 0x1p14, 0x1p63 + 0x1p14, 1},
      {"sin, across 2^63", IntegrandSin, 0x1p63 - 0x1p14, 0x1p63 + 0x1p14, 1},
      {"square, generic path", Square, -1, 2, 1e-6},
      // x·h near the top of the range, sums finite: 2.2e307 approached from below.
      {"x, huge and finite", IntegrandX, 1e154, 1.2e154, 1e302},
      // The left sums of x on [1, b] grow toward b²/2 = max·(1 + 2^-18): a late overflow.
      {"x, sum overflows at a long pass", IntegrandX, 1, 1.8961503816218355e154 * (1 + 0x1p-19), 1},
      {"x, the first term overflows", IntegrandX, 1e300, 1.7e308, 1},
      {"x, x·h overflows", IntegrandX, 0x1p1022, 0x1p1023, 1},
      {"cos, equal limits", IntegrandCos, 0.5, 0.5, 1e-3},
      {"sin, denormal width", IntegrandSin, 0, kDenormal, 1e-300},
      {"cos, width overflows", IntegrandCos, -kMax, kMax, 1},
      // Sums width − h, each change is h: h rounds to 0 at pass 19 before it goes below.
      {"one, the step rounds to 0 at pass 19", One, 0x1p-1040, 0x1p-1040 + 0x1p-1056, kDenormal},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Log oracleLog;
    const Outcome want = Observe(
        [&](Log& log) {
          return StraightforwardIntegral(r.f, r.lower, r.upper, r.accuracy, &log.sums);
        },
        oracleLog);
    for (const TPassThreads threads : {TPassThreads::Single, TPassThreads::Two}) {
      const char* mode = threads == TPassThreads::Single ? "single" : "two threads";
      Log log;
      const Outcome got = Observe(
          [&](Log& l) { return RectangleIntegral(r.f, r.lower, r.upper, r.accuracy, &l, threads); },
          log);
      EXPECT_EQ(got.error, want.error) << r.name << ", " << mode;
      EXPECT_EQ(got.sums, want.sums) << r.name << ", " << mode;
      if (want.error.empty()) {
        EXPECT_EQ(got.result, want.result) << r.name << ", " << mode;
      }
      EXPECT_FALSE(log.elsewhere) << r.name << ": PassDone off the calling thread";
    }
  }
}

// Stopping in a long pass: both threads' passes stop at their next poll, the error is the
// stop, and no thread outlives the call.
TEST(PassThreads, StopWithinALongPass) {
  struct StopAt : Log {
    int pass;
    std::int64_t at;
    std::atomic<std::int64_t> furthest{0};  // the furthest poll of the stopping pass
    StopAt(int p, std::int64_t a) : pass(p), at(a) {}
    bool StopRequested(int p, std::int64_t done) override {
      if (p != pass) return false;
      std::int64_t seen = furthest.load();
      while (seen < done && !furthest.compare_exchange_weak(seen, done)) {
      }
      return done >= at;
    }
  };
  // Sanitizer runtimes start a thread of their own when the process starts its first one.
  std::thread([] {}).join();
  const std::size_t threadsBefore = ThreadCountSettled(1);
  for (const TPassThreads threads : {TPassThreads::Single, TPassThreads::Two}) {
    for (const int pass : {20, 21}) {  // on either thread
      StopAt stop(pass, std::int64_t{1} << 18);
      EXPECT_THROW(RectangleIntegral(IntegrandCos, 0, 1, 1e-300, &stop, threads), EAbort);
      EXPECT_EQ(stop.sums.size(), static_cast<std::size_t>(pass - 1));
      EXPECT_LE(stop.furthest.load(), (std::int64_t{1} << 18) + (std::int64_t{1} << 14));
      EXPECT_EQ(ThreadCountSettled(threadsBefore), threadsBefore);
    }
  }
}

namespace {

using Clock = std::chrono::steady_clock;

// Stops a call that has not ended by its deadline, so that a call that would never end fails
// here instead of hanging the run.
struct Deadline : Log {
  Clock::time_point end;
  std::atomic<bool> reached{false};
  explicit Deadline(std::chrono::seconds limit) : end(Clock::now() + limit) {}
  bool StopRequested(int, std::int64_t) override {
    if (Clock::now() > end) reached = true;
    return reached;
  }
};

struct EdgeRow {
  const char* name;
  TIntegrand f;
  double lower, upper, accuracy;
  const char* error;  // the exception's type name, or "" for a result
  std::size_t passes;
};

}  // namespace

// Inputs at the edges of the double range end, with a result or a fault, on either thread
// count, and both agree. The tiny ones have subnormal steps from some pass on, where the
// quotient of the width by the step is no longer 2^k: pass 31 is refused whatever it gives.
TEST(PassThreads, EveryInputEnds) {
  const char* unreachable = typeid(EAccuracyUnreachable).name();
  const char* overflow = typeid(EOverflow).name();
  const char* zeroDivide = typeid(EZeroDivide).name();
  const EdgeRow rows[] = {
      {"cos on [0, 1e-300]", IntegrandCos, 0, 1e-300, 1e-310, unreachable, 30},
      {"cos on [1e-300, 3e-300]", IntegrandCos, 1e-300, 3e-300, kDenormal, unreachable, 30},
      {"cos on [1e-300, 0], swapped", IntegrandCos, 1e-300, 0, 1e-310, unreachable, 30},
      {"cos on [0, 2^-1040]", IntegrandCos, 0, 0x1p-1040, kDenormal, unreachable, 30},
      {"sin on [0, 1e-300]: 0 at once", IntegrandSin, 0, 1e-300, 1e-310, "", 1},
      {"x on [0, 2^-1040]: 0 at once", IntegrandX, 0, 0x1p-1040, kDenormal, "", 1},
      {"x on [1, 2] to 2^-1074", IntegrandX, 1, 2, kDenormal, unreachable, 30},
      {"x on [2, 1] to 2^-1074", IntegrandX, 2, 1, kDenormal, unreachable, 30},
      {"x on [2^62, 2^63] to 2^-1074", IntegrandX, 0x1p62, 0x1p63, kDenormal, unreachable, 30},
      {"cos on [2^62, 2^63]", IntegrandCos, 0x1p62, 0x1p63, 1e15, "", 13},
      {"sin on [-2^63, 2^63]", IntegrandSin, -0x1p63, 0x1p63, 1e18, "", 1},
      {"cos from 2^63 on: 0", IntegrandCos, 0x1p63, 0x1p64, 1e-300, "", 1},
      {"sin where x stays", IntegrandSin, 0x1.8p62, 0x1.8000000001p62, kDenormal, unreachable, 30},
      {"cos, the step 0 at pass 15", IntegrandCos, 0, 0x1p-1060, kDenormal, zeroDivide, 14},
      {"cos, a denormal width", IntegrandCos, 0, kDenormal, kDenormal, zeroDivide, 0},
      {"cos, the width overflows", IntegrandCos, -1e308, 1e308, 1, overflow, 0},
      {"x, the width overflows, swapped", IntegrandX, kMax, -kMax, 1, overflow, 0},
  };
  for (const EdgeRow& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<double> single;
    for (const TPassThreads threads : {TPassThreads::Single, TPassThreads::Two}) {
      Deadline deadline(std::chrono::seconds(60));
      const Outcome got = Observe(
          [&](Log& l) { return RectangleIntegral(r.f, r.lower, r.upper, r.accuracy, &l, threads); },
          deadline);
      EXPECT_FALSE(deadline.reached) << "did not end";
      EXPECT_EQ(got.error, r.error);
      EXPECT_EQ(got.sums.size(), r.passes);
      if (threads == TPassThreads::Single)
        single = got.sums;
      else
        EXPECT_EQ(got.sums, single);
    }
    if (r.passes < 20) {  // the oracle's exact path is slow: only where it is short
      std::vector<double> sums;
      try {
        StraightforwardIntegral(r.f, r.lower, r.upper, r.accuracy, &sums);
      } catch (const Exception&) {
      }
      EXPECT_EQ(sums, single);
    }
  }
}
