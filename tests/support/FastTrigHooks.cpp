/*
 * Lets tests run the fast sine and cosine without the fallback that would hide undecided values.
 * The block hooks use either the fastest variant or one looked up by name, and a flag or the
 * function chosen picks sine or cosine through the row shift. Two further hooks expose the
 * double-double value before rounding and the rotation path, which carries its anchor from block
 * to block.
 */
#include "support/FastTrigTesting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "integration/TrigReduction.h"
#include "integration/TrigRotations.h"
#include "integration/TrigVariants.h"

// The hooks of FastTrigTesting.h, over the fast path's own pieces and its variants' table.

using namespace integration::detail;

namespace {

// The variant of that name, or null.
const TTrigVariant* Named(const std::string& name) {
  for (const TTrigVariant& v : TrigVariants())
    if (name == v.name) return &v;
  return nullptr;
}

}  // namespace

void CosineBlockFastOnly(const double* x, double* y, int count) {
  TTrigOrigin origin;
  FastestTrigVariant().block(x, y, count, kCosineRowShift, origin);
}

void SineBlockFastOnly(const double* x, double* y, int count) {
  TTrigOrigin origin;
  FastestTrigVariant().block(x, y, count, kSineRowShift, origin);
}

// A nonzero origin selects the reduced form, and Evaluate and FastRounding must be instantiated
// with the same choice.
bool FastTrigDoubleDouble(double x, bool sine, double& hi, double& lo) {
  const std::uint64_t shift = sine ? kSineRowShift : kCosineRowShift;
  const TTrigOrigin origin = OriginOf(x);
  const bool reduced = origin.at != 0.0;
  const TFastValue v =
      reduced ? Evaluate<false, true>(x, shift, origin) : Evaluate<false, false>(x, shift, origin);
  FastTwoSum(v.r, v.rl, hi, lo);
  // r = 0: the rounding always agrees, so only the range and the zeros decide.
  const TFastValue at{0.0, 0.0, v.th, v.j, v.n};
  return !std::isnan(reduced ? FastRounding<true>(x, origin, at)
                             : FastRounding<false>(x, origin, at));
}

std::vector<std::string> FastTrigVariants() {
  std::vector<std::string> names;
  for (const TTrigVariant& v : TrigVariants())
    if (Supports(v.set)) names.emplace_back(v.name);
  return names;
}

// An unknown name leaves y untouched. Processor support is not checked here, so take names from
// FastTrigVariants.
void FastTrigBlockWith(const std::string& variant, bool sine, const double* x, double* y,
                       int count) {
  if (const TTrigVariant* v = Named(variant)) {
    TTrigOrigin origin;
    v->block(x, y, count, sine ? kSineRowShift : kCosineRowShift, origin);
  }
}

void FastTrigRotatedWith(const std::string& variant, bool sine, double step, double x0, double* y,
                         int count) {
  // Filled first, so that an unknown variant, missing steps or an early end of the loop leaves
  // NaN, which reads as undecided.
  std::fill(y, y + count, std::numeric_limits<double>::quiet_NaN());
  const std::shared_ptr<const TTrigSteps> steps = StepsOf(step, step);
  const TTrigVariant* v = Named(variant);
  if (!steps || v == nullptr) return;
  // Block by block as a pass goes, the anchor carried over.
  TTrigCarry carry;
  for (int start = 0, n; start < count && StepsExactFrom(*steps, x0); start += n) {
    // The last block may be shorter than kBlockSize.
    n = std::min(count - start, kBlockSize);
    RotateBlock<false>(*steps, sine, carry, x0, n, [&](TDoubleDouble a, TDoubleDouble b) {
      v->rotations.values(*steps, n, a, b, y + start);
    });
  }
}
