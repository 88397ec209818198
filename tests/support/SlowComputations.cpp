// The desktop window tests' computations, slowed down: the integrator runs a whole computation
// of cos on [0, 1000000] in about a second, sooner than a test (or a person) can see its
// progress dialog, open the passes window from it or press "Отмена" in the middle of a pass.
// The link sends the window's calls of RectangleIntegral here (--wrap, tests/CMakeLists.txt),
// which pause a millisecond at each of the integrator's polls, every few thousand terms: the
// longest computations then take a minute or more, the short ones a few milliseconds more.
// The results, passes and errors are the integrator's own.
#include <chrono>
#include <cstdint>
#include <thread>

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
  TSlowObserver slow(observer);
  return JOIN(__real_, WRAPPED)(f, lower, upper, accuracy, &slow, threads);
}
