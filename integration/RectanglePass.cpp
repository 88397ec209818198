#include "integration/RectanglePass.h"

#include <algorithm>

TPassSum RectanglePass(TIntegrand f, double lower, double h, std::int64_t terms, int pass,
                       TPassObserver* observer) {
  double s = 0.0;
  double x = lower;
  for (std::int64_t done = 0; done < terms;) {
    const std::int64_t end = std::min(terms, done + kTermsPerPoll);
    for (; done < end; ++done) {
      s = s + f(x) * h;  // S ← S + f(x)·h, each operation rounded to double
      x = x + h;         // never lower + i·h: the abscissa's rounding is part of the result
    }
    if (observer != nullptr && observer->StopRequested(pass, done)) throw EAbort();
  }
  return {s, x};
}
