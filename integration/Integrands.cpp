#include "integration/Integrands.h"

#include <cmath>

namespace {
// The extended-precision cosine and sine leave such arguments unreduced; the program
// defines the value there as 0.
constexpr double kUnreducedArgument = 0x1p63;
}  // namespace

double IntegrandX(double x) {
  return x;
}

double IntegrandCos(double x) {
  if (std::fabs(x) >= kUnreducedArgument) return 0.0;
  return static_cast<double>(std::cos(static_cast<long double>(x)));
}

double IntegrandSin(double x) {
  if (std::fabs(x) >= kUnreducedArgument) return 0.0;
  return static_cast<double>(std::sin(static_cast<long double>(x)));
}
