#pragma once

// A block of a pass summed as its values are made, bit for bit as the loop adds them, over a
// value generator: at once for the whole block where that is sure, else for each group of
// kSumGroup, from cheap values or from refined ones, else in the loop's own order, the values
// decided as the chain of additions goes. Inline, in integration::detail, for the generators'
// per-instruction-set variants to compile as their own (TrigRotations.cpp). Why the lanes give
// the loop's bits: BlockSums.cpp.
//
// A generator `values` offers, for the block's values y_0, y_1, ... (|y_i| <= 1 + 2^-49):
//   Weight()                   h: each term is fl(y_i·h)
//   kCheapSlack                a cheap value times |h/u| lies within kCheapSlack·|h/u| units
//                              of the loop's fl(y_i·h)/u
//   Cheap(start, scale)        lane(i): y_(start+i)·scale, cheaply, for scale = h/u
//   RefinedSlack(size)         a refined value's slack, in units, for terms of |h/u| = size
//   Refined(start, y)          y[i] = y_(start+i) refined, for a whole group (the generator holds
//                              a group past its block's end; those lanes are never summed)
//   Decided(i)                 y_i where it is decided on its own, NaN elsewhere
//   Fill(start, n, y, factor)  y[k] = y_(start+k)·factor where y[k] is NaN, decided the slow way

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "integration/BlockSumLanes.h"

namespace integration::detail {

// The lanes summed at once in a group: each group pays for its binade and bounds once, and a
// group in doubt goes another way whole. A generator reaches a group past its block's end.
constexpr int kSumGroup = 64;

// The most slack worth a try: for a block of 512, in doubt about one time in ten; for a group of
// 64, about two times in three (the values are cheap, and the group's sum costs less than its
// lanes' decisions would).
constexpr double kBlockSlack = 0x1p-13;
constexpr double kGroupSlack = 0x1p-7;
// The most refined slack worth a try: at most about one lane in 128 decided on its own. Past it,
// the loop's own order (ChainSum) costs less than the lanes in doubt.
constexpr double kRefinedMostSlack = 0x1p-8;

// The cheap values' slack for terms of size |h| against s's last place; infinite where s has no
// binade the lanes can take.
template <class Values>
inline double CheapSlack(double s, double h) {
  TSumBinade binade;
  return SumBinade(s, binade)
             ? std::fabs(h * binade.inverse) * Values::kCheapSlack + kSubnormalSlack
             : std::numeric_limits<double>::infinity();
}

// The refined values' slack against s's last place, infinite where there is none.
template <class Values>
inline double RefinedSlackAt(const Values& values, double s, double h) {
  TSumBinade binade;
  return SumBinade(s, binade) ? values.RefinedSlack(std::fabs(h * binade.inverse))
                              : std::numeric_limits<double>::infinity();
}

// The run of values from start, count of them, added to s at once where every rounding is sure
// without the values decided: true; false, and s unchanged, where a lane is in doubt, or the
// terms are so large against s's unit that the slack would pass largestSlack.
template <class Values>
[[gnu::always_inline]] inline bool CheapRunSum(const Values& values, int start, int count,
                                               double& s, double largestSlack) {
  TSumBinade binade;
  if (!SumBinade(s, binade)) return false;
  const double scale = values.Weight() * binade.inverse;  // h/u, exact where normal
  const double size = std::fabs(scale);
  // |value| <= 1 + 2^-49, so that |v| < 2^51 by far.
  if (!(size * Values::kCheapSlack <= largestSlack) ||
      !(size >= std::numeric_limits<double>::min()))
    return false;
  const double slack = size * Values::kCheapSlack + kSubnormalSlack;
  const auto lane = values.Cheap(start, scale);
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

// The same from refined values, for a group whose terms are too large against s's unit for the
// cheap ones: a lane left in doubt has its value decided on its own and its k taken from it; a
// tie itself sends the group the loop's way, as does a group that might leave the binade.
template <class Values>
[[gnu::always_inline]] inline bool RefinedRunSum(const Values& values, int start, int count,
                                                 double& s) {
  TSumBinade binade;
  if (!SumBinade(s, binade)) return false;
  const double h = values.Weight();
  const double scale = h * binade.inverse;  // h/u, exact where normal
  const double size = std::fabs(scale);
  const double slack = values.RefinedSlack(size);
  if (!(slack <= kRefinedMostSlack) || !(size >= std::numeric_limits<double>::min())) return false;
  // The values unscaled: they do not wait for s (only the branch above does, and it is
  // predicted), so that a group's are made while the one before is still being added. Scaled
  // by h/u, a power of two, they are the values the scaled factors would give, exactly where
  // normal (below, within kSubnormalSlack).
  alignas(64) double y[kSumGroup];
  values.Refined(start, y);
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
        double value = values.Decided(start + i);
        if (std::isnan(value)) values.Fill(start + i, 1, &value, 1.0);
        const double t = (value * h) * binade.inverse;  // the loop's term, in units
        if (TieOrOutOfRange(t)) return false;           // a tie: the parity decides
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

template <class Values>
[[gnu::always_inline]] inline double ChainSum(const Values& values, int start, int n, double s) {
  alignas(64) double t[kChainGroup], ahead[kChainGroup];
  const double h = values.Weight();
  const int end = start + n;
  const auto make = [&](double* terms, int from) __attribute__((always_inline)) {
    for (int k = 0; k < kChainGroup; ++k) terms[k] = values.Decided(from + k) * h;
  };
  // A few terms added in order; where the chain turns NaN, again once they are decided.
  const auto add = [&](double* terms, int from) __attribute__((always_inline)) {
    double next = s;
    for (int k = 0; k < kChainGroup; ++k) next = next + terms[k];
    if (std::isnan(next)) {
      values.Fill(from, kChainGroup, terms, h);
      next = s;
      for (int k = 0; k < kChainGroup; ++k) next = next + terms[k];
    }
    s = next;
  };
  // The next few made before these are summed (the generator reaches a group past a block's
  // end), so that they are ready when the chain comes to them. The two buffers take turns,
  // neither copied into the other.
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
    values.Fill(start, m, t, h);
    for (int k = 0; k < m; ++k) s = s + t[k];
  }
  return s;
}

// s + y_0·h + y_1·h + ... in order, each operation rounded, for count values: at once where it
// can be sure of the loop's roundings without the values decided, for the block, else for each
// group, cheaply or refined; else in the loop's own order, the values decided as the chain of
// additions goes (ChainSum). Deciding a value costs more than the addition it feeds, so that the
// chain, overlapped with the deciding, costs less than a group's values decided first and then
// summed at once.
template <class Values>
[[gnu::always_inline]] inline double SumAsMade(const Values& values, int count, double s) {
  const double h = values.Weight();
  if (CheapRunSum(values, 0, count, s, kBlockSlack)) return s;
  const bool groups = CheapSlack<Values>(s, h) <= kGroupSlack;
  const bool refined = RefinedSlackAt(values, s, h) <= kRefinedMostSlack;
  if (!groups && !refined) return ChainSum(values, 0, count, s);
  for (int start = 0; start < count; start += kSumGroup) {
    const int n = std::min(kSumGroup, count - start);
    if (groups && CheapRunSum(values, start, n, s, kGroupSlack)) continue;
    if (refined && RefinedRunSum(values, start, n, s)) continue;
    s = ChainSum(values, start, n, s);
  }
  return s;
}

}  // namespace integration::detail
