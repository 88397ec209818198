#include "integration/Integrands.h"

#include "integration/FastTrig.h"

double XValue(double x) {
  return x;
}

// One abscissa as a block of one: the fast path where it decides, else the exact path.
double CosValue(double x) {
  double y;
  CosineBlock(&x, &y, 1);
  return y;
}

double SinValue(double x) {
  double y;
  SineBlock(&x, &y, 1);
  return y;
}
