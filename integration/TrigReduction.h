#pragma once

// Map of the fast cosine and sine (FastTrig.h), in the order each piece builds on the last:
//  - DoubleDouble.h: exact sums and products of doubles, double-double arithmetic.
//  - TrigReduction.h (this file): the constants and their reasons, the reduction of x by
//    multiples of π/512, the table rows, the double-double value of one lane, the decision
//    whether it rounds like the exact value, the origins of large abscissas, and the second,
//    more precise try for the values the decision leaves open.
//  - TrigSteps.h: passes whose abscissas keep to their step: the table of rotations, its errors,
//    and whether a block keeps to it.
//  - TrigRotations.h: each value of such a block a rotation of its first one, and the sums over
//    them; TrigRotations.cpp, their per-instruction-set variants.
//  - FastTrig.cpp: lanes and runs of one table row, blocks split into pieces, the
//    per-instruction-set variants (TrigVariants.h), the public functions.
// The headers are inline pieces, in integration::detail, that only FastTrig.cpp and
// TrigRotations.cpp include: their variants must see every function to compile it for their own
// instruction set.

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "integration/DoubleDouble.h"
#include "integration/ExactTrig.h"
#include "integration/FastTrig.h"

// How the fast value is known to round like the exact one (ExactTrig.h):
//  - x = n·π/512 + t, |t| <= τ = π/1024 (1 + 2^-28) < 2^-8.34. Below 2^14 n comes from x
//    itself; from 2^14 on, x is taken relative to an origin x0 = N·π/512 + t0 (reduced exactly,
//    t0 as a double-double within 2^-110): x = x0 + d with d exact (Sterbenz: |d| < |x0| / 2)
//    and |d| < 2^16, n = N + n'. π/512 is held in 111 bits and n, n' < 2^24, so n·kStep1 and
//    d − n·kStep1 are exact (multiples of 2^-38, or of 2^-61 below 2^-8 apart) and
//    |t − (th + tl)| < 2^-94.
//  - cos x = A·cos t − B·sin t with A = cos(nπ/512), B = sin(nπ/512) from a double-double
//    table (within 2^-106), cos t = 1 − q and sin t = t − t·p from Taylor polynomials in
//    t² (q up to t⁶, t·p up to t⁷; what is left out stays below 2^-82).
//  - A − B·th is exact; the rest, l, is below |A|·2^-17.69 + 2^-29: seven roundings of at most
//    2^-53·|A|·2^-17.69 each (t², q's Horner steps, A·q, and l's sums, which take the other
//    terms in 2^-83), and the coefficients' own (below 2^-73.8 |A|), |A|·2^-67.8 in all. Away
//    from the zeros of the result |A| >= sin(π/512), so |cos x| >= |A|·cos τ − sin τ >
//    |A|/2.00004: below 2^-66.7 |cos x|. At the table's
//    zeros (A = 0) the value is −B·sin t, and t is kept above 2^-24 (else fall back) unless it
//    is x itself: t's error stays below 2^-70 |t|. We allow 2^-66 of |r|, that is 2^-65 of the
//    binade 2^e <= |r| < 2^(e+1).
//  - The exact value is rounded to 64 bits first: that moves it by at most 2^(e-64), half a
//    unit in the 64th bit. If every value in [r + rl − E, r + rl + E], with E = 2^(e-65) +
//    2^(e-64) and room for the rounding of rl ± E (2^-53 of 2^-16 |r|, below 2^(e-68)), rounds to
//    the same double (Ziv's test), then so does the 64-bit value: no midpoint between doubles lies
//    within 2^(e-64) of the exact value, where the two roundings could part.
// scripts/check-bounds.py replays these steps, the wide runs' (FastTrig.cpp), the second try's
// and the rotations' in interval arithmetic from the constants below (`make test` runs it); the
// property tests compare the fast values with the exact path and with MPFR.

namespace integration::detail {

// π/512 = kStep1 + kStep2 + kStep3 in 29 + 29 + 53 = 111 bits, and the table of rows.
#include "integration/CosineTable.inc"

// 512/π rounded: it only picks n, which may then be the neighbour of the nearest multiple right
// at a row's edge; τ above allows for that.
constexpr double kInvStep = 0x1.45f306dc9c883p+7;
// u + kShifter (DoubleDouble.h) leaves u rounded to an integer in the significand's low bits,
// where RowIndex reads it; − kShifter gives it back as a double.
// Below kTiny the exact path answers (the relative accuracy would be lost in underflow); up to
// kLarge n comes from x itself, from there on from an origin, for the abscissas within kOriginReach
// of it and half its magnitude (exact difference), up to kUnreduced.
//  - kTiny: the remainders of the exact products and the bound E, 2^-106 and 2^-65 of the
//    value, stay normal numbers, as the exact products and the bounds need.
//  - kLarge: n < 2^14 / (π/512) < 2^22, so that n·kStep1 and n·kStep2 are exact and the 111
//    bits of π/512 leave t within 2^-94.
//  - kOriginReach: n' < 2^16 / (π/512) < 2^24 from the origin, so that n'·kStep1 and n'·kStep2 are
//    exact too.
//  - kUnreduced: from there on the integrands are 0 (ExactTrig.h).
constexpr double kTiny = 0x1p-900;
constexpr double kLarge = 0x1p14;
constexpr double kOriginReach = 0x1p16;
constexpr double kUnreduced = 0x1p63;
// At a zero of the result, t below this is too close to lose no relative accuracy.
constexpr double kNearZero = 0x1p-24;
// E / 2^e, with 2^e <= |r| < 2^(e+1): 2^-65 for the fast value, 2^-64 for the rounding to 64
// bits, plus room for the rounding of rl ± E.
constexpr double kBoundPerBinade = 0x1.92p-64;
constexpr std::uint64_t kExponentMask = 0x7ff0000000000000;  // a double's exponent bits
// Quarter turns in rows of π/512: sin x = cos(x − π/2). (ExactTrig.cpp counts its own shifts in
// steps of π/128.)
constexpr std::uint64_t kCosineRowShift = 0;
constexpr std::uint64_t kSineRowShift = kRows - kRows / 4;

// One lane's double-double value, before the decision, with what the decision needs.
struct TFastValue {
  double r, rl;  // the value r + rl, |rl| <= ulp(r) / 2
  double th;     // the reduced argument's leading part
  std::uint64_t j;
  double n;  // the multiple of π/512 taken off x − origin
};

// cos and sin of the multiple of π/512 nearest x: A = cos, B = sin, each as hi + lo.
struct TRow {
  double aHi, aLo, bHi, bLo;
};

[[gnu::always_inline]] inline double Shifted(double u) {
  return u * kInvStep + kShifter;
}

// The table row of x: its multiple of π/512, modulo a whole turn.
[[gnu::always_inline]] inline std::uint64_t RowIndex(double shifted, std::uint64_t shift) {
  return (std::bit_cast<std::uint64_t>(shifted) + shift) & (kRows - 1);
}

// The rows where the result is 0 at t = 0: cos(±π/2).
[[gnu::always_inline]] inline bool ZeroRow(std::uint64_t j) {
  return (j & (kRows / 2 - 1)) == kRows / 4;
}

[[gnu::always_inline]] inline TRow ReadRow(std::uint64_t j) {
  const std::uint64_t jSine = (j + kSineRowShift) & (kRows - 1);
  return {kCosHi[j], kCosLo[j], kCosHi[jSine], kCosLo[jSine]};
}

// x = n·π/512 + th + tl (n relative to the origin's row), before any decision; kReduced:
// relative to the block's origin, else to 0 (and then the same operations as plain Cody and
// Waite).
struct TReducedLane {
  double th, tl, n;
  std::uint64_t j;  // the table row, shift included
};

// The same for a given multiple n, up to two rows from x's own (a wide run's centre).
template <bool kReduced>
[[gnu::always_inline]] inline TReducedLane ReduceBy(double x, double n, std::uint64_t j,
                                                    const TTrigOrigin& origin) {
  const double d = kReduced ? x - origin.at : x;
  // t = d + t0 − n·π/512: n·kStep1 and n·kStep2 are exact, and so is d − n·kStep1.
  double s, sErr, th, tl;
  if constexpr (kReduced) {
    double a, aErr;
    TwoSum(d - n * kStep1, origin.t0h, a, aErr);
    TwoSum(a, -(n * kStep2), s, sErr);
    TwoSum(s, ((sErr + aErr) + origin.t0l) - n * kStep3, th, tl);
  } else {
    TwoSum(d - n * kStep1, -(n * kStep2), s, sErr);
    TwoSum(s, sErr - n * kStep3, th, tl);
  }
  return {th, tl, n, j};
}

template <bool kReduced>
[[gnu::always_inline]] inline TReducedLane Reduce(double x, std::uint64_t shift,
                                                  const TTrigOrigin& origin) {
  const double d = kReduced ? x - origin.at : x;
  const double shifted = Shifted(kReduced ? d + origin.t0h : d);
  return ReduceBy<kReduced>(x, shifted - kShifter, RowIndex(shifted, shift + origin.row), origin);
}

// 1/n! rounded to nearest: the Taylor coefficients of cos t and sin t, in one place for the
// polynomials below (scripts/check-bounds.py checks each, and the bounds the polynomials rely
// on).
constexpr double kInvFactorial[] = {1.0,
                                    1.0,
                                    0x1p-1,
                                    0x1.5555555555555p-3,
                                    0x1.5555555555555p-5,
                                    0x1.1111111111111p-7,
                                    0x1.6c16c16c16c17p-10,
                                    0x1.a01a01a01a01ap-13,
                                    0x1.a01a01a01a01ap-16,
                                    0x1.71de3a556c734p-19};
// 1/6 − kInvFactorial[3]: 1/6 as a double-double.
constexpr double kInvSixLow = 0x1.5555555555555p-57;

// c0 − u·(c1 − u·c2), by Horner's rule.
template <bool kFma>
[[gnu::always_inline]] inline double Alternating(double u, double c0, double c1, double c2) {
  return MulAdd<kFma>(-u, MulAdd<kFma>(-u, c2, c1), c0);
}

// A·cos t − B·sin t as r + rl, t = th + tl: r = A − B·th exactly, |rl| < 2^-16 |r| (|A| is
// below 2 |cos x| away from the zeros; at them, rl/r is about t²/6), in a wide run 2^-12 |r|.
// kFastSum: |A| >= |B·th| or A = 0, true away from the zeros of the result (|A| >= sin(π/512)
// > τ >= |th|, in a wide run sin(π/128) > τ').
template <bool kFma, bool kFastSum, bool kWide = false>
[[gnu::always_inline]] inline void Combine(double th, double tl, const TRow& row, double& r,
                                           double& rl) {
  // cos t = 1 − q, sin t = t − t·p; over a wide run's |t| <= π/256, q up to t⁸.
  const double t2 = th * (th + 2.0 * tl);
  double q;
  if constexpr (kWide)
    q = t2 * MulAdd<kFma>(
                 -t2, Alternating<kFma>(t2, kInvFactorial[4], kInvFactorial[6], kInvFactorial[8]),
                 kInvFactorial[2]);
  else
    q = t2 * Alternating<kFma>(t2, kInvFactorial[2], kInvFactorial[4], kInvFactorial[6]);
  const double p = t2 * Alternating<kFma>(t2, kInvFactorial[3], kInvFactorial[5], kInvFactorial[7]);

  // A·(1 − q) − B·(t − t·p); the leading A − B·th exactly, the rest, small, in double.
  const double aHi = row.aHi, aLo = row.aLo, bHi = row.bHi, bLo = row.bLo;
  double prod, prodErr, h, hErr;
  TwoProduct<kFma>(bHi, th, prod, prodErr);
  if constexpr (kFastSum)
    FastTwoSum(aHi, -prod, h, hErr);
  else
    TwoSum(aHi, -prod, h, hErr);
  const double small = (aLo - prodErr) - MulAdd<kFma>(bHi, tl, bLo * th);
  r = h;
  rl = MulAdd<kFma>(-aHi, q, MulAdd<kFma>(bHi, th * p, small + hErr));
}

// cos(x − shift·π/512) in double-double, before any decision.
template <bool kFma, bool kReduced>
[[gnu::always_inline]] inline TFastValue Evaluate(double x, std::uint64_t shift,
                                                  const TTrigOrigin& origin) {
  const TReducedLane t = Reduce<kReduced>(x, shift, origin);
  TFastValue v{0.0, 0.0, t.th, t.j, t.n};
  Combine<kFma, false>(t.th, t.tl, ReadRow(t.j), v.r, v.rl);
  return v;
}

// 2^e for 2^e <= |v| < 2^(e+1), v normal: the lowest power of two of v's binade.
[[gnu::always_inline]] inline double BinadeBottom(double v) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) & kExponentMask);
}

// The double every value of r + rl ± bound rounds to (Ziv's test), or NaN where two of them
// round apart or the value is out of range.
[[gnu::always_inline]] inline double CommonRounding(double r, double rl, bool inRange,
                                                    double bound) {
  const double below = r + (rl - bound);
  const double above = r + (rl + bound);
  return (inRange & (below == above)) ? below : std::numeric_limits<double>::quiet_NaN();
}

// The same with the fast value's E = kBoundPerBinade of its binade. |rl| < 2^-16 |r|, so
// r·(1 + 2^-15) lies in the binade of r + rl or the one above: E too large at worst, never too
// small.
[[gnu::always_inline]] inline double CommonRoundingInBinade(double r, double rl, bool inRange) {
  return CommonRounding(r, rl, inRange, BinadeBottom(r * (1.0 + 0x1p-15)) * kBoundPerBinade);
}

// Whether x lies close enough to the block's origin to be reduced from it, exactly. Strictly
// below half the origin: a rounded difference equal to it may hide an inexact one.
[[gnu::always_inline]] inline bool WithinOriginReach(double x, const TTrigOrigin& origin) {
  const double d = std::fabs(x - origin.at);
  return (d < kOriginReach) & (d < 0.5 * std::fabs(origin.at));
}

// The double the fast value v of x decides: the one every value within its error bound rounds
// to; NaN where they part, out of the fast path's range, or right at a zero of the result.
template <bool kReduced>
[[gnu::always_inline]] inline double FastRounding(double x, const TTrigOrigin& origin,
                                                  const TFastValue& v) {
  const double ax = std::fabs(x);
  // Only x itself, unreduced, is exact enough right at a zero of the result.
  const bool atZero = ZeroRow(v.j) & (kReduced | (v.n != 0.0)) & (std::fabs(v.th) < kNearZero);
  const bool inRange =
      kReduced ? WithinOriginReach(x, origin) & (ax < kUnreduced) : (ax >= kTiny) & (ax < kLarge);
  return CommonRoundingInBinade(v.r, v.rl, inRange & !atZero);
}

// The block's origin, reduced exactly once for all its abscissas, if its first is large.
inline TTrigOrigin OriginOf(double x0) {
  TTrigOrigin origin;
  if (!(std::fabs(x0) >= kLarge && std::fabs(x0) < kUnreduced)) return origin;  // see Reducible
  // The exact reduction's rows are four of ours: t = k·π/512 + t' with |k| <= 2, where k·kStep1
  // and k·kStep2 are exact and t' keeps its 2^-110.
  const TReduced r = ReduceByTableSteps(x0);
  const TReducedLane fine = Reduce<false>(r.th, 0, TTrigOrigin{});
  origin.at = x0;
  TwoSum(fine.th, fine.tl + r.tl, origin.t0h, origin.t0l);
  origin.row = (4 * r.row + fine.j) & (kRows - 1);
  return origin;
}

// The origin, made anew from x where it does not reach it (nor where there is none:
// WithinOriginReach is false then, as half of 0 is no reach).
inline void KeepOriginInReach(TTrigOrigin& origin, double x) {
  if (!WithinOriginReach(x, origin)) origin = OriginOf(x);
}

// Large abscissas share a reduced origin while they lie within kOriginReach of it: a long pass's
// block in one piece, scattered ones each on their own (a reduction apiece, still far below the
// exact path's cost).
[[gnu::always_inline]] inline bool Reducible(double x) {
  return (std::fabs(x) >= kLarge) & (std::fabs(x) < kUnreduced);
}
// How many of y[0..count) are left undecided: counted in the vector width, so that the search
// for them is mostly skipped.
[[gnu::always_inline]] inline int UndecidedCount(const double* y, int count) {
  int undecided = 0;
  for (int i = 0; i < count; ++i) undecided += std::isnan(y[i]);
  return undecided;
}

// The second try, for the values the fast test leaves undecided (about one in 1,200): the same
// reduction, then cos t, sin t and the combination in double-double, so that only the values
// within its error of a change of the 64-bit rounding (about one in 50,000) are left to the
// exact path, which costs some forty times more.
//  - u = t² within 2^-104 u; 1 − cos t = u/2 − (u²/24 − ...) and sin t = t − t·(u/6 − (u²/120
//    − ...)), the parenthesized tails in double: below 2^-38 and 2^-40 with a few roundings,
//    2^-88 in all; the terms left out are below 2^-100.
//  - The double-double products and sums err by 2^-100 at most; A·cos t − B·sin t cancels to
//    no less than 2^-8.4 away from the zeros, where A = 0 and t must be x itself (else the
//    exact path). With t within 2^-94: below 2^-87 absolute, 2^-78 of |cos x|.
//  - The test as above with E = 2^(e-71) + 2^(e-64).
constexpr double kAccurateBoundPerBinade = 0x1.04p-64;
constexpr double kAccurateErrorPerBinade = 0x1.02p-71;  // the evaluation's part of it

// The test as above; where it fails, the value lies next to a midpoint m between two doubles,
// and the rounding to 64 bits decides: within half a unit of the 64th bit of m (m has 54 bits)
// it gives m itself, then rounded to the even double; beyond it, the double on the value's
// side. Only a value within its error of that half unit is left undecided (about one in 10^5
// of these).
inline double AccurateRounded(double vh, double vl) {
  const double binade =
      BinadeBottom(vh * (1.0 + 0x1p-15));  // as in CommonRoundingInBinade: |vl| <= ulp(vh) / 2
  const double err = binade * kAccurateErrorPerBinade;
  const double bound = binade * kAccurateBoundPerBinade;
  const double lo = vh + (vl - bound), hi = vh + (vl + bound);
  if (lo == hi) return lo;
  if (std::nextafter(lo, hi) != hi) return std::numeric_limits<double>::quiet_NaN();
  const double half = 0.5 * (hi - lo);  // exact: a unit in the last place of lo or hi, halved
  // v − m, exact but for the rounding of the last addition (below 2^-53 of it).
  const double toMidpoint = ((vh - lo) - half) + vl;
  const double halfUnit64 = half * 0x1p-11;  // the 64th bit lies 11 below the 53rd
  const double gap = std::fabs(toMidpoint);
  // 2·err: the evaluation's error, and as much again as room for gap's own rounding (2^-53 of
  // gap, far below err).
  if (gap + 2 * err < halfUnit64) return (std::bit_cast<std::uint64_t>(lo) & 1) == 0 ? lo : hi;
  if (gap - 2 * err > halfUnit64) return toMidpoint > 0 ? hi : lo;
  return std::numeric_limits<double>::quiet_NaN();
}

// cos t and sin t in double-double, t = th + tl, as the bounds above state.
template <bool kFma>
[[gnu::always_inline]] inline void AccurateCosSinT(double th, double tl, TDoubleDouble& cosT,
                                                   TDoubleDouble& sinT) {
  TDoubleDouble u;
  TwoProduct<kFma>(th, th, u.h, u.l);
  u.l += 2.0 * th * tl;
  const double cosTail =
      u.h * u.h * Alternating<false>(u.h, kInvFactorial[4], kInvFactorial[6], kInvFactorial[8]);
  TDoubleDouble q;
  FastTwoSum(0.5 * u.h, -cosTail, q.h, q.l);
  q.l += 0.5 * u.l;
  FastTwoSum(1.0, -q.h, cosT.h, cosT.l);
  cosT.l -= q.l;

  const double sinTail =
      u.h * u.h * (kInvFactorial[5] - u.h * (kInvFactorial[7] - u.h * kInvFactorial[9]));
  const TDoubleDouble sixth = Product<kFma>(u, {kInvFactorial[3], kInvSixLow});
  TDoubleDouble w;
  FastTwoSum(sixth.h, -sinTail, w.h, w.l);
  w.l += sixth.l;
  const TDoubleDouble tw = Product<kFma>({th, tl}, w);
  sinT = Sum({th, tl}, {-tw.h, -tw.l});
}

// With an fma where the instruction set has one (the products are exact either way, so the
// values are the same).
template <bool kFma, bool kReduced>
[[gnu::always_inline]] inline double Accurate(double x, std::uint64_t shift,
                                              const TTrigOrigin& origin) {
  const TReducedLane t = Reduce<kReduced>(x, shift, origin);
  const double ax = std::fabs(x);
  const bool inRange =
      kReduced ? WithinOriginReach(x, origin) & (ax < kUnreduced) : (ax >= kTiny) & (ax < kLarge);
  const bool exactT = !kReduced && t.n == 0.0;
  if (!inRange || (ZeroRow(t.j) && !exactT)) return std::numeric_limits<double>::quiet_NaN();

  TDoubleDouble cosT, sinT;
  AccurateCosSinT<kFma>(t.th, t.tl, cosT, sinT);

  const TRow row = ReadRow(t.j);
  const TDoubleDouble a = Product<kFma>({row.aHi, row.aLo}, cosT);
  const TDoubleDouble b = Product<kFma>({row.bHi, row.bLo}, sinT);
  const TDoubleDouble v = Sum(a, {-b.h, -b.l});
  return AccurateRounded(v.h, v.l);
}

// What deciding a value on its own takes: which of the two it is (its quarter turns, its exact
// path) and the origin large abscissas are reduced from.
struct TRetry {
  std::uint64_t shift;  // kCosineRowShift or kSineRowShift
  double (*exact)(double);
  TTrigOrigin& origin;  // moved where it does not reach, by those that may (FillRotated)
};

// IntegrandCos (IntegrandSin) of an x whose fast value the test left undecided: the second
// try, else the exact path.
template <bool kFma>
[[gnu::always_inline]] inline double RetriedValue(double x, const TRetry& retry) {
  double y = std::numeric_limits<double>::quiet_NaN();
  if (std::fabs(x) < kLarge)
    y = Accurate<kFma, false>(x, retry.shift, TTrigOrigin{});
  else if (WithinOriginReach(x, retry.origin))
    y = Accurate<kFma, true>(x, retry.shift, retry.origin);
  return std::isnan(y) ? retry.exact(x) : y;
}

template <bool kFma>
[[gnu::always_inline]] inline void FillUndecided(const double* x, double* y, int count,
                                                 int undecided, const TRetry& retry) {
  // Eight at a time, skipped when none is undecided (vector compares).
  constexpr int kGroup = 8;
  for (int i = 0; undecided > 0 && i < count; i += kGroup) {
    const int end = std::min(count, i + kGroup);
    bool any = false;
    for (int k = i; k < end; ++k) any |= std::isnan(y[k]);
    if (!any) continue;
    for (int k = i; k < end; ++k)
      if (std::isnan(y[k])) {
        y[k] = RetriedValue<kFma>(x[k], retry);
        --undecided;
      }
  }
}

}  // namespace integration::detail
