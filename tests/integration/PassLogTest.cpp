/*
 * Runs the logged integrator and checks the record its log hands out: rows, ending, message and
 * marked row. Converged runs are compared exactly with hand-written sums or with those of the
 * straightforward loop. Failed and cancelled runs must keep the passes that were completed and
 * mark none. The last test takes snapshots on a second thread during a run and holds them against
 * the final record.
 */
#include "integration/PassLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "support/StraightforwardIntegral.h"

namespace {

struct RunRow {
  const char* name;
  TIntegrand f;
  double lower, upper, accuracy;
  std::size_t passes;
  std::vector<double> sums;  // empty: taken from the straightforward loop
};

// The rows are the passes as the straightforward loop makes them, and the last is marked.
TEST(PassLog, RecordsEveryPassOfAConvergedRun) {
  const RunRow rows[] = {
      {"x on [1, 2]",
       IntegrandX,
       1,
       2,
       0.01,
       8,
       {0.5, 0.9375, 1.203125, 1.34765625, 1.4228515625, 1.461181640625, 1.48052978515625,
        1.4902496337890625}},
      {"cos on [0, 1]", IntegrandCos, 0, 1, 0.001, 9, {}},
      {"x on [2, 1]", IntegrandX, 2, 1, 0.01, 8, {}},  // signed sums, positive steps
      {"sin from 0", IntegrandSin, 0, 3, 0.001, 1, {0.0}},
  };
  // One log serves both thread modes, so the second run must replace the first run's rows: sixteen
  // rows instead of eight would fail the size check for x on [1, 2].
  for (const RunRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<double> sums = row.sums;
    if (sums.empty()) StraightforwardIntegral(row.f, row.lower, row.upper, row.accuracy, &sums);
    ASSERT_EQ(sums.size(), row.passes);
    TPassLog log;
    for (const TPassThreads threads : {TPassThreads::Two, TPassThreads::Single}) {
      const double result = LoggedRectangleIntegral(log, row.f, row.lower, row.upper, row.accuracy,
                                                    {nullptr, threads});
      const TPassRecord record = log.Snapshot();
      ASSERT_EQ(record.rows.size(), sums.size());
      EXPECT_EQ(record.end, TRunEnd::Converged);
      EXPECT_EQ(record.MarkedRow(), static_cast<int>(sums.size()) - 1);
      EXPECT_EQ(record.rows.back().sum, result);
      EXPECT_EQ(record.accuracy, row.accuracy);
      for (std::size_t i = 0; i < sums.size(); ++i) {
        const TPassRow& pass = record.rows[i];
        const int k = static_cast<int>(i) + 1;
        EXPECT_EQ(pass.pass, k);
        // Halving by ldexp keeps the expected step exact: on [1, 2], pass 3 has step 0.125 and 2^3
        // - 1 = 7 terms, since the sum leaves out the last step before the upper limit.
        EXPECT_EQ(pass.step, std::ldexp(std::fabs(row.upper - row.lower), -k));
        EXPECT_EQ(pass.terms, (std::int64_t{1} << k) - 1);
        EXPECT_EQ(pass.sum, sums[i]) << "pass " << k;
        // The first pass has no predecessor, so its change is measured from 0; the change keeps
        // its sign.
        EXPECT_EQ(pass.change, sums[i] - (i == 0 ? 0.0 : sums[i - 1])) << "pass " << k;
      }
    }
  }
}

// Stops as soon as the integrator polls during `pass`.
class StopAt : public TPassObserver {
 public:
  explicit StopAt(int pass) : pass_(pass) {}
  bool StopRequested(int pass, std::int64_t) override { return pass >= pass_; }

 private:
  int pass_;
};

TEST(PassLog, AFailedOrCancelledRunKeepsItsRowsAndSaysHowItEnded) {
  {
    SCOPED_TRACE("equal limits");
    TPassLog log;
    EXPECT_THROW(LoggedRectangleIntegral(log, IntegrandX, 1, 1, 0.01), EInvalidOp);
    const TPassRecord record = log.Snapshot();
    EXPECT_TRUE(record.rows.empty());
    EXPECT_EQ(record.end, TRunEnd::Failed);
    EXPECT_EQ(record.message, "Invalid floating point operation");
    EXPECT_EQ(record.MarkedRow(), -1);
  }
  {
    SCOPED_TRACE("overflow in the second pass");  // pass 1 sums only f(1)·h
    TPassLog log;
    // Pass 1 gives about 5e307, still finite and far from converged; pass 2 multiplies an abscissa
    // near 2.5e307 by a step of that size, which exceeds the double range.
    EXPECT_THROW(LoggedRectangleIntegral(log, IntegrandX, 1, 1e308, 1), EOverflow);
    const TPassRecord record = log.Snapshot();
    ASSERT_EQ(record.rows.size(), 1u);
    EXPECT_EQ(record.rows[0].sum, (1e308 - 1) / 2);
    EXPECT_EQ(record.end, TRunEnd::Failed);
    EXPECT_EQ(record.message, "Floating point overflow");
    EXPECT_EQ(record.MarkedRow(), -1);
  }
  {
    SCOPED_TRACE("cancelled in pass 14");
    TPassLog log;
    // At 1e-12 the run cannot converge before pass 14, where the change is still about 2e-5, so
    // the stop is what ends it. The interrupted pass leaves no row, hence 13.
    StopAt stop(14);
    EXPECT_THROW(
        LoggedRectangleIntegral(log, IntegrandCos, 0, 1, 1e-12, {&stop, TPassThreads::Single}),
        EAbort);
    const TPassRecord record = log.Snapshot();
    EXPECT_EQ(record.rows.size(), 13u);
    EXPECT_EQ(record.end, TRunEnd::Cancelled);
    EXPECT_EQ(record.MarkedRow(), -1);
  }
}

// The window reads the log while the sums run on other threads: it sees the passes in order,
// each row as it will stay.
TEST(PassLog, ReadersSeeTheRowsGrowInOrder) {
  TPassLog log;
  std::atomic<bool> done{false};
  std::vector<TPassRecord> seen;
  std::thread reader([&] {
    while (!done) {
      seen.push_back(log.Snapshot());
      std::this_thread::yield();
    }
  });
  LoggedRectangleIntegral(log, IntegrandCos, 0, 1, 1e-7);
  done = true;
  // Only the reader touches `seen` until this join; after it, this thread may read the vector
  // without a lock.
  reader.join();
  const TPassRecord last = log.Snapshot();
  for (const TPassRecord& record : seen) {
    // Must be an ASSERT: a longer snapshot would make the loop below index past the final rows.
    ASSERT_LE(record.rows.size(), last.rows.size());
    for (std::size_t i = 0; i < record.rows.size(); ++i)
      EXPECT_EQ(record.rows[i].sum, last.rows[i].sum);
  }
}

}  // namespace
