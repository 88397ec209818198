#include "integration/RectangleIntegral.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "integration/ProgressEstimate.h"
#include "integration/RectanglePass.h"

EInvalidAccuracy::EInvalidAccuracy() : Exception("Точность должна быть больше нуля") {}
EAccuracyUnreachable::EAccuracyUnreachable() : Exception("Заданная точность недостижима") {}

namespace {

// The pass past the last: its step count is the first a signed 32-bit count cannot hold.
constexpr int kRefusedPass = kMaxPasses + 1;
constexpr double kStepCountLimit = static_cast<double>(std::int64_t{1} << kRefusedPass);
// A helper thread costs tens of microseconds to start: worth it only from passes this long.
constexpr std::int64_t kHelperFromTerms = std::int64_t{1} << 17;
// How often the calling thread, waiting for the helper's pass, looks at the stop request.
constexpr std::chrono::milliseconds kStopPollWhileWaiting{20};

struct TPlan {
  double h;
  std::int64_t terms;
};

enum class TState { Open, Running, Done, Failed };

struct TSlot {
  TState state = TState::Open;
  TPassSum sum{};
  std::exception_ptr error;
};

// The stopping rule, for the passes reported in order and for those run ahead alike. A pass
// whose sum or abscissa left the double range overflows before it is reported.
bool LeftTheRange(const TPassSum& pass) {
  return !std::isfinite(pass.sum) || !std::isfinite(pass.x);
}

enum class TVerdict { GoOn, Converged, Overflow };

// After the pass is reported: its change from the pass before, S_0 = 0.
TVerdict Verdict(double sum, double previousSum, double accuracy) {
  const double change = sum - previousSum;
  if (std::isinf(change)) return TVerdict::Overflow;
  return std::fabs(change) < accuracy ? TVerdict::Converged : TVerdict::GoOn;
}

// One call's passes, shared by the calling thread and at most one helper. The calling thread
// takes the first pass not yet taken; the helper takes the pass predicted to be the last,
// which alone lasts about as long as all the passes before it together, then the one below. Whoever
// finishes a pass updates how far the outcome is known, so that passes beyond it are dropped at
// once. Only the calling thread reports to the observer's PassDone, in order.
class TPassRunner {
 public:
  TPassRunner(TIntegrand f, double lower, double upper, double accuracy, double sign,
              TPassObserver* observer)
      : f_(f), lower_(lower), accuracy_(accuracy), sign_(sign), observer_(observer) {
    // The step of every pass, until the first whose step count faults, in the order the passes
    // meet them. Pass kRefusedPass is refused whatever its count: with a subnormal step the
    // quotient is no longer 2^k and may fall just below the limit.
    const double width = upper - lower;
    double h = width / 2.0;
    for (int pass = 1;; ++pass) {
      const double steps = width / h;  // n = (upper − lower) / h
      if (std::isnan(steps))
        refusal_ = std::make_exception_ptr(EInvalidOp());  // 0/0: equal limits
      else if (std::isinf(steps))
        refusal_ = std::make_exception_ptr(EZeroDivide());  // h rounded to 0
      else if (pass == kRefusedPass || steps >= kStepCountLimit)
        refusal_ = std::make_exception_ptr(EAccuracyUnreachable());
      if (refusal_) break;
      plans_[pass] = {h, std::max<std::int64_t>(static_cast<std::int32_t>(steps) - 1, 0)};
      planned_ = pass;
      h = h / 2.0;
    }
    lastWanted_ = planned_;
  }

  ~TPassRunner() {
    {
      std::lock_guard lock(mutex_);
      lastWanted_.store(0);
      finished_ = true;
    }
    changed_.notify_all();
    if (helper_.joinable()) helper_.join();
  }

  double Run(bool mayUseHelper) {
    double sPrev = 0.0;
    for (int pass = 1; pass <= planned_; ++pass) {
      // Work on the first open pass until this one is known, then report it.
      std::unique_lock lock(mutex_);
      while (slots_[pass].state != TState::Done && slots_[pass].state != TState::Failed) {
        const int mine = Claim(false);
        if (mine == 0) {
          // The helper has this pass; it polls the stop request too, but a stop should not
          // wait on another thread's poll.
          changed_.wait_for(lock, kStopPollWhileWaiting);
          if (observer_ != nullptr && observer_->StopRequested(pass, 0)) throw EAbort();
          continue;
        }
        lock.unlock();
        if (mayUseHelper && !helper_.joinable() && mine + 1 <= lastWanted_.load() &&
            plans_[mine + 1].terms >= kHelperFromTerms)
          StartHelper();
        Compute(mine);
        lock.lock();
      }
      const TSlot slot = slots_[pass];
      lock.unlock();

      if (slot.state == TState::Failed) std::rethrow_exception(slot.error);
      if (LeftTheRange(slot.sum)) throw EOverflow();
      const double s = sign_ * slot.sum.sum;
      if (observer_ != nullptr) observer_->PassDone({pass, plans_[pass].h, plans_[pass].terms, s});
      switch (Verdict(s, sPrev, accuracy_)) {
        case TVerdict::Overflow:
          throw EOverflow();
        case TVerdict::Converged:
          return s;
        case TVerdict::GoOn:
          break;
      }
      sPrev = s;
    }
    std::rethrow_exception(refusal_);
  }

 private:
  // The pass this thread should run next, or 0 for none yet; under the lock.
  int Claim(bool helper) {
    const int limit = std::min(lastWanted_.load(), predictedLast_);
    int pick = 1;
    while (pick <= limit && slots_[pick].state != TState::Open) ++pick;
    if (pick > limit) return 0;
    // The helper works down from the likely last pass while the calling thread works up: where
    // the accuracy is out of reach that last pass is the one before the refused pass.
    if (helper && known_ >= 2) {
      int top = limit;
      while (top > pick && slots_[top].state != TState::Open) --top;
      pick = top;
    }
    slots_[pick].state = TState::Running;
    return pick;
  }

  void StartHelper() {
    try {
      helper_ = std::thread([this] { HelpOut(); });
    } catch (const std::system_error&) {
      // No thread to be had: the calling thread does every pass.
    }
  }

  // Until the call ends: a later prediction may hand out more passes.
  void HelpOut() {
    std::unique_lock lock(mutex_);
    while (!finished_) {
      const int pass = Claim(true);
      if (pass == 0) {
        changed_.wait(lock);
        continue;
      }
      lock.unlock();
      Compute(pass);
      lock.lock();
    }
  }

  void Compute(int pass) {
    TSlot done;
    try {
      done.sum = RectanglePass(
          f_, {lower_, plans_[pass].h, plans_[pass].terms, pass, observer_, &lastWanted_});
      done.state = TState::Done;
    } catch (const EPassDropped&) {
      return;  // beyond the outcome: nobody will read it
    } catch (...) {
      done.state = TState::Failed;
      done.error = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    slots_[pass] = done;
    if (done.state == TState::Failed) Want(pass);
    // Run the stopping test as far as the passes in order allow, to drop what is not needed.
    while (known_ < lastWanted_.load() && slots_[known_ + 1].state == TState::Done) {
      ++known_;
      const double sPrev = knownSum_;
      const TPassSum& known = slots_[known_].sum;
      if (LeftTheRange(known)) {
        Want(known_);
      } else {
        knownSum_ = sign_ * known.sum;
        if (Verdict(knownSum_, sPrev, accuracy_) != TVerdict::GoOn) Want(known_);
      }
      // None after the likely last pass is started ahead (it would take the core for nothing)
      // until a later change says otherwise.
      if (known_ >= 2)
        predictedLast_ = LastPassIfHalving(known_, knownSum_ - sPrev, accuracy_, planned_);
    }
    changed_.notify_all();
  }

  void Want(int lastPass) {
    if (lastPass < lastWanted_.load()) lastWanted_.store(lastPass);
  }

  const TIntegrand f_;
  const double lower_, accuracy_, sign_;
  TPassObserver* const observer_;
  // Passes 1..planned_ run; the pass after them is refused with refusal_. Nothing past
  // planned_ is claimed, computed or waited for.
  std::array<TPlan, kMaxPasses + 1> plans_{};  // by pass number, from 1
  int planned_ = 0;
  std::exception_ptr refusal_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::array<TSlot, kMaxPasses + 1> slots_{};  // by pass number, from 1
  int known_ = 0;  // passes 1..known_ passed the stopping test in order (and go on)
  // The likely last pass, taken first by the helper; none beyond it is started while it stands.
  int predictedLast_ = kMaxPasses;
  bool finished_ = false;  // the call is over: the helper leaves
  double knownSum_ = 0.0;  // the signed sum of pass known_
  // Passes beyond this one are not needed; read by running passes at every poll.
  std::atomic<int> lastWanted_{0};
  std::thread helper_;
};

}  // namespace

double RectangleIntegral(TIntegrand f, double lower, double upper, double accuracy,
                         TPassObserver* observer) {
  return RectangleIntegral(f, lower, upper, accuracy, observer, TPassThreads::Two);
}

double RectangleIntegral(TIntegrand f, double lower, double upper, double accuracy,
                         TPassObserver* observer, TPassThreads threads) {
  if (!(accuracy > 0.0)) throw EInvalidAccuracy();
  if (!std::isfinite(lower) || !std::isfinite(upper)) throw EInvalidOp();
  const bool swapped = lower > upper;
  const double a = swapped ? upper : lower;
  const double b = swapped ? lower : upper;
  if (std::isinf(b - a)) throw EOverflow();
  TPassRunner runner(f, a, b, accuracy, swapped ? -1.0 : 1.0, observer);
  return runner.Run(threads == TPassThreads::Two);
}
