#pragma once

#include <atomic>
#include <cstdint>

#include "integration/RectangleIntegral.h"

// How many terms run between two polls of the observer's stop request.
inline constexpr std::int64_t kTermsPerPoll = std::int64_t{1} << 14;

struct TPassSum {
  double sum;  // the rounded running sum of the products f(x)·h
  double x;    // the abscissa after its last advance
};

// Thrown by a pass that another thread's result has made useless; never leaves the integrator.
struct EPassDropped {};

// One pass as the integrator hands it out, and whom it answers to while it runs.
struct TPassTask {
  double lower;        // the first abscissa
  double h;            // the step
  std::int64_t terms;  // how many products f(x)·h to add
  int pass;            // its number, for the observer and the drop
  TPassObserver* observer = nullptr;
  const std::atomic<int>* lastWanted = nullptr;  // passes beyond it are dropped; null: none
};

// One pass: `terms` products f(x)·h added in order, x starting at `lower` and advanced by
// repeated addition of h; the integrands of a known form run inline or vectorized, with the
// same result. Raises EAbort when the observer asks to stop, and EPassDropped once `pass`
// exceeds *lastWanted (checked at the same polls).
TPassSum RectanglePass(TIntegrand f, const TPassTask& task);
