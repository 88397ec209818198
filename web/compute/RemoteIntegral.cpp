// The window's RectangleIntegral on the page: the computation runs in a worker of its own
// (ComputeWorker.cpp) while the window waits in its loop (web::AwaitWork), its passes and
// progress handed to the observer here as they come. The link sends the window's calls here
// (--wrap, web/CMakeLists.txt), so that the page's program carries no integrator of its own:
// the window passes only the integrands of its group, which the worker knows by number.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "integration/Integrands.h"
#include "integration/RectangleIntegral.h"
#include "runtime/Exceptions.h"
#include "web/compute/ComputeMessages.h"
#include "widgets/web/Dom.h"
#include "widgets/web/EventLoop.h"

#define WRAPPED _Z17RectangleIntegral10TIntegranddddP13TPassObserver12TPassThreads
#define JOIN2(a, b) a##b
#define JOIN(a, b) JOIN2(a, b)

extern "C" {
int web_compute_start(int integrand, double lower, double upper, double accuracy);
int web_compute_next(int id, double* values, char** text);
void web_compute_end(int id);

double JOIN(__wrap_, WRAPPED)(TIntegrand f, double lower, double upper, double accuracy,
                              TPassObserver* observer, TPassThreads threads);
}

namespace {

using compute::TReport;

class TWorkerRun {
 public:
  TWorkerRun(int integrand, double lower, double upper, double accuracy, TPassObserver* observer)
      : id_(web_compute_start(integrand, lower, upper, accuracy)),
        observer_(observer),
        step_(std::fabs(upper - lower) / 2.0) {}
  ~TWorkerRun() { web_compute_end(id_); }
  TWorkerRun(const TWorkerRun&) = delete;
  TWorkerRun& operator=(const TWorkerRun&) = delete;

  // Takes the reports that have come; true once the computation has ended or is to stop.
  bool Ended() {
    double values[3];
    char* text = nullptr;
    for (;;) {
      switch (static_cast<TReport>(web_compute_next(id_, values, &text))) {
        case TReport::PassDone:
          if (observer_ != nullptr)
            observer_->PassDone({static_cast<int>(values[0]), step_,
                                 static_cast<std::int64_t>(values[2]), values[1]});
          step_ /= 2.0;
          pass_ = static_cast<int>(values[0]) + 1;
          terms_ = 0;
          break;
        case TReport::Progress:
          pass_ = static_cast<int>(values[0]);
          terms_ = static_cast<std::int64_t>(values[2]);
          break;
        case TReport::Result:
          result_ = values[1];
          return true;
        case TReport::Failed:
          error_ = static_cast<compute::TError>(static_cast<int>(values[0]));
          message_ = web::Take(text);
          return true;
        default:
          stopped_ = observer_ != nullptr && observer_->StopRequested(pass_, terms_);
          return stopped_;
      }
    }
  }

  double Result() {
    if (stopped_) throw EAbort();
    if (!result_) compute::Raise(error_, message_);
    return *result_;
  }

 private:
  int id_;
  TPassObserver* observer_;
  // The worker's messages carry no step: the integrator's own, halved pass by pass.
  double step_;
  int pass_ = 1;
  std::int64_t terms_ = 0;
  bool stopped_ = false;
  std::optional<double> result_;
  compute::TError error_ = compute::TError::Other;
  std::string message_;
};

}  // namespace

double JOIN(__wrap_, WRAPPED)(TIntegrand f, double lower, double upper, double accuracy,
                              TPassObserver* observer, TPassThreads /*threads*/) {
  int integrand = -1;
  for (std::size_t i = 0; i < Integrands.size(); ++i)
    if (Integrands[i] == f) integrand = static_cast<int>(i);
  if (integrand < 0) throw EInvalidOp();
  TWorkerRun run(integrand, lower, upper, accuracy, observer);
  if (!web::AwaitWork([&run] { return run.Ended(); })) throw EAbort();
  return run.Result();
}
