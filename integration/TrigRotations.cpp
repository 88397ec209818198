#include <cstdint>

#include "integration/ExactTrig.h"
#include "integration/TrigRotations.h"
#include "integration/TrigVariants.h"

using namespace integration::detail;

// The rotations' per-instruction-set variants (TrigVariants.h): the values of a block that keeps
// to its step, and the same summed as they are made.

namespace {

// A block that keeps to the step, its values summed as they are made: the anchor's rotations
// too in the variant's arithmetic (with FMA, a double-double product is two operations).
template <bool kFma>
[[gnu::always_inline]] inline double SumRotated(const TTrigSteps& steps, bool sine,
                                                TTrigCarry& carry, double& x, int count, double s) {
  const double x0 = x;
  const TRetry retry{sine ? kSineRowShift : kCosineRowShift, sine ? ExactSine : ExactCosine,
                     carry.origin};
  RotateBlock<kFma>(
      steps, sine, carry, x,
      count, [&](TDoubleDouble a, TDoubleDouble b) __attribute__((always_inline)) {
        s = RotatedSum<kFma>({steps, x0, a, b, retry}, count, s);
      });
  return s;
}

// One version per vector width, as FastTrig.cpp's.
#if defined(__x86_64__)
[[gnu::target("avx512f,fma")]] void ValuesAvx512(const TTrigSteps& steps, int count,
                                                 TDoubleDouble a, TDoubleDouble b, double* y) {
  RotatedValues<true>(steps, count, a, b, y);
}

[[gnu::target("avx512f,fma")]] double BlockAvx512(const TTrigSteps& steps, bool sine,
                                                  TTrigCarry& carry, double& x, int count,
                                                  double s) {
  return SumRotated<true>(steps, sine, carry, x, count, s);
}

[[gnu::target("avx2,fma")]] double BlockAvx2(const TTrigSteps& steps, bool sine, TTrigCarry& carry,
                                             double& x, int count, double s) {
  return SumRotated<true>(steps, sine, carry, x, count, s);
}

[[gnu::target("avx2,fma")]] void ValuesAvx2(const TTrigSteps& steps, int count, TDoubleDouble a,
                                            TDoubleDouble b, double* y) {
  RotatedValues<true>(steps, count, a, b, y);
}
#endif

void ValuesBaseline(const TTrigSteps& steps, int count, TDoubleDouble a, TDoubleDouble b,
                    double* y) {
  RotatedValues<false>(steps, count, a, b, y);
}

double BlockBaseline(const TTrigSteps& steps, bool sine, TTrigCarry& carry, double& x, int count,
                     double s) {
  return SumRotated<false>(steps, sine, carry, x, count, s);
}

}  // namespace

TTrigRotationVariant integration::detail::RotationVariant(TInstructionSet set) {
  switch (set) {
#if defined(__x86_64__)
    case TInstructionSet::Avx512:
      return {ValuesAvx512, BlockAvx512};
    case TInstructionSet::Avx2:
      return {ValuesAvx2, BlockAvx2};
#endif
    default:
      return {ValuesBaseline, BlockBaseline};
  }
}
