// Any integrand, limits and accuracy either give a finite value or one of the integrator's
// documented errors. A step budget keeps every run short: past it the observer asks to stop.
#include <cmath>
#include <exception>

#include "FuzzCheck.h"
#include "integration/RectangleIntegral.h"

namespace {

constexpr std::int64_t kTermBudget = std::int64_t{1} << 18;

class Budget : public TPassObserver {
 public:
  void PassDone(int /*pass*/, double /*sum*/, std::int64_t terms) override { spent_ += terms; }
  bool StopRequested(int /*pass*/, std::int64_t termsDone) override {
    return spent_ + termsDone > kTermBudget;
  }

 private:
  std::int64_t spent_ = 0;
};

// A flag byte chooses raw bits (any double, NaN and infinities included) or a small number
// with a short fraction, so that both ordinary and extreme inputs are explored.
double Number(FuzzInput& input) {
  if (input.Byte() & 1) return input.Double();
  const auto whole = static_cast<std::int8_t>(input.Byte());
  const auto fraction = static_cast<std::int8_t>(input.Byte());
  const int scale = input.Byte() % 40;
  return (whole + fraction / 128.0) * std::pow(2.0, -scale);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const TIntegrand f = Integrands[input.Byte() % Integrands.size()];
  const double lower = Number(input);
  const double upper = Number(input);
  const double accuracy = Number(input);
  Budget budget;
  try {
    const double result = RectangleIntegral(f, lower, upper, accuracy, &budget);
    FUZZ_CHECK(std::isfinite(result), "[%a, %a] to %a returned %a", lower, upper, accuracy, result);
  } catch (const EInvalidOp&) {
  } catch (const EZeroDivide&) {
  } catch (const EOverflow&) {
  } catch (const EInvalidAccuracy&) {
  } catch (const EAccuracyUnreachable&) {
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    FUZZ_CHECK(false, "[%a, %a] to %a raised %s", lower, upper, accuracy, e.what());
  }
  return 0;
}
