#pragma once

#include <cstdint>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "integration/RectangleIntegral.h"

// One pass of a computation as it is shown: step h = |upper − lower| / 2^k, the terms summed,
// the sum S_k and the change S_k − S_{k−1} (S_0 = 0).
struct TPassRow {
  int pass = 0;
  double step = 0.0;
  std::int64_t terms = 0;
  double sum = 0.0;
  double change = 0.0;
};

enum class TRunEnd { None, Running, Converged, Failed, Cancelled };

// What is known of one computation at a moment.
struct TPassRecord {
  std::uint64_t run = 0;  // counts the computations begun; 0 before the first
  TIntegrand f = nullptr;
  double lower = 0.0, upper = 0.0, accuracy = 0.0;
  std::vector<TPassRow> rows;
  TRunEnd end = TRunEnd::None;
  std::string message;  // the error's message when the run failed
  // The integral itself, rounded once (ExactIntegral); NaN where it is not known.
  double exact = std::numeric_limits<double>::quiet_NaN();

  // The row whose change fell below the accuracy and ended the run, or -1.
  int MarkedRow() const {
    return end == TRunEnd::Converged && !rows.empty() ? static_cast<int>(rows.size()) - 1 : -1;
  }
};

// The passes of the last computation, written by the thread that runs it and read by the
// window's thread at any moment. A failed or cancelled run keeps the rows it had.
class TPassLog {
 public:
  void Begin(TIntegrand f, double lower, double upper, double accuracy);
  void PassDone(const TPassReport& report);
  void Finish();
  void Fail(std::string message);
  void Cancel();

  TPassRecord Snapshot() const;
  // Grows with every change, so a reader can tell whether anything is new.
  std::uint64_t Version() const;

 private:
  mutable std::mutex mutex_;
  TPassRecord record_;
  std::uint64_t version_ = 0;
};

// How a logged call runs: who else watches it (none: null), and on how many threads. An
// observer alone converts to it.
struct TRunWith {
  TRunWith(TPassObserver* observer = nullptr, TPassThreads threads = TPassThreads::Two)
      : observer(observer), threads(threads) {}
  TPassObserver* observer;
  TPassThreads threads;
};

// RectangleIntegral with `log` recording its passes and how it ended; the observer, when given,
// watches too. Returns or raises what RectangleIntegral does.
double LoggedRectangleIntegral(TPassLog& log, TIntegrand f, double lower, double upper,
                               double accuracy, TRunWith run = {});
