#pragma once

#include <cstdint>

#include "integration/Integrands.h"
#include "runtime/Exceptions.h"

// One pass as the integrator ran it: listeners take its step from here rather than work the
// plan out again.
struct TPassReport {
  int pass = 0;            // from 1
  double step = 0.0;       // h: (upper − lower) / 2, halved (and rounded) pass by pass; > 0
  std::int64_t terms = 0;  // the products f(x)·h it added: 2^pass − 1
  double sum = 0.0;        // S_pass, signed as the result (minus where the limits are swapped)
};

// Watches a running RectangleIntegral. The call never depends on what the observer does,
// except that it stops when asked.
class TPassObserver {
 public:
  virtual ~TPassObserver() = default;
  // After every pass, in order. Always called on the thread that called RectangleIntegral.
  virtual void PassDone(const TPassReport& /*report*/) {}
  // Polled every few thousand terms within a pass; true stops the call with EAbort. Long
  // passes run on two threads at once, so this must be safe to call from any thread,
  // concurrently: a stop request should be a flag that both can read.
  virtual bool StopRequested(int /*pass*/, std::int64_t /*termsDone*/) { return false; }
};

// Two: long passes run two at a time, the one predicted to be the last on a helper thread
// beside those before it, and a pass run ahead is dropped when the call ends. Single: every pass on
// the calling thread. The result, the passes reported and the errors are the same.
enum class TPassThreads { Two, Single };

// An accuracy of 0 or below can never be met.
class EInvalidAccuracy : public Exception {
 public:
  EInvalidAccuracy();
};

// A pass's step count is a signed 32-bit number, as in the plain loop. Pass k has 2^k steps, so
// pass 31 is refused (EAccuracyUnreachable) and this is the last pass a call can run.
inline constexpr int kMaxPasses = 30;

// The next pass would need more steps than a signed 32-bit count holds.
class EAccuracyUnreachable : public Exception {
 public:
  EAccuracyUnreachable();
};

// Rectangle sums from the lower limit with the step halved from pass to pass, until two
// successive sums differ by less than `accuracy`; returns the last sum. A lower limit above
// the upper gives minus the integral over the swapped limits.
// Raises EInvalidOp (equal or non-finite limits), EZeroDivide (a step that rounds to 0),
// EOverflow (a value beyond the double range), EInvalidAccuracy, EAccuracyUnreachable,
// and EAbort when the observer asks to stop.
// Reentrant; no thread outlives the call. Uses two threads (see TPassThreads).
double RectangleIntegral(TIntegrand f, double lower, double upper, double accuracy,
                         TPassObserver* observer = nullptr);
double RectangleIntegral(TIntegrand f, double lower, double upper, double accuracy,
                         TPassObserver* observer, TPassThreads threads);
