// The calls a user waits for, each timed as the fastest of several repetitions: one line a
// call, "name<TAB>seconds". Built natively and for WebAssembly, so that scripts/bench-web can
// set the two side by side; it needs nothing but the standard library.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "integration/RectangleIntegral.h"

namespace {

struct Call {
  const char* name;
  TIntegrand f;
  double lower, upper, accuracy;
};
constexpr Call kCalls[] = {
    {"cos on [0, 1] to 1e-8", IntegrandCos, 0, 1, 1e-8},
    {"sin on [1, 2] to 1e-8", IntegrandSin, 1, 2, 1e-8},
    // To 1e-9 it needs more passes than the integrator allows: "Заданная точность недостижима".
    {"x on [1, 2] to 1e-8", IntegrandX, 1, 2, 1e-8},
    {"cos on [0, 1e6] to 1e-3", IntegrandCos, 0, 1e6, 1e-3},
};

}  // namespace

int main() {
  using Clock = std::chrono::steady_clock;
  volatile double sink = 0;
  for (const Call& c : kCalls) {
    double best = 1e300, spent = 0;
    // At least three runs and about two seconds: the fastest is the one least disturbed.
    for (int run = 0; run < 3 || (spent < 2 && run < 50); ++run) {
      const auto start = Clock::now();
      sink = sink + RectangleIntegral(c.f, c.lower, c.upper, c.accuracy);
      const double s = std::chrono::duration<double>(Clock::now() - start).count();
      best = std::min(best, s);
      spent += s;
    }
    std::printf("%s\t%.6f\n", c.name, best);
    std::fflush(stdout);
  }
}
