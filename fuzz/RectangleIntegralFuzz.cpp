// Any integrand, limits and accuracy, drawn over the whole double range (tiny, subnormal steps,
// huge, reversed, non-finite, or typed as text), either give a finite value or one of the
// integrator's documented errors, the same on one thread as on two. A budget of time keeps every
// run short: past it the observer asks to stop, so passes in closed form still run to the pass
// limit, and a call that never polls again (a wait that never ends) is caught by the fuzzer's
// own time limit (make fuzz sets it).
#include <chrono>
#include <cmath>
#include <exception>
#include <string>
#include <typeinfo>
#include <vector>

#include "FuzzCheck.h"
#include "integration/RectangleIntegral.h"
#include "runtime/StrToFloat.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kBudget{2};

class Budget : public TPassObserver {
 public:
  void PassDone(const TPassReport& report) override { sums.push_back(report.sum); }
  bool StopRequested(int /*pass*/, std::int64_t /*termsDone*/) override {
    return Clock::now() > end_;
  }
  std::vector<double> sums;

 private:
  const Clock::time_point end_ = Clock::now() + kBudget;
};

// A short text read as the window reads a field; nothing when it is not a number.
bool Typed(FuzzInput& input, double& value) {
  std::string text;
  for (int length = input.Byte() % 24; length > 0; --length)
    text += static_cast<char>(input.Byte());
  try {
    value = StrToFloat(text, ".");
    return true;
  } catch (const Exception&) {
    return false;  // not a number, or beyond the double range: the window's error box
  }
}

// One limit or accuracy: raw bits (NaN and infinities included), a small number with a short
// fraction, one near the bottom of the range (subnormal and just above), one near 2^63 and
// beyond, or typed as text.
bool Number(FuzzInput& input, double& value) {
  const int kind = input.Byte() % 5;
  const auto whole = static_cast<std::int8_t>(input.Byte());
  const auto fraction = static_cast<std::int8_t>(input.Byte());
  const double small = whole + fraction / 128.0;
  switch (kind) {
    case 0:
      value = input.Double();
      return true;
    case 1:
      value = std::ldexp(small, -(input.Byte() % 40));
      return true;
    case 2:
      value = std::ldexp(small, -1080 + input.Byte() % 120);
      return true;
    case 3:
      value = std::ldexp(small, 50 + input.Byte() % 40 + (input.Byte() % 8 == 0 ? 900 : 0));
      return true;
    default:
      return Typed(input, value);
  }
}

struct TOutcome {
  std::vector<double> sums;
  double result = 0.0;
  std::string error;  // the exception's type, empty for a result
};

TOutcome Integrate(TIntegrand f, double lower, double upper, double accuracy,
                   TPassThreads threads) {
  Budget budget;
  TOutcome outcome;
  try {
    outcome.result = RectangleIntegral(f, lower, upper, accuracy, &budget, threads);
    FUZZ_CHECK(std::isfinite(outcome.result), "[%a, %a] to %a returned %a", lower, upper, accuracy,
               outcome.result);
  } catch (const EInvalidOp& e) {
    outcome.error = typeid(e).name();
  } catch (const EZeroDivide& e) {
    outcome.error = typeid(e).name();
  } catch (const EOverflow& e) {
    outcome.error = typeid(e).name();
  } catch (const EInvalidAccuracy& e) {
    outcome.error = typeid(e).name();
  } catch (const EAccuracyUnreachable& e) {
    outcome.error = typeid(e).name();
  } catch (const EAbort& e) {
    outcome.error = typeid(e).name();
  } catch (const std::exception& e) {
    FUZZ_CHECK(false, "[%a, %a] to %a raised %s", lower, upper, accuracy, e.what());
  }
  FUZZ_CHECK(budget.sums.size() <= kMaxPasses, "[%a, %a] to %a ran %zu passes", lower, upper,
             accuracy, budget.sums.size());
  outcome.sums = budget.sums;
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::uint8_t choice = input.Byte();
  const TIntegrand f = Integrands[choice % Integrands.size()];
  double lower, upper, accuracy;
  if (!Number(input, lower) || !Number(input, accuracy)) return 0;
  // The upper limit on its own, or a few units of the lower limit's last place away: steps
  // that are subnormal or round from the first pass on.
  if (choice & 0x10) {
    const double unit = std::nextafter(std::fabs(lower), INFINITY) - std::fabs(lower);
    upper = lower + unit * static_cast<std::int8_t>(input.Byte());
  } else if (!Number(input, upper)) {
    return 0;
  }
  if (choice & 0x20) std::swap(lower, upper);
  const TOutcome one = Integrate(f, lower, upper, accuracy, TPassThreads::Single);
  if (choice & 0x40) {  // the helper thread's way, where the window runs long passes
    const TOutcome two = Integrate(f, lower, upper, accuracy, TPassThreads::Two);
    if (one.error != typeid(EAbort).name() && two.error != typeid(EAbort).name()) {
      FUZZ_CHECK(one.error == two.error && one.sums == two.sums &&
                     (!one.error.empty() || one.result == two.result),
                 "[%a, %a] to %a: one thread and two differ", lower, upper, accuracy);
    }
  }
  return 0;
}
