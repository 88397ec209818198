#pragma once

// Passes whose abscissas keep to their step: each value a rotation of its block's first one,
// made and summed at once (FastTrig.h). Inline, for the per-instruction-set variants of
// TrigRotations.cpp alone; the table and its errors are TrigSteps.h's.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "integration/BlockSumAsMade.h"
#include "integration/BlockSumLanes.h"
#include "integration/BlockSums.h"
#include "integration/TrigReduction.h"
#include "integration/TrigSteps.h"

namespace integration::detail {

// A·c_i + B·s_i where the decision allows, else NaN.
template <bool kFma>
[[gnu::always_inline]] inline double RotatedLane(const TTrigSteps& steps, int i, TDoubleDouble a,
                                                 TDoubleDouble b) {
  double p, pErr, q, qErr, r, pPart, qPart;
  TwoProduct<kFma>(a.h, steps.ch[i], p, pErr);
  TwoProduct<kFma>(b.h, steps.sh[i], q, qErr);
  // r's error as its two exact parts, each added as soon as it is made rather than summed
  // first; the small terms as a tree. The lane's latency is what bounds the passes whose terms
  // go in the loop's order: the processor holds only so many lanes in wait.
  TwoSumParts(p, q, r, pPart, qPart);
  const double small = (pErr + qErr) + (MulAdd<kFma>(a.h, steps.cl[i], a.l * steps.ch[i]) +
                                        MulAdd<kFma>(b.h, steps.sl[i], b.l * steps.sh[i]));
  const double rl = pPart + (qPart + small);
  const double bound = MulAdd<kFma>(std::fabs(r), kRotatedPerValue, kRotatedAbsolute);
  return CommonRounding(r, rl, true, bound);
}

// One block of a pass that keeps to its step, as its sums take it: the table, the block's
// first abscissa x0 and its factors A, B (z turned for the sine), and what a value decided on
// its own takes.
struct TRotatedBlock {
  const TTrigSteps& steps;
  double x0;
  TDoubleDouble a, b;
  TRetry retry;
};

// The values left undecided among y[0..n), the lanes from start, each times `factor`: the origin
// is moved to those out of its reach (a block of 512 steps of 1024 spans eight), so that they
// take the second try rather than the exact path, which costs about four reductions.
template <bool kFma>
[[gnu::always_inline]] inline void FillRotated(const TRotatedBlock& block, int start, int n,
                                               double* y, double factor) {
  for (int k = 0; k < n; ++k) {
    if (!std::isnan(y[k])) continue;
    const double x = block.x0 + block.steps.arg[start + k];
    if (Reducible(x)) KeepOriginInReach(block.retry.origin, x);
    y[k] = RetriedValue<kFma>(x, block.retry) * factor;
  }
}

// A rotated block's values as the sums take them (BlockSumAsMade.h): cheap, refined, decided.
template <bool kFma>
struct TRotatedValues {
  const TRotatedBlock& block;

  double Weight() const { return block.steps.weight; }

  // The cheap values, each made as A·c + B·s in double. The products' low parts left out
  // (four, below 2^-53 each, as |A|, |B|, |c|, |s| <= 1), three roundings below 2^-53 each, and
  // the rotation's own 2^-80.8: within 7.01·2^-53 of cos or sin x; the loop's y, rounded, within
  // 8.01·2^-53 of it. fl(y·h) and the lane's fl(value·h/u)·u: each product's rounding below
  // 2^-53·|h|, so the two within 10.01·2^-53·|h| < 2^-49·|h|, that is 2^-49·|h/u| units, with
  // 2^-52 units for products below the normal range (BlockSums.cpp).
  static constexpr double kCheapSlack = 0x1p-49;

  // The factors scaled first, by a power of two: the same values, one product fewer a lane.
  [[gnu::always_inline]] auto Cheap(int start, double scale) const {
    const double* ch = block.steps.ch + start;
    const double* sh = block.steps.sh + start;
    const double scaledA = block.a.h * scale, scaledB = block.b.h * scale;
    return [=](int i) __attribute__((always_inline)) {
      return MulAdd<kFma>(scaledA, ch[i], scaledB * sh[i]);
    };
  }

  // The refined values, made with the factors' and the table's low parts too,
  // A·c + (B·s + (A·cl + B·sl + a.l·c + b.l·s)), for the groups whose terms are too large
  // against the sum's unit for the cheap ones (cos and sin near 10^12 with steps of 2^-10, near
  // 10^18 with steps of 1024). Errors, in units of 2^-53:
  //  - The rotation exact, (a.h + a.l)(c + cl) + (b.h + b.l)(s + sl), within 2^-80.8 of cos or
  //    sin x (above). Left out, a.l·cl + b.l·sl: below 2^-105. The low sum's four roundings,
  //    its terms below 2^-53 each: below 2^-102. The two outer roundings, of values below 2:
  //    2^-53 each. So the value lies within 2.001 of cos or sin x, and the loop's y, correctly
  //    rounded, within 2.501.
  //  - fl(y·h) within 2^-53·|h| of y·h, where h is not a power of two; exact where it is.
  //  - All of it scaled by h/u first, a power of two: the same roundings, as for the cheap
  //    values (with 2^-52 units below the normal range).
  // So within 3 (h a power of two) or 4 units of 2^-53·|h/u| of the loop's v = fl(y·h)/u, a
  // quarter or less of the cheap values' slack.
  static constexpr double kRefinedSlack = 0x1.8p-52;
  static constexpr double kRefinedRoundedSlack = 0x1p-51;

  // The refined slack for terms of size |h/u| units.
  double RefinedSlack(double size) const {
    const double h = Weight();
    const bool powerOfTwo =
        (std::bit_cast<std::uint64_t>(h) & ((std::uint64_t{1} << 52) - 1)) == 0;
    return size * (powerOfTwo ? kRefinedSlack : kRefinedRoundedSlack) + kSubnormalSlack;
  }

  // A whole group's, past the block's end where it ends sooner (the table holds a group past
  // it), in a loop the compiler does not unroll whole: unrolled, it keeps the table's parts on
  // the stack.
  [[gnu::always_inline]] void Refined(int start, double* y) const {
    const TTrigSteps& steps = block.steps;
    const TDoubleDouble a = block.a, b = block.b;
    const double *ch = steps.ch + start, *cl = steps.cl + start, *sh = steps.sh + start,
                 *sl = steps.sl + start;
#pragma GCC unroll 4
    for (int i = 0; i < kSumGroup; ++i) {
      const double low = MulAdd<kFma>(
          a.h, cl[i], MulAdd<kFma>(b.h, sl[i], MulAdd<kFma>(a.l, ch[i], b.l * sh[i])));
      y[i] = MulAdd<kFma>(a.h, ch[i], MulAdd<kFma>(b.h, sh[i], low));
    }
  }

  [[gnu::always_inline]] double Decided(int i) const {
    return RotatedLane<kFma>(block.steps, i, block.a, block.b);
  }

  [[gnu::always_inline]] void Fill(int start, int n, double* y, double factor) const {
    FillRotated<kFma>(block, start, n, y, factor);
  }
};

// s + y_0·h + y_1·h + ... in order, each operation rounded, for the abscissas x0 + i·h.
template <bool kFma>
[[gnu::always_inline]] inline double RotatedSum(const TRotatedBlock& block, int count, double s) {
  return SumAsMade(TRotatedValues<kFma>{block}, count, s);
}

// The values alone, NaN where undecided (for the tests).
template <bool kFma>
[[gnu::always_inline]] inline void RotatedValues(const TTrigSteps& steps, int count,
                                                 TDoubleDouble a, TDoubleDouble b, double* y) {
  for (int i = 0; i < count; ++i) y[i] = RotatedLane<kFma>(steps, i, a, b);
}

// cos(x0 + α) = cos x0·cos α − sin x0·sin α, sin(x0 + α) = sin x0·cos α + cos x0·sin α.
inline std::pair<TDoubleDouble, TDoubleDouble> RotationFactors(const TCosSin& z, bool sine) {
  if (sine) return {z.s, z.c};
  return {z.c, {-z.s.h, -z.s.l}};
}

// z at x0 and its error: carried over from the block before, or evaluated afresh.
template <bool kFma>
[[gnu::always_inline]] inline TCosSin AnchorAt(const TTrigAnchor& anchor, double x0,
                                               TTrigOrigin& origin, double& err) {
  if (anchor.err != 0.0 && anchor.x == x0) {
    err = anchor.err;
    return {{anchor.ch, anchor.cl}, {anchor.sh, anchor.sl}};
  }
  err = kDirectError;
  return CosSinOf<kFma>(x0, origin);
}

// The next block's anchor, while its error stays small.
template <bool kFma>
[[gnu::always_inline]] inline TTrigAnchor AnchorAfterBlock(const TTrigSteps& steps,
                                                           const TCosSin& z, double x0, double err,
                                                           int count) {
  const TCosSin next =
      Rotated<kFma>(z, {{steps.ch[count], steps.cl[count]}, {steps.sh[count], steps.sl[count]}});
  // w_n evaluated directly where n is a multiple of 16, else a product of two; 2^-97 the
  // double-double product's own rounding.
  err += (count % 16 == 0 ? kDirectError : kStepsError) + 0x1p-97;
  return {x0 + steps.arg[count],          next.c.h, next.c.l, next.s.h, next.s.l,
          err <= kAnchorDrift ? err : 0.0};
}

// One block of count abscissas from x that keeps to the step (StepsExactFrom): values(A, B) with
// the block's factors, then the next block's anchor; x moves past the block.
template <bool kFma, class Values>
[[gnu::always_inline]] inline void RotateBlock(const TTrigSteps& steps, bool sine,
                                               TTrigCarry& carry, double& x, int count,
                                               Values values) {
  double err;
  const TCosSin z = AnchorAt<kFma>(carry.anchor, x, carry.origin, err);
  const auto [a, b] = RotationFactors(z, sine);
  values(a, b);
  carry.anchor = AnchorAfterBlock<kFma>(steps, z, x, err, count);
  x = carry.anchor.x;  // x + count·step, exact
}

}  // namespace integration::detail
