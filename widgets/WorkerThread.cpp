/*
 * Runs the work on its own thread and hands its end, or its exception, back under mutex_.
 */
#include "widgets/WorkerThread.h"

#include "runtime/Exceptions.h"

TWorkerThread::TWorkerThread(const TWork& work) {
  // `work` is captured by reference, so the caller's function must outlive the thread.
  thread_ = std::thread([this, &work] {
    std::exception_ptr error;
    try {
      work(stop_);
    } catch (...) {
      error = std::current_exception();
    }
    {
      const std::lock_guard lock(mutex_);
      error_ = error;
      done_ = true;
    }
    ended_.notify_all();
  });
}

TWorkerThread::~TWorkerThread() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

bool TWorkerThread::WaitFor(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return ended_.wait_for(lock, timeout, [this] { return done_; });
}

bool TWorkerThread::Done() {
  const std::lock_guard lock(mutex_);
  return done_;
}

void TWorkerThread::Join() {
  if (thread_.joinable()) thread_.join();
}

void TWorkerThread::Finish() {
  Join();
  // A stop takes precedence: whatever the stopped work threw is dropped in favour of EAbort.
  if (stop_) throw EAbort();
  if (error_) std::rethrow_exception(error_);
}
