#include "integration/ExactIntegral.h"

#include <cmath>
#include <limits>

#include "integration/DoubleDouble.h"
#include "integration/ExactTrig.h"

using namespace integration::detail;

namespace {

// (b² − a²)/2 = (b − a)(b + a)/2 with both factors exact as sums of two doubles: the only
// roundings left lie about 2^-100 below the result's own.
double HalfDifferenceOfSquares(double a, double b) {
  // Halved first where b + a could overflow; scaled back at the end.
  const double scale = std::fmax(std::fabs(a), std::fabs(b)) > 0x1p1000 ? 2.0 : 1.0;
  a /= scale;
  b /= scale;
  double d, dl, s, sl;
  TwoSum(b, -a, d, dl);
  TwoSum(b, a, s, sl);
  // Halve the factor that stays away from the subnormal range.
  if (std::fabs(s) > 0x1p-900) {
    s /= 2, sl /= 2;
  } else {
    d /= 2, dl /= 2;
  }
  double p, pe;
  TwoProduct<true>(d, s, p, pe);
  return (p + (pe + (d * sl + dl * s + dl * sl))) * scale * scale;
}

}  // namespace

double ExactIntegral(TIntegrand f, double lower, double upper) {
  if (!std::isfinite(lower) || !std::isfinite(upper))
    return std::numeric_limits<double>::quiet_NaN();
  switch (f.Form()) {
    case TIntegrandForm::X:
      return HalfDifferenceOfSquares(lower, upper);
    case TIntegrandForm::Cosine:
      return ExactSineDifference(lower, upper);
    case TIntegrandForm::Sine:
      return -ExactCosineDifference(lower, upper);
    case TIntegrandForm::Function:
      break;
  }
  return std::numeric_limits<double>::quiet_NaN();
}
