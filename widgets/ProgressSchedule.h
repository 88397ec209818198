#pragma once

// How a long command shows itself while the window's thread waits, alike in every backend;
// each backend keeps only its toolkit's calls. Not for the window.
#include <chrono>
#include <cstdint>
#include <functional>

namespace background {

// Work that ends this soon is waited for without an event loop: it looks as it always did.
constexpr auto kQuickWork = std::chrono::milliseconds(50);
constexpr int kTickMs = 10;  // how soon the end of the work is noticed
constexpr int kShowAfterMs = 500;
constexpr int kUpdateEveryMs = 100;
constexpr int kSteps = 1000;  // of the progress bar

// What the waiting loop does at a tick, `now` in milliseconds since the work began.
class TProgressSchedule {
 public:
  // The window's update: every kUpdateEveryMs.
  bool UpdateDue(std::int64_t now);
  // The progress, read and shown: first kShowAfterMs in (the dialog appears then), then every
  // kUpdateEveryMs; never once the work was asked to stop, as it ends within moments.
  bool ProgressDue(std::int64_t now, bool stopped);

 private:
  // lastProgress_ starts at 0: the first showing, at kShowAfterMs, must not be held back.
  static_assert(kShowAfterMs >= kUpdateEveryMs);
  std::int64_t lastUpdate_ = 0;
  std::int64_t lastProgress_ = 0;
};

// The bar's position for `fraction` done, from `before` (at most kSteps - 1): never backward,
// and never full while the work goes on, as the share is only an estimate.
int BarPosition(double fraction, int before);

// Runs a window's update during the work; what escapes it goes to the default error report.
void CallUpdate(const std::function<void()>& update) noexcept;

}  // namespace background
