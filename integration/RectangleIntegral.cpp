#include "integration/RectangleIntegral.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "integration/RectanglePass.h"

EInvalidAccuracy::EInvalidAccuracy() : Exception("Точность должна быть больше нуля") {}
EAccuracyUnreachable::EAccuracyUnreachable() : Exception("Заданная точность недостижима") {}

namespace {

// Pass k needs 2^k steps; pass 31 would need 2^31, one more than a signed 32-bit count holds.
constexpr double kMaxStepCount = 2147483647.0;

// lower <= upper; `sign` is -1 when the caller's limits were swapped.
double IntegrateUpward(TIntegrand f, double lower, double upper, double accuracy, double sign,
                       TPassObserver* observer) {
  const double width = upper - lower;
  if (std::isinf(width)) throw EOverflow();
  double h = width / 2.0;
  double s = 0.0;
  for (int pass = 1;; ++pass) {
    const double sPrev = s;
    const double steps = width / h;  // n = (upper − lower) / h
    if (std::isnan(steps)) throw EInvalidOp();   // 0/0: equal limits
    if (std::isinf(steps)) throw EZeroDivide();  // the step rounded to 0
    if (steps > kMaxStepCount) throw EAccuracyUnreachable();
    const std::int64_t terms = std::max<std::int64_t>(static_cast<std::int32_t>(steps) - 1, 0);

    const TPassSum pass_sum = RectanglePass(f, lower, h, terms, pass, observer);
    if (!std::isfinite(pass_sum.sum) || !std::isfinite(pass_sum.x)) throw EOverflow();
    s = sign * pass_sum.sum;
    h = h / 2.0;
    if (observer != nullptr) observer->PassDone(pass, s, terms);

    const double change = s - sPrev;
    if (std::isinf(change)) throw EOverflow();
    if (std::fabs(change) < accuracy) return s;
  }
}

}  // namespace

double RectangleIntegral(TIntegrand f, double lower, double upper, double accuracy,
                         TPassObserver* observer) {
  if (!(accuracy > 0.0)) throw EInvalidAccuracy();
  if (!std::isfinite(lower) || !std::isfinite(upper)) throw EInvalidOp();
  if (lower > upper) return IntegrateUpward(f, upper, lower, accuracy, -1.0, observer);
  return IntegrateUpward(f, lower, upper, accuracy, 1.0, observer);
}
