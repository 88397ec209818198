#include "integration/Integrands.h"

#include "integration/FastTrig.h"

double IntegrandX(double x) {
  return x;
}

// One abscissa as a block of one: the fast path where it decides, else the exact path.
double IntegrandCos(double x) {
  double y;
  CosineBlock(&x, &y, 1);
  return y;
}

double IntegrandSin(double x) {
  double y;
  SineBlock(&x, &y, 1);
  return y;
}
