#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "integration/ExactTrig.h"
#include "integration/RectangleIntegral.h"

// The integrator written as plainly as it reads, one term after the other: the oracle that
// every faster version must match bit for bit, in its sums, its pass count and its errors.
// Cosine and sine come by an independent route, the exact path (itself checked against MPFR),
// unless `route` names another.
inline double StraightforwardIntegral(TIntegrand f, double lower, double upper, double accuracy,
                                      std::vector<double>* passSums = nullptr,
                                      TIntegrand route = nullptr) {
  if (route == nullptr) {
    route = f == IntegrandCos ? ExactCosine : f == IntegrandSin ? ExactSine : f;
  }
  f = route;
  if (!(accuracy > 0.0)) throw EInvalidAccuracy();
  if (!std::isfinite(lower) || !std::isfinite(upper)) throw EInvalidOp();
  const bool swapped = lower > upper;
  const double a = swapped ? upper : lower;
  const double b = swapped ? lower : upper;

  double h = (b - a) / 2.0;
  if (std::isinf(h)) throw EOverflow();
  double s = 0.0;
  for (int pass = 1;; ++pass) {
    const double sPrev = s;
    double x = a;
    const double q = (b - a) / h;
    if (std::isnan(q)) throw EInvalidOp();
    if (std::isinf(q)) throw EZeroDivide();
    // Past the last pass, whatever the count: a subnormal step's quotient can fall just below.
    if (pass > kMaxPasses || q >= 2147483648.0) throw EAccuracyUnreachable();
    const std::int32_t n = static_cast<std::int32_t>(q);
    double sum = 0.0;
    for (std::int32_t i = 1; i <= n - 1; ++i) {
      sum = sum + f(x) * h;
      x = x + h;
    }
    if (!std::isfinite(sum) || !std::isfinite(x)) throw EOverflow();
    s = swapped ? -sum : sum;
    if (passSums != nullptr) passSums->push_back(s);
    h = h / 2.0;
    if (std::isinf(s - sPrev)) throw EOverflow();
    if (std::fabs(s - sPrev) < accuracy) return s;
  }
}
