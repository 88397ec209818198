#pragma once

#include <cstdint>

#include "integration/Integrands.h"

// Predicts how much of a RectangleIntegral call is left, from the call's own pass sums.
// The sums from the lower limit that leave out the last subinterval err by about
// −h·(3·f(upper) − f(lower))/2, so the change between passes k − 1 and k tends to
// (3·f(upper) − f(lower))/2 · (upper − lower) / 2^k. Once the observed changes halve, they are
// trusted instead; either way the pass where the change drops below the accuracy is
// extrapolated and corrected after every pass. Where the first-order term vanishes the changes
// quarter instead, which the observed ratio shows. Pass k costs 2^k − 1 terms, so the last pass
// dominates the remaining work.
class TProgressEstimate {
 public:
  TProgressEstimate(TIntegrand f, double lower, double upper, double accuracy);

  // After every pass, in order.
  void PassDone(int pass, double sum);

  // The predicted number of the last pass; fractional, since the change rarely lands on a
  // pass boundary.
  double PredictedLastPass() const;
  // True once, from the third pass on, the change is predicted to stay at or above the
  // accuracy through kMaxPasses, the last pass the integrator can run: the accuracy is then
  // probably out of reach, though the call itself goes on.
  bool PredictsUnreachable() const;
  // Terms still to evaluate after the passes done so far.
  double RemainingTerms() const;
  // Share of the whole call done, with `termsInRunningPass` of the next pass evaluated.
  // Never lower than an earlier answer, and below 1 until the call ends.
  double Fraction(std::int64_t termsInRunningPass);

 private:
  double accuracy_;
  double firstOrder_;  // the limit of the change times 2^k
  int passes_ = 0;
  double lastSum_ = 0.0;
  double lastChange_ = 0.0;  // S_k − S_{k−1}
  double trend_ = 0.0;       // the change expected at the last pass
  double rate_ = 0.5;        // expected ratio of successive changes
  double lastRatio_ = 0.0;

  // The fractional pass where the change is expected to equal the accuracy; 0 when it is
  // already below it.
  double CrossingPass() const;
  double shown_ = 0.0;
};

// Terms evaluated by passes 1..k together: Σ (2^j − 1).
double TermsThroughPass(double k);

// The integrator's own prediction, which decides the pass its helper thread takes first: the
// change S_k − S_(k−1) of pass k halved pass by pass, the first pass after k where it falls
// below the accuracy, at most lastPass. Cruder than the estimate above, but never early where
// the changes halve, which is what the helper needs: a pass taken too early costs a core.
int LastPassIfHalving(int pass, double change, double accuracy, int lastPass);
