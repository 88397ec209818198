// The desktop window tests' computations, slowed down where a test asks: the integrator runs a
// whole computation of cos on [0, 1000000] in about a second, sooner than a test can see its
// progress dialog, open the passes window from it or press "Отмена" in the middle of a pass.
// The link sends the window's calls of RectangleIntegral here (--wrap, tests/CMakeLists.txt);
// the results, passes and errors stay the integrator's own.
#include "support/SlowComputations.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace {
std::atomic<int> slowed{0};
}  // namespace

TSlowComputations::TSlowComputations() {
  ++slowed;
}

TSlowComputations::~TSlowComputations() {
  --slowed;
}

#ifndef __EMSCRIPTEN__
#include "integration/RectangleIntegral.h"

// The mangled name the page's link wraps too (web/CMakeLists.txt).
#define WRAPPED _Z17RectangleIntegral10TIntegranddddP13TPassObserver12TPassThreads
#define JOIN2(a, b) a##b
#define JOIN(a, b) JOIN2(a, b)

extern "C" {
double JOIN(__real_, WRAPPED)(TIntegrand f, double lower, double upper, double accuracy,
                              TPassObserver* observer, TPassThreads threads);
double JOIN(__wrap_, WRAPPED)(TIntegrand f, double lower, double upper, double accuracy,
                              TPassObserver* observer, TPassThreads threads);
}

namespace {

// Pauses at each poll, then asks the window's own observer.
class TSlowObserver : public TPassObserver {
 public:
  explicit TSlowObserver(TPassObserver* inner) : inner_(inner) {}

  void PassDone(const TPassReport& report) override {
    if (inner_ != nullptr) inner_->PassDone(report);
  }
  bool StopRequested(int pass, std::int64_t termsDone) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return inner_ != nullptr && inner_->StopRequested(pass, termsDone);
  }

 private:
  TPassObserver* inner_;
};

}  // namespace

double JOIN(__wrap_, WRAPPED)(TIntegrand f, double lower, double upper, double accuracy,
                              TPassObserver* observer, TPassThreads threads) {
  if (slowed.load() == 0)
    return JOIN(__real_, WRAPPED)(f, lower, upper, accuracy, observer, threads);
  TSlowObserver slow(observer);
  return JOIN(__real_, WRAPPED)(f, lower, upper, accuracy, &slow, threads);
}
#endif
