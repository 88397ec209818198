#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "integration/ProgressEstimate.h"
#include "integration/RectangleIntegral.h"
#include "widgets/BackgroundWork.h"

// A running integral as the window shows it, and its stop request. The integrator reports
// from its own threads (StopRequested possibly from two at once); the window's thread reads
// Progress(). Neither side touches a window from here.
class TComputeProgress : public TPassObserver {
 public:
  TComputeProgress(TIntegrand f, double lower, double upper, double accuracy);

  void Watch(const std::atomic<bool>& stop) { stop_ = &stop; }

  void PassDone(const TPassReport& report) override;
  bool StopRequested(int pass, std::int64_t termsDone) override;

  // The text ("Вычисление: проход N, вычислено M слагаемых", and a second line once the
  // accuracy looks out of reach), the bar's share and the widest text a run can show.
  TWorkProgress Progress();

 private:
  const std::atomic<bool>* stop_ = nullptr;
  std::mutex mutex_;
  TProgressEstimate estimate_;
  int passesDone_ = 0;
  std::int64_t termsBefore_ = 0;
  // Terms done in passes 1..kMaxPasses + 1 not yet reported (the refused pass never starts).
  std::array<std::int64_t, kMaxPasses + 2> ahead_{};
};
