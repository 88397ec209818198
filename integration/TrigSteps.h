#pragma once

// Passes whose abscissas keep to their step: the table of rotations a pass builds, and the
// test whether a block keeps to it (FastTrig.h). Inline, after TrigReduction.h (the map is
// there); the sums over the table are TrigRotations.h's.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

#include "integration/BlockSumAsMade.h"
#include "integration/BlockSumLanes.h"
#include "integration/TrigReduction.h"

namespace integration::detail {

// Passes whose abscissas keep to their step: x0 + i·step exactly, for the block's first x0
// and i < kBlockSize. Then cos(x0 + i·step) + i·sin(x0 + i·step) = z·w_i with z = cos x0 + i·sin x0
// (the anchor) and w_i = cos(i·step) + i·sin(i·step) from a table built once per pass, all as
// double-doubles, and each value is the real or the imaginary part of a product: a few
// operations, no reduction, no table row to find. Errors as complex numbers:
//  - The second try's evaluation above is within 2^-87 for cos x and for sin x, |x| < 2^63:
//    a directly evaluated z or w within 2^-86.
//  - w_(16a+b) = w_16a·w_b: 2·2^-86 and the double-double products' 2^-99, below 2^-84.
//  - The next block's anchor is z·w_n: its error grows by at most 2^-84 + 2^-97 a block, 2^-86
//    + 2^-97 where n is a multiple of 16 (w_n direct); past 2^-81 the anchor is evaluated
//    afresh.
//  - A value A·c + B·s (c + i·s = w_i; A, B the anchor's parts): the products' leading parts and
//    their sum exact (two-products, two-sum), the rest, eight terms below 2^-52 each (the
//    two-sum's error as its two parts), summed with at most eleven roundings below 2^-102 each;
//    the parts left out (lo·lo) below 2^-105: 2^-98 in all. With the anchor's and the table's:
//    below 2^-80.8 absolute.
//  - The test as above with E = 2^-64 |r| (1 + 2^-20) + 2^-80: the rounding to 64 bits moves
//    the value by at most 2^-64 of it, and |rl| <= 2^-49 keeps the roundings of rl ± E and of E
//    itself far inside the room left. A value below about 2^-16 (next to a zero of the
//    result, or sin x for a tiny x) is left to the second try and the exact path.
// A pass sums its values kSumGroup at a time as they are made (BlockSumAsMade.h): each group pays
// for its binade and bounds once, and a group in doubt goes another way whole. The table holds a
// group past a block's end, where the last group reads.
constexpr int kTable = kBlockSize + kSumGroup;
// The errors as the list above states them: w direct, w a product, the anchor's limit; E per
// value and absolute.
constexpr double kDirectError = 0x1p-86;
constexpr double kStepsError = 0x1p-84;
constexpr double kAnchorDrift = 0x1p-81;
constexpr double kRotatedPerValue = 0x1.00001p-64;
constexpr double kRotatedAbsolute = 0x1p-80;

struct TCosSin {
  TDoubleDouble c, s;
};

// z·w as complex double-doubles.
template <bool kFma>
[[gnu::always_inline]] inline TCosSin Rotated(const TCosSin& z, const TCosSin& w) {
  const TDoubleDouble cc = Product<kFma>(z.c, w.c), ss = Product<kFma>(z.s, w.s);
  const TDoubleDouble sc = Product<kFma>(z.s, w.c), cs = Product<kFma>(z.c, w.s);
  return {Sum(cc, {-ss.h, -ss.l}), Sum(sc, cs)};
}

// cos x and sin x as double-doubles, within 2^-87 each, for |x| < 2^63; from the origin (made
// anew where it does not reach) for large x.
template <bool kFma>
[[gnu::always_inline]] inline TCosSin CosSinOf(double x, TTrigOrigin& origin) {
  TReducedLane t;
  if (std::fabs(x) < kLarge) {
    t = Reduce<false>(x, kCosineRowShift, TTrigOrigin{});
  } else {
    KeepOriginInReach(origin, x);
    t = Reduce<true>(x, kCosineRowShift, origin);
  }
  TDoubleDouble cosT, sinT;
  AccurateCosSinT<kFma>(t.th, t.tl, cosT, sinT);
  const TRow row = ReadRow(t.j);  // A = cos(n·π/512), B = sin(n·π/512)
  return Rotated<kFma>({{row.aHi, row.aLo}, {row.bHi, row.bLo}}, {cosT, sinT});
}

}  // namespace integration::detail

// Declared in FastTrig.h, outside, for TTrigBlocks.
struct TTrigSteps {
  static constexpr int kSize = integration::detail::kTable;
  double step;
  double weight;  // the pass's own step h, each value's factor in the sum
  double unit;    // step's lowest bit: every abscissa of the pass a multiple of it
  // w_i for i <= kBlockSize, and i·step, exact; zeros after them, where a pass's last group of
  // values reads past its end.
  alignas(64) double arg[kSize], ch[kSize], cl[kSize], sh[kSize], sl[kSize];
};

namespace integration::detail {

// A step whose multiples up to kBlockSize are exact and whose rotations the table holds: at most
// 44 significant bits (i·step for i <= kBlockSize, 9 bits more, fits in 53), and below 2^52, so
// that a block's kBlockSize steps stay below 2^61.
// weight: the pass's own step h, which the step is, or rounds to in a binade of x.
inline std::shared_ptr<const TTrigSteps> StepsOf(double step, double weight) {
  if (!std::isfinite(step) || step == 0.0 || std::fabs(step) >= 0x1p52) return nullptr;
  const double unit = LowestBit(step);
  if (std::fabs(step) >= 0x1p44 * unit) return nullptr;
  auto steps = std::make_shared<TTrigSteps>();
  steps->step = step;
  steps->weight = weight;
  steps->unit = unit;
  // w_b and w_16a directly, the rest as their products.
  TCosSin low[16], high[kBlockSize / 16 + 1];
  TTrigOrigin origin;
  for (int b = 0; b < 16; ++b) low[b] = CosSinOf<false>(b * step, origin);
  for (int a = 1; a <= kBlockSize / 16; ++a) high[a] = CosSinOf<false>(16 * a * step, origin);
  for (int i = 0; i <= kBlockSize; ++i) {
    const int a = i / 16, b = i % 16;  // 16 + 32 evaluations rather than 513
    const TCosSin w = a == 0 ? low[b] : b == 0 ? high[a] : Rotated<false>(high[a], low[b]);
    steps->arg[i] = i * step;
    steps->ch[i] = w.c.h;
    steps->cl[i] = w.c.l;
    steps->sh[i] = w.s.h;
    steps->sl[i] = w.s.l;
  }
  return steps;
}

// Whether x0, x0 + step, ..., x0 + kBlockSize·step are exact and below kUnreduced: multiples of
// the step's lowest bit u below 2^53·u (every such multiple a double); below kUnreduced, within
// the origins' range, where the integrands are not yet 0 and the anchor of the block after is
// reduced as the values are.
inline bool StepsExactFrom(double step, double unit, double x0) {
  const double reach = std::fabs(x0) + kBlockSize * std::fabs(step);  // exact, or too large
  return std::isfinite(x0) && (x0 == 0.0 || LowestBit(x0) >= unit) && reach < 0x1p53 * unit &&
         reach < kUnreduced;
}

inline bool StepsExactFrom(const TTrigSteps& steps, double x0) {
  return StepsExactFrom(steps.step, steps.unit, x0);
}

}  // namespace integration::detail
