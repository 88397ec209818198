/*
 * Keeps a lock-guarded record of the latest computation and runs the integrator with an observer
 * that fills it. Begin replaces the record, each reported pass appends a row, and Finish, Cancel
 * or Fail sets how it ended. Each change raises the version under the same lock, so a reader can
 * poll Version and copy a Snapshot only when it has moved.
 */
#include "integration/PassLog.h"

#include <cmath>
#include <exception>

#include "integration/ExactIntegral.h"

void TPassLog::Begin(TIntegrand f, double lower, double upper, double accuracy) {
  // Worked out before locking, so readers are not held up meanwhile.
  const double exact = ExactIntegral(f, lower, upper);
  const std::lock_guard lock(mutex_);
  record_ = {record_.run + 1, f, lower, upper, accuracy, {}, TRunEnd::Running, {}, exact};
  ++version_;
}

void TPassLog::PassDone(const TPassReport& report) {
  const std::lock_guard lock(mutex_);
  // S_0 = 0, so sums 3.0 then 3.5 give changes 3.0 and 0.5.
  const double previous = record_.rows.empty() ? 0.0 : record_.rows.back().sum;
  record_.rows.push_back(
      {report.pass, report.step, report.terms, report.sum, report.sum - previous});
  ++version_;
}

void TPassLog::Finish() {
  const std::lock_guard lock(mutex_);
  record_.end = TRunEnd::Converged;
  ++version_;
}

void TPassLog::Fail(std::string message) {
  const std::lock_guard lock(mutex_);
  record_.end = TRunEnd::Failed;
  record_.message = std::move(message);
  ++version_;
}

void TPassLog::Cancel() {
  const std::lock_guard lock(mutex_);
  record_.end = TRunEnd::Cancelled;
  ++version_;
}

TPassRecord TPassLog::Snapshot() const {
  const std::lock_guard lock(mutex_);
  return record_;
}

std::uint64_t TPassLog::Version() const {
  const std::lock_guard lock(mutex_);
  return version_;
}

namespace {

// Hands every report to the log and to the caller's observer.
class TLoggingObserver : public TPassObserver {
 public:
  TLoggingObserver(TPassLog& log, TPassObserver* also) : log_(log), also_(also) {}
  void PassDone(const TPassReport& report) override {
    // The log goes first: the row is already there when the caller's observer hears of the pass.
    log_.PassDone(report);
    if (also_ != nullptr) also_->PassDone(report);
  }
  bool StopRequested(int pass, std::int64_t termsDone) override {
    return also_ != nullptr && also_->StopRequested(pass, termsDone);
  }

 private:
  TPassLog& log_;
  TPassObserver* also_;
};

}  // namespace

double LoggedRectangleIntegral(TPassLog& log, TIntegrand f, double lower, double upper,
                               double accuracy, TRunWith run) {
  log.Begin(f, lower, upper, accuracy);
  TLoggingObserver logging(log, run.observer);
  try {
    const double result = RectangleIntegral(f, lower, upper, accuracy, &logging, run.threads);
    log.Finish();
    return result;
  } catch (const EAbort&) {
    // Caught ahead of the general handler, so a stop is recorded as cancelled, not failed.
    log.Cancel();
    throw;
  } catch (...) {
    log.Fail(ErrorMessage(std::current_exception()));
    throw;
  }
}
