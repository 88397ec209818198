// The core as the computation's worker runs it: one computation a worker, its passes and
// progress posted to the page as they come. The page ends the worker to cancel it, so the
// computation never asks whether to stop.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <string>

#include "integration/Integrands.h"
#include "integration/RectangleIntegral.h"
#include "runtime/Exceptions.h"
#include "web/compute/ComputeMessages.h"

namespace {

EM_JS(void, compute_post, (int report, int pass, double value, double terms),
      { postMessage([report, pass, value, terms]); });
EM_JS(void, compute_post_error, (int kind, const char* message),
      { postMessage([4, kind, UTF8ToString(message), 0]); });

// Progress within a pass at most this often: the page polls its dialog ten times a second.
constexpr double kProgressMs = 20;

class TReporter : public TPassObserver {
 public:
  void PassDone(const TPassReport& report) override {
    compute_post(static_cast<int>(compute::TReport::PassDone), report.pass, report.sum,
                 static_cast<double>(report.terms));
  }
  bool StopRequested(int pass, std::int64_t termsDone) override {
    const double now = emscripten_get_now();
    if (now - last_ >= kProgressMs) {
      last_ = now;
      compute_post(static_cast<int>(compute::TReport::Progress), pass, 0,
                   static_cast<double>(termsDone));
    }
    return false;
  }

 private:
  double last_ = 0;
};

}  // namespace

// A worker has no shared memory and so no second thread: its passes run one after another.
extern "C" EMSCRIPTEN_KEEPALIVE void compute_run(int integrand, double lower, double upper,
                                                 double accuracy) {
  TReporter reporter;
  try {
    if (integrand < 0 || integrand >= static_cast<int>(Integrands.size()))
      throw Exception("Ничего не выбрано");
    const double result = RectangleIntegral(Integrands[integrand], lower, upper, accuracy,
                                            &reporter, TPassThreads::Single);
    compute_post(static_cast<int>(compute::TReport::Result), 0, result, 0);
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    compute_post_error(static_cast<int>(compute::ErrorKind(error)), ErrorMessage(error).c_str());
  }
}
