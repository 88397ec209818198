#pragma once

// The thread side of RunInBackground, alike in every backend; not for the window.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

// Runs `work` on a thread of its own from construction on. Whatever happens on the window's
// thread, no thread outlives the object: the destructor stops the work and joins it.
class TWorkerThread {
 public:
  using TWork = std::function<void(const std::atomic<bool>& stop)>;
  explicit TWorkerThread(const TWork& work);
  ~TWorkerThread();
  TWorkerThread(const TWorkerThread&) = delete;
  TWorkerThread& operator=(const TWorkerThread&) = delete;

  // Waits at most `timeout` for the work to end; true when it has.
  bool WaitFor(std::chrono::milliseconds timeout);
  bool Done();
  void Stop() { stop_ = true; }
  bool Stopped() const { return stop_; }
  std::atomic<bool>& StopFlag() { return stop_; }
  void Join();
  // Joins the thread; raises EAbort when the work was stopped, else what the work threw.
  void Finish();

 private:
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::exception_ptr error_;
  std::thread thread_;
};
