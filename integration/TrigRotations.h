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

// The sum of a run of values at once (BlockSums.h), where every rounding is sure without
// the values decided: each made as A·c + B·s in double, cheaply. The products' low parts left
// out (four, below 2^-53 each, as |A|, |B|, |c|, |s| <= 1), three roundings below 2^-53 each,
// and the rotation's own 2^-80.8: within 7.01·2^-53 of cos or sin x; the loop's y, rounded,
// within 8.01·2^-53 of it. fl(y·h) and the lane's fl(value·h/u)·u: each product's rounding below
// 2^-53·|h|, so the two within 10.01·2^-53·|h| < 2^-49·|h|, that is 2^-49·|h/u| units, with 2^-52
// units for products below the normal range (BlockSums.cpp). A lane further than that from
// a tie has the loop's k. false, and s unchanged, where a lane is in doubt, or h is so large
// against the sum's unit that many would be.
constexpr double kRotatedSlack = 0x1p-49;
// The most slack worth a try: for a block of 512, in doubt about one time in ten; for a group of
// 64, about two times in three (the values are cheap, and the group's sum costs less than its
// lanes' decisions would).
constexpr double kBlockSlack = 0x1p-13;
constexpr double kGroupSlack = 0x1p-7;

// The slack of a sum of terms of size |h| in units of s's last place.
inline double RotatedSlack(double s, double h) {
  TSumBinade binade;
  return SumBinade(s, binade) ? std::fabs(h * binade.inverse) * kRotatedSlack + kSubnormalSlack
                              : std::numeric_limits<double>::infinity();
}

template <bool kFma>
[[gnu::always_inline]] inline bool RotatedRunSum(const TRotatedBlock& block, int start, int count,
                                                 double& s, double largestSlack) {
  const TTrigSteps& steps = block.steps;
  const TDoubleDouble a = block.a, b = block.b;
  TSumBinade binade;
  if (!SumBinade(s, binade)) return false;
  const double scale = steps.weight * binade.inverse;  // h/u, exact where normal
  const double size = std::fabs(scale);
  // |value| <= 1 + 2^-49, so that |v| < 2^51 by far.
  if (!(size * kRotatedSlack <= largestSlack) || !(size >= std::numeric_limits<double>::min()))
    return false;
  const double* ch = steps.ch + start;
  const double* sh = steps.sh + start;
  const double slack = size * kRotatedSlack + kSubnormalSlack;
  // The factors scaled first, by a power of two: the same values, one product fewer a lane.
  const double scaledA = a.h * scale, scaledB = b.h * scale;
  const auto lane = [&](int i) __attribute__((always_inline)) {
    return MulAdd<kFma>(scaledA, ch[i], scaledB * sh[i]);
  };
  const TRoundedLanes lanes = RoundLanes<false>(count, slack, lane);
  if (lanes.doubtful) return false;
  // The sizes bounded by the largest first; counted only where that bound will not do, next to
  // the binade's ends.
  const auto sum = static_cast<std::int64_t>(lanes.sum);
  const auto largest = static_cast<std::int64_t>(size * (1.0 + 0x1p-48) + 1.0);
  return AddWithinBinade(s, binade, sum, largest * count, 0) ||
         AddWithinBinade(s, binade, sum,
                         static_cast<std::int64_t>(RoundLanes<true>(count, slack, lane).magnitude),
                         0);
}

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

// The same for a group whose terms are too large against the sum's unit for the cheap values
// (cos and sin near 10^12 with steps of 2^-10, near 10^18 with steps of 1024): each value made
// with the factors' and the table's low parts too, A·c + (B·s + (A·cl + B·sl + a.l·c + b.l·s)),
// and a lane left in doubt decided on its own. Errors, in units of 2^-53:
//  - The rotation exact, (a.h + a.l)(c + cl) + (b.h + b.l)(s + sl), within 2^-80.8 of cos or
//    sin x (above). Left out, a.l·cl + b.l·sl: below 2^-105. The low sum's four roundings,
//    its terms below 2^-53 each: below 2^-102. The two outer roundings, of values below 2:
//    2^-53 each. So the value lies within 2.001 of cos or sin x, and the loop's y, correctly
//    rounded, within 2.501.
//  - fl(y·h) within 2^-53·|h| of y·h, where h is not a power of two; exact where it is.
//  - All of it scaled by h/u first, a power of two: the same roundings, as for the cheap values
//    (with 2^-52 units below the normal range).
// So within 3 (h a power of two) or 4 units of 2^-53·|h/u| of the loop's v = fl(y·h)/u, a
// quarter or less of the cheap values' slack. A lane nearer a tie than that has its value
// decided as the loop's (RotatedLane, else the accurate or exact path) and its k taken from
// it; a tie itself sends the group the loop's way, as does a group that might leave the binade.
constexpr double kRefinedSlack = 0x1.8p-52;
constexpr double kRefinedRoundedSlack = 0x1p-51;
// The most slack worth a try: at most about one lane in 128 decided on its own. Past it, the
// loop's own order (ChainSum) costs less than the lanes in doubt.
constexpr double kRefinedMostSlack = 0x1p-8;

// The refined slack for terms of size |h/u| units.
inline double RefinedSlackOf(double size, double h) {
  const bool powerOfTwo = (std::bit_cast<std::uint64_t>(h) & ((std::uint64_t{1} << 52) - 1)) == 0;
  return size * (powerOfTwo ? kRefinedSlack : kRefinedRoundedSlack) + kSubnormalSlack;
}

// The same against s's unit, infinite where there is none.
inline double RefinedSlack(double s, double h) {
  TSumBinade binade;
  return SumBinade(s, binade) ? RefinedSlackOf(std::fabs(h * binade.inverse), h)
                              : std::numeric_limits<double>::infinity();
}

template <bool kFma>
[[gnu::always_inline]] inline bool RefinedRunSum(const TRotatedBlock& block, int start, int count,
                                                 double& s) {
  const TTrigSteps& steps = block.steps;
  const TDoubleDouble a = block.a, b = block.b;
  TSumBinade binade;
  if (!SumBinade(s, binade)) return false;
  const double scale = steps.weight * binade.inverse;  // h/u, exact where normal
  const double size = std::fabs(scale);
  const double slack = RefinedSlackOf(size, steps.weight);
  if (!(slack <= kRefinedMostSlack) || !(size >= std::numeric_limits<double>::min())) return false;
  // The values unscaled: they do not wait for s (only the branch above does, and it is
  // predicted), so that a group's are made while the one before is still being added. Scaled
  // by h/u, a power of two, they are the values the scaled factors would give, exactly where
  // normal (below, within kSubnormalSlack).
  const double *ch = steps.ch + start, *cl = steps.cl + start, *sh = steps.sh + start,
               *sl = steps.sl + start;
  // Made for a whole group, past count where the block ends sooner (the table holds a group
  // past a block's end; those lanes are never summed), in a loop the compiler does not unroll
  // whole: unrolled, it keeps the table's parts on the stack.
  alignas(64) double y[kSumGroup];
#pragma GCC unroll 4
  for (int i = 0; i < kSumGroup; ++i) {
    const double low =
        MulAdd<kFma>(a.h, cl[i], MulAdd<kFma>(b.h, sl[i], MulAdd<kFma>(a.l, ch[i], b.l * sh[i])));
    y[i] = MulAdd<kFma>(a.h, ch[i], MulAdd<kFma>(b.h, sh[i], low));
  }
  const auto v = [&](int i) __attribute__((always_inline)) {
    return y[i] * scale;
  };
  const TRoundedLanes lanes = RoundLanes<false>(count, slack, v);
  auto sum = static_cast<std::int64_t>(lanes.sum);
  if (lanes.doubtful) {
    // Each lane's doubt as a sign bit, at once; then the lanes in doubt, found four at a time.
    const double limit = 0.5 - slack;
    alignas(64) std::uint64_t sure[kSumGroup];
    for (int i = 0; i < kSumGroup; ++i)
      sure[i] =
          std::bit_cast<std::uint64_t>(std::fabs(((v(i) + kShifter) - kShifter) - v(i)) - limit);
    for (int four = 0; four < count; four += 4) {
      if ((sure[four] & sure[four + 1] & sure[four + 2] & sure[four + 3]) >> 63) continue;
      for (int i = four; i < std::min(four + 4, count); ++i) {  // none past count
        if (sure[i] >> 63) continue;
        double value = RotatedLane<kFma>(steps, start + i, a, b);
        if (std::isnan(value)) FillRotated<kFma>(block, start + i, 1, &value, 1.0);
        const double t = (value * steps.weight) * binade.inverse;  // the loop's term, in units
        if (TieOrOutOfRange(t)) return false;                      // a tie: the parity decides
        sum += Nearest(t) - Nearest(v(i));
      }
    }
  }
  const auto largest = static_cast<std::int64_t>(size * (1.0 + 0x1p-48) + 1.0);
  return AddWithinBinade(s, binade, sum, largest * count, 0);
}

// The values from start, n of them, decided and added in order: the loop's own chain of
// additions, for the groups that cannot be summed at once (near 10^18 with steps of 1024 the sum
// crosses a binade every few terms; near 10^12 with steps of 2^-10 it passes close to zero).
// The terms are made a few at a time, so that the chain, one addition a term, overlaps the
// making of the next few within the processor's window. A value left undecided is NaN, and so
// is the chain after it: the few terms are then summed again once it is decided.
constexpr int kChainGroup = 8;

template <bool kFma>
[[gnu::always_inline]] inline double ChainSum(const TRotatedBlock& block, int start, int n,
                                              double s) {
  const TTrigSteps& steps = block.steps;
  const TDoubleDouble a = block.a, b = block.b;
  alignas(64) double t[kChainGroup], ahead[kChainGroup];
  const double h = steps.weight;
  const int end = start + n;
  const auto make = [&](double* terms, int from) __attribute__((always_inline)) {
    for (int k = 0; k < kChainGroup; ++k) terms[k] = RotatedLane<kFma>(steps, from + k, a, b) * h;
  };
  // A few terms added in order; where the chain turns NaN, again once they are decided.
  const auto add = [&](double* terms, int from) __attribute__((always_inline)) {
    double next = s;
    for (int k = 0; k < kChainGroup; ++k) next = next + terms[k];
    if (std::isnan(next)) {
      FillRotated<kFma>(block, from, kChainGroup, terms, h);
      next = s;
      for (int k = 0; k < kChainGroup; ++k) next = next + terms[k];
    }
    s = next;
  };
  // The next few made before these are summed (the table holds a group past a block's end), so
  // that they are ready when the chain comes to them. The two buffers take turns, neither
  // copied into the other.
  make(t, start);
  for (; start + 2 * kChainGroup <= end; start += 2 * kChainGroup) {
    make(ahead, start + kChainGroup);
    add(t, start);
    make(t, start + 2 * kChainGroup);
    add(ahead, start + kChainGroup);
  }
  if (start + kChainGroup <= end) {
    make(ahead, start + kChainGroup);
    add(t, start);
    std::copy_n(ahead, kChainGroup, t);
    start += kChainGroup;
  }
  if (start < end) {
    const int m = end - start;
    FillRotated<kFma>(block, start, m, t, h);
    for (int k = 0; k < m; ++k) s = s + t[k];
  }
  return s;
}

// s + y_0·h + y_1·h + ... in order, each operation rounded, for the abscissas x0 + i·h: at once
// where it can be sure of the loop's roundings without the values decided (above), for the
// block, else for each group, cheaply or refined; else in the loop's own order, the values
// decided as the chain of additions goes (ChainSum). Deciding a value costs more than the
// addition it feeds, so that the chain, overlapped with the deciding, costs less than a group's
// values decided first and then summed at once.
template <bool kFma>
[[gnu::always_inline]] inline double RotatedSum(const TRotatedBlock& block, int count, double s) {
  const double h = block.steps.weight;
  if (RotatedRunSum<kFma>(block, 0, count, s, kBlockSlack)) return s;
  const bool groups = RotatedSlack(s, h) <= kGroupSlack;
  const bool refined = RefinedSlack(s, h) <= kRefinedMostSlack;
  if (!groups && !refined) return ChainSum<kFma>(block, 0, count, s);
  for (int start = 0; start < count; start += kSumGroup) {
    const int n = std::min(kSumGroup, count - start);
    if (groups && RotatedRunSum<kFma>(block, start, n, s, kGroupSlack)) continue;
    if (refined && RefinedRunSum<kFma>(block, start, n, s)) continue;
    s = ChainSum<kFma>(block, start, n, s);
  }
  return s;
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
