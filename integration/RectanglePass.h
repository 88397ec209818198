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

// One pass: `terms` products f(x)·h added in order, x starting at `lower` and advanced by
// repeated addition of h; the known integrands run inline or vectorized, with the same result.
// Raises EAbort when the observer asks to stop, and EPassDropped once `pass` exceeds
// *lastWanted (checked at the same polls).
TPassSum RectanglePass(TIntegrand f, double lower, double h, std::int64_t terms, int pass,
                       TPassObserver* observer, const std::atomic<int>* lastWanted = nullptr);
