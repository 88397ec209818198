#pragma once

// While one lives, the window's computations pause a millisecond at each of the integrator's
// polls, every few thousand terms (SlowComputations.cpp): the longest then take a minute or
// more, long enough to watch their progress, open the passes window from it and cancel them in
// the middle of a pass, which the integrator itself ends sooner than a person could. On the
// page, whose worker is slower anyway, nothing changes.
class TSlowComputations {
 public:
  TSlowComputations();
  ~TSlowComputations();
  TSlowComputations(const TSlowComputations&) = delete;
  TSlowComputations& operator=(const TSlowComputations&) = delete;
};
