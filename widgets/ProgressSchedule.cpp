/*
 * Paces the updates and progress shown during long work, from times the caller passes in; a time
 * is recorded only when the answer is true, so a refused tick delays nothing.
 */
#include "widgets/ProgressSchedule.h"

#include <algorithm>

#include "widgets/TApplication.h"

namespace background {

bool TProgressSchedule::UpdateDue(std::int64_t now) {
  if (now - lastUpdate_ < kUpdateEveryMs) return false;
  lastUpdate_ = now;
  return true;
}

bool TProgressSchedule::ProgressDue(std::int64_t now, bool stopped) {
  if (stopped || now < kShowAfterMs || now - lastProgress_ < kUpdateEveryMs) return false;
  lastProgress_ = now;
  return true;
}

int BarPosition(double fraction, int before) {
  const int value = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * kSteps);
  // Needs before to be at most kSteps - 1, or the bounds would cross. After 450, a fraction of 0.3
  // stays at 450; 1.0 gives 999.
  return std::clamp(value, before, kSteps - 1);
}

void CallUpdate(const std::function<void()>& update) noexcept {
  try {
    update();
  } catch (...) {
    TApplication::HandleException();
  }
}

}  // namespace background
