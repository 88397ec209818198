#include "integration/ProgressEstimate.h"

#include <algorithm>
#include <cmath>

#include "integration/RectangleIntegral.h"

namespace {
constexpr double kLastPossiblePass = kMaxPasses;
constexpr double kNeverFull = 0.99;
}  // namespace

TProgressEstimate::TProgressEstimate(TIntegrand f, double lower, double upper, double accuracy)
    : accuracy_(accuracy) {
  const double a = std::min(lower, upper);
  const double b = std::max(lower, upper);
  firstOrder_ = std::fabs((1.5 * f(b) - 0.5 * f(a)) * (b - a));
}

double TermsThroughPass(double k) {
  return std::exp2(k + 1) - 2.0 - k;
}

int LastPassIfHalving(int pass, double change, double accuracy, int lastPass) {
  int last = pass + 1;
  for (double c = std::fabs(change) / 2.0; !(c < accuracy) && last < lastPass; c /= 2.0) ++last;
  return last;
}

void TProgressEstimate::PassDone(int pass, double sum) {
  const double change = sum - lastSum_;
  const double size = std::fabs(change);
  const double ratio = change / lastChange_;
  const double theory = std::ldexp(firstOrder_, -pass);
  const auto near = [](double r, double target) { return r > 0.8 * target && r < 1.2 * target; };
  rate_ = 0.5;
  if (pass >= 3 && near(ratio, 0.5)) {
    trend_ = size;  // the step resolves the integrand: the sums themselves tell best
  } else if (pass >= 3 && near(ratio, 0.25) && (near(lastRatio_, 0.25) || theory < size / 4)) {
    trend_ = size;  // second order: the first-order term cancels
    rate_ = 0.25;
  } else if (theory > 0.0) {
    // Early, or oscillating: one change can be small or large by accident. Where the
    // first-order term nearly cancels, the higher ones still make the change this large.
    trend_ = std::max(theory, size / 4.0);
  } else {
    trend_ = std::max(size, std::fabs(lastChange_) / 2.0);  // the first-order term vanishes
  }
  passes_ = pass;
  lastRatio_ = ratio;
  lastSum_ = sum;
  lastChange_ = change;
}

double TProgressEstimate::CrossingPass() const {
  if (passes_ == 0 || !(trend_ > accuracy_)) return 0.0;
  // Solve trend · rate^(m − k) = accuracy for m.
  return passes_ + std::log(accuracy_ / trend_) / std::log(rate_);
}

double TProgressEstimate::PredictedLastPass() const {
  const double k = passes_;
  // The last pass is the first one past the crossing, so half a pass more splits the
  // rounding in the middle.
  return std::clamp(CrossingPass() + 0.5, k + 1.0, kLastPossiblePass);
}

bool TProgressEstimate::PredictsUnreachable() const {
  // Before the third pass a single change can mislead the trend.
  return passes_ >= 3 && CrossingPass() > kLastPossiblePass;
}

double TProgressEstimate::RemainingTerms() const {
  return std::max(0.0, TermsThroughPass(PredictedLastPass()) - TermsThroughPass(passes_));
}

double TProgressEstimate::Fraction(std::int64_t termsInRunningPass) {
  if (passes_ == 0) return shown_;  // nothing known yet, and the first pass is one term
  const double done = TermsThroughPass(passes_);
  const double running = std::min(static_cast<double>(termsInRunningPass), RemainingTerms());
  const double fraction = (done + running) / (done + RemainingTerms());
  shown_ = std::clamp(fraction, shown_, kNeverFull);
  return shown_;
}
