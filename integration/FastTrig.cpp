#include "integration/FastTrig.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "integration/ExactTrig.h"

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
//  - A − B·th is exact; the rest, l, is below |A|·2^-17.7 + 2^-29: seven roundings of at most
//    2^-53·|A|·2^-17.7 each (t², q's Horner steps, A·q, and l's sums, which take the other
//    terms in 2^-83), |A|·2^-67.9 in all. Away from the zeros of the result |A| >= sin(π/512)
//    >= 2τ, so |cos x| >= |A|·cos t − τ > |A|/2.00004: below 2^-66.9 |cos x|. At the table's
//    zeros (A = 0) the value is −B·sin t, and t is kept above 2^-24 (else fall back) unless it
//    is x itself: t's error stays below 2^-70 |t|. We allow 2^-66 of |r|, that is 2^-65 of the
//    binade 2^e <= |r| < 2^(e+1).
//  - The exact value is rounded to 64 bits first: that moves it by at most 2^(e-64), half a
//    unit in the 64th bit. If every value in [r + rl − E, r + rl + E], with E = 2^(e-65) +
//    2^(e-64) and room for the rounding of rl ± E (2^-53 of 2^-16 |r|, below 2^(e-68)), rounds to
//    the same double (Ziv's test), then so does the 64-bit value: no midpoint between doubles lies
//    within 2^(e-64) of the exact value, where the two roundings could part.
// The property tests compare the fast values with the exact path and with MPFR.

namespace {

#include "integration/CosineTable.inc"

constexpr double kInvStep = 0x1.45f306dc9c883p+7;  // 512/π
constexpr double kShifter = 0x1.8p52;       // x + kShifter − kShifter rounds x to an integer
constexpr double kSplitter = 0x1p27 + 1.0;  // Veltkamp's split of a double into two halves
// Below kTiny the exact path answers (the relative accuracy would be lost in underflow); up to
// kLarge n comes from x itself, from there on from an origin, for the abscissas within kNear
// of it and half its magnitude (exact difference), up to kUnreduced.
constexpr double kTiny = 0x1p-900;
constexpr double kLarge = 0x1p14;
constexpr double kNear = 0x1p16;
constexpr double kUnreduced = 0x1p63;
// At a zero of the result, t below this is too close to lose no relative accuracy.
constexpr double kNearZero = 0x1p-24;
// E / 2^e, with 2^e <= |r| < 2^(e+1): 2^-65 for the fast value, 2^-64 for the rounding to 64
// bits, plus room for the rounding of rl ± E.
constexpr double kBoundPerBinade = 0x1.92p-64;
constexpr std::uint64_t kExponentMask = 0x7ff0000000000000;
// Quarter turns in table steps: sin x = cos(x − π/2).
constexpr std::uint64_t kCosineShift = 0;
constexpr std::uint64_t kSineShift = kRows - kRows / 4;

// a + b = s + e exactly.
[[gnu::always_inline]] inline void TwoSum(double a, double b, double& s, double& e) {
  s = a + b;
  const double bb = s - a;
  e = (a - (s - bb)) + (b - bb);
}

// a + b = s + e exactly, for |a| >= |b| (or a = 0).
[[gnu::always_inline]] inline void FastTwoSum(double a, double b, double& s, double& e) {
  s = a + b;
  e = b - (s - a);
}

// a·b = p + e exactly: with an fma where the instruction set has one, else by Dekker's split.
// Both give the same e, the exact remainder.
template <bool kFma>
[[gnu::always_inline]] inline void TwoProduct(double a, double b, double& p, double& e) {
  p = a * b;
  if constexpr (kFma) {
    e = std::fma(a, b, -p);
  } else {
    const double ca = kSplitter * a, cb = kSplitter * b;
    const double aHi = ca - (ca - a), bHi = cb - (cb - b);
    const double aLo = a - aHi, bLo = b - bHi;
    e = ((aHi * bHi - p) + aHi * bLo + aLo * bHi) + aLo * bLo;
  }
}

struct TDoubleDouble {
  double r, rl;  // the value r + rl, |rl| <= ulp(r) / 2
  double th;     // the reduced argument's leading part
  std::uint64_t j;
  double n;  // the multiple of π/512 taken off x − origin
};

// The block's origin: x = origin + d with origin = row·π/512 + t0h + t0l (modulo 2π); all zero
// below kLarge, where n comes from x itself.
using TBase = TTrigOrigin;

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
  const std::uint64_t jSine = (j + kSineShift) & (kRows - 1);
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
                                                    const TBase& base) {
  const double d = kReduced ? x - base.origin : x;
  // t = d + t0 − n·π/512: n·kStep1 and n·kStep2 are exact, and so is d − n·kStep1.
  double s, sErr, th, tl;
  if constexpr (kReduced) {
    double a, aErr;
    TwoSum(d - n * kStep1, base.t0h, a, aErr);
    TwoSum(a, -(n * kStep2), s, sErr);
    TwoSum(s, ((sErr + aErr) + base.t0l) - n * kStep3, th, tl);
  } else {
    TwoSum(d - n * kStep1, -(n * kStep2), s, sErr);
    TwoSum(s, sErr - n * kStep3, th, tl);
  }
  return {th, tl, n, j};
}

template <bool kReduced>
[[gnu::always_inline]] inline TReducedLane Reduce(double x, std::uint64_t shift,
                                                  const TBase& base) {
  const double d = kReduced ? x - base.origin : x;
  const double shifted = Shifted(kReduced ? d + base.t0h : d);
  return ReduceBy<kReduced>(x, shifted - kShifter, RowIndex(shifted, shift + base.row), base);
}

// c + a·b: with one rounding where the instruction set has an fma, else with two. Either way
// within the bounds below, which count two; the variants may then differ in which values they
// leave undecided, never in a decided one.
template <bool kFma>
[[gnu::always_inline]] inline double MulAdd(double a, double b, double c) {
  if constexpr (kFma)
    return std::fma(a, b, c);
  else
    return c + a * b;
}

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
    q = t2 * MulAdd<kFma>(-t2,
                          Alternating<kFma>(t2, 0x1.5555555555555p-5, 0x1.6c16c16c16c17p-10,
                                            0x1.a01a01a01a01ap-16),
                          0x1p-1);
  else
    q = t2 * Alternating<kFma>(t2, 0x1p-1, 0x1.5555555555555p-5, 0x1.6c16c16c16c17p-10);
  const double p =
      t2 * Alternating<kFma>(t2, 0x1.5555555555555p-3, 0x1.1111111111111p-7, 0x1.a01a01a01a01ap-13);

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
[[gnu::always_inline]] inline TDoubleDouble Evaluate(double x, std::uint64_t shift,
                                                     const TBase& base) {
  const TReducedLane t = Reduce<kReduced>(x, shift, base);
  TDoubleDouble v{0.0, 0.0, t.th, t.j, t.n};
  Combine<kFma, false>(t.th, t.tl, ReadRow(t.j), v.r, v.rl);
  return v;
}

// The double every value within the error bound of r + rl rounds to, or NaN. |rl| < 2^-16 |r|,
// so that the binade of r (1 + 2^-15) holds the sum's.
[[gnu::always_inline]] inline double Binade(double v) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) & kExponentMask);
}

// The same with E given.
[[gnu::always_inline]] inline double RoundedWithin(double r, double rl, bool inRange,
                                                   double bound) {
  const double below = r + (rl - bound);
  const double above = r + (rl + bound);
  return inRange & (below == above) ? below : std::numeric_limits<double>::quiet_NaN();
}

[[gnu::always_inline]] inline double Rounded(double r, double rl, bool inRange) {
  return RoundedWithin(r, rl, inRange, Binade(r * (1.0 + 0x1p-15)) * kBoundPerBinade);
}

// Whether x lies close enough to the block's origin to be reduced from it, exactly. Strictly
// below half the origin: a rounded difference equal to it may hide an inexact one.
[[gnu::always_inline]] inline bool Near(double x, const TBase& base) {
  const double d = std::fabs(x - base.origin);
  return (d < kNear) & (d < 0.5 * std::fabs(base.origin));
}

// The double that every value within the error bound of v rounds to, or NaN.
template <bool kReduced>
[[gnu::always_inline]] inline double Decide(double x, const TBase& base, const TDoubleDouble& v) {
  const double ax = std::fabs(x);
  // Only x itself, unreduced, is exact enough right at a zero of the result.
  const bool atZero = ZeroRow(v.j) & (kReduced | (v.n != 0.0)) & (std::fabs(v.th) < kNearZero);
  const bool inRange = kReduced ? Near(x, base) & (ax < kUnreduced) : (ax >= kTiny) & (ax < kLarge);
  return Rounded(v.r, v.rl, inRange & !atZero);
}

template <bool kFma, bool kReduced>
[[gnu::always_inline]] inline void Lanes(const double* __restrict x, double* __restrict y,
                                         int count, std::uint64_t shift, const TBase& base) {
  // Each lane reduced on its own and its row gathered: the runs below take the blocks that
  // share rows.
  for (int i = 0; i < count; ++i)
    y[i] = Decide<kReduced>(x[i], base, Evaluate<kFma, kReduced>(x[i], shift, base));
}

// The block's origin, reduced exactly once for all its abscissas, if its first is large.
TBase BaseOf(double x0) {
  TBase base;
  if (!(std::fabs(x0) >= kLarge && std::fabs(x0) < kUnreduced)) return base;  // see Reducible
  // The exact reduction's rows are four of ours: t = k·π/512 + t' with |k| <= 2, where k·kStep1
  // and k·kStep2 are exact and t' keeps its 2^-110.
  const TReduced r = ReduceByTableSteps(x0);
  const TReducedLane fine = Reduce<false>(r.th, 0, TBase{});
  base.origin = x0;
  TwoSum(fine.th, fine.tl + r.tl, base.t0h, base.t0l);
  base.row = (4 * r.row + fine.j) & (kRows - 1);
  return base;
}

// The origin, made anew from x where it does not reach it (nor where there is none: Near is
// false then, as half of 0 is no reach).
void Reach(TBase& origin, double x) {
  if (!Near(x, origin)) origin = BaseOf(x);
}

// Large abscissas share a reduced origin while they lie within kNear of it: a long pass's block
// in one piece, scattered ones each on their own (a reduction apiece, still far below the exact
// path's cost).
[[gnu::always_inline]] inline bool Reducible(double x) {
  return (std::fabs(x) >= kLarge) & (std::fabs(x) < kUnreduced);
}

// A run of abscissas in one table row, as a pass's block nearly always is: t = d + ch + cl with
// d = x − P, where P and c are the run's own: P the row's centre (in x's terms) rounded to a
// double, c what it misses by. Each lane then costs a few operations more than the
// polynomials, with no table reads and no decisions of range.
//  - Below kLarge, P = N·π/512 rounded (N·kStep1 + N·kStep2, each exact), c = the rest, within
//    2^-100; from kLarge on, P = x0 − t0 rounded, with x0 the run's first abscissa and t0 its
//    reduced argument relative to the block's origin (within 2^-95 as above), and c = the rest.
//    Either way |c| < ulp(P).
//  - For x in the row, d is exact (x and P within a factor of two of each other, or both
//    multiples of 2^-61 below 2^-8 apart), and it is 0 or at least ulp(P)/2, so that
//    th + e = d + ch exactly by the fast sum. tl = e + cl: |t − (th + tl)| < 2^-94 and
//    |tl| < 2^-58, all the evaluation's bounds ask of t.
//  - A lane outside the row, which only an unordered block can hold, has |th| > kRowHalf:
//    it is left undecided.
// Rows at a zero of the result are left to the general lanes, which keep t's relative accuracy.
constexpr double kRowHalf = 0x1.921fb55p-9;  // π/1024 (1 + 2^-35.4)
constexpr double kRowsBelowLarge = 0x1p22;   // > kLarge / (π/512)

// A wide run: where rows hold only a few abscissas each (steps above 10^-3), the lanes within
// π/256 of a multiple of π/128 (every fourth row) share that row instead, at the price of a
// longer polynomial and a looser bound:
//  - |t| <= τ' = π/256 (1 + 2^-30) < 2^-6.35, q <= 2^-13.7, q up to t⁸ (t¹⁰/10! < 2^-85);
//    t·p's t⁹/9! < 2^-75.7.
//  - As above with |A| >= sin(π/128) >= 2τ' away from the zeros: seven roundings of at most
//    2^-53·|A|·2^-13.7, |A|·2^-63.9, below 2^-62.9 |cos x|; the rest below 2^-68. We allow
//    2^-62 of |r|, 2^-61 of its binade, with 2^-64 for the rounding to 64 bits and 2^-64 for
//    that of rl ± E (|rl| < 2^-12 |r|).
//  - t = (x − P) + c as above: x and P are multiples of 2^-38 (from kLarge on) or of 2^-59
//    (below: x >= π/256), less than 2^-6 apart, so d is exact, and the fast sum holds.
// About one value in 200 is then left to the second try.
constexpr double kWideHalf = 0x1.921fb55p-7;  // π/256 (1 + 2^-35.4)
constexpr double kWideBoundPerBinade = 0x1.42p-61;
constexpr double kInvWideStep = 0x1.45f306dc9c883p+5;  // 128/π

struct TRun {
  double p, ch, cl;
  TRow row;
  double bound;  // E for the row's largest binade: |cos x| <= |A| + |B|·τ
};

template <bool kFma, bool kWide>
[[gnu::always_inline]] inline double RunLane(double x, const TRun& run) {
  double th, e, r, rl;
  FastTwoSum(x - run.p, run.ch, th, e);
  Combine<kFma, true, kWide>(th, e + run.cl, run.row, r, rl);
  return RoundedWithin(r, rl, std::fabs(th) <= (kWide ? kWideHalf : kRowHalf), run.bound);
}

// The values of x[0..count), all within a row (or, kWide, within π/256 of the row `first` is
// reduced by), from the row's centre.
template <bool kFma, bool kReduced, bool kWide>
[[gnu::always_inline]] inline bool Run(const double* __restrict x, double* __restrict y, int count,
                                       const TBase& base, const TReducedLane& first) {
  // The run's own reduction holds only in reach of the origin, or below kLarge (the row's
  // products exact); a part of an unordered chunk may lie anywhere.
  const bool reducible = kReduced ? Near(x[0], base) : std::fabs(first.n) < kRowsBelowLarge;
  if (!reducible || ZeroRow(first.j)) return false;
  TRun run{0.0, 0.0, 0.0, ReadRow(first.j), 0.0};
  const double half = kWide ? kWideHalf : kRowHalf;
  run.bound = Binade((std::fabs(run.row.aHi) + std::fabs(run.row.bHi) * half) * (1.0 + 0x1p-11)) *
              (kWide ? kWideBoundPerBinade : kBoundPerBinade);
  double miss;
  if constexpr (kReduced) {
    // The row's centre is x0 − t0: P + miss = x0 − th exactly, c = t0 − (x0 − P) = tl − miss.
    TwoSum(x[0], -first.th, run.p, miss);
    TwoSum(-miss, first.tl, run.ch, run.cl);
  } else {
    // P + miss = N·(kStep1 + kStep2) exactly, c = −(miss + N·kStep3).
    TwoSum(first.n * kStep1, first.n * kStep2, run.p, miss);
    TwoSum(-miss, -(first.n * kStep3), run.ch, run.cl);
  }
#pragma GCC unroll 2
  for (int i = 0; i < count; ++i) y[i] = RunLane<kFma, kWide>(x[i], run);
  return true;
}

// Whether x[0..count) lies in one row by its ends (a pass's block is monotone; any other order
// is caught lane by lane), and then its values.
template <bool kFma, bool kReduced>
[[gnu::always_inline]] inline bool OneRow(const double* __restrict x, double* __restrict y,
                                          int count, std::uint64_t shift, const TBase& base) {
  const TReducedLane first = Reduce<kReduced>(x[0], shift, base);
  const TReducedLane last = Reduce<kReduced>(x[count - 1], shift, base);
  if (!(first.n == last.n)) return false;
  return Run<kFma, kReduced, false>(x, y, count, base, first);
}

// The lanes a row-sharing run is tried on at a time: a pass's block or a part of a long one.
constexpr int kChunk = 256;

// A run shorter than this goes lane by lane: setting a run up costs about as much.
constexpr int kShortestRun = 8;

// How many runs of equal keys key[0..count) holds, and where the one from `start` ends.
[[gnu::always_inline]] inline int RunCount(const double* key, int count) {
  int changes = 0;
  for (int i = 1; i < count; ++i) changes += key[i] != key[i - 1];
  return changes + 1;
}

[[gnu::always_inline]] inline int RunEnd(const double* key, int start, int count) {
  int end = start + 1;
  while (end < count && key[end] == key[start]) ++end;
  return end;
}

// A chunk whose rows hold only a few abscissas each: wide runs (above), else lane by lane.
template <bool kFma, bool kReduced>
[[gnu::always_inline]] inline void WideRuns(const double* __restrict x, double* __restrict y,
                                            int count, std::uint64_t shift, const TBase& base) {
  // The nearest multiple of π/128 in whole turns' terms: the origin's row counts in quarters.
  const double quarters = 0.25 * static_cast<double>(base.row);
  double m[kChunk];
  for (int i = 0; i < count; ++i) {
    const double d = kReduced ? x[i] - base.origin : x[i];
    m[i] = ((kReduced ? d + base.t0h : d) * kInvWideStep + quarters + kShifter) - kShifter;
  }
  if (RunCount(m, count) * kShortestRun > count)
    return Lanes<kFma, kReduced>(x, y, count, shift, base);
  for (int start = 0, end; start < count; start = end) {
    end = RunEnd(m, start, count);
    // The run's row, four to a multiple of π/128, relative to the origin's.
    const double n = 4.0 * m[start] - static_cast<double>(base.row);
    const std::uint64_t j =
        (static_cast<std::uint64_t>(static_cast<std::int64_t>(4.0 * m[start])) + shift) &
        (kRows - 1);
    if (end - start < kShortestRun ||
        !Run<kFma, kReduced, true>(x + start, y + start, end - start, base,
                                   ReduceBy<kReduced>(x[start], n, j, base)))
      Lanes<kFma, kReduced>(x + start, y + start, end - start, shift, base);
  }
}

// A chunk that crosses a few rows goes run by run; one whose rows hold only a few abscissas
// each (10^12: six), by wide runs.
template <bool kFma, bool kReduced>
[[gnu::always_inline]] inline void Piece(const double* __restrict x, double* __restrict y,
                                         int count, std::uint64_t shift, const TBase& base) {
  if (OneRow<kFma, kReduced>(x, y, count, shift, base)) return;
  double n[kChunk];
  for (int i = 0; i < count; ++i) n[i] = Reduce<kReduced>(x[i], shift, base).n;
  if (RunCount(n, count) * kShortestRun > count)
    return WideRuns<kFma, kReduced>(x, y, count, shift, base);
  for (int start = 0, end; start < count; start = end) {
    end = RunEnd(n, start, count);
    if (end - start < kShortestRun ||
        !OneRow<kFma, kReduced>(x + start, y + start, end - start, shift, base))
      Lanes<kFma, kReduced>(x + start, y + start, end - start, shift, base);
  }
}

template <bool kFma>
[[gnu::always_inline]] inline void Chunk(const double* __restrict x, double* __restrict y,
                                         int count, std::uint64_t shift, TBase& origin) {
  // A pass's chunk is monotone: its ends tell whether it goes in one piece. Any lane out of the
  // origin's reach, in a chunk of any other order, is left undecided (Decide), never wrong.
  const double last = x[count - 1];
  if (!Reducible(x[0]) && !Reducible(last)) return Piece<kFma, false>(x, y, count, shift, TBase{});
  if (Reducible(x[0])) {
    // The origin carries over from chunk to chunk while it reaches: one exact reduction for
    // a whole pass over a short interval.
    Reach(origin, x[0]);
    if (Near(last, origin)) return Piece<kFma, true>(x, y, count, shift, origin);
  }
  for (int start = 0, end; start < count; start = end) {
    end = start + 1;
    if (Reducible(x[start])) {
      Reach(origin, x[start]);
      while (end < count && Near(x[end], origin)) ++end;
      Lanes<kFma, true>(x + start, y + start, end - start, shift, origin);
    } else {
      while (end < count && !Reducible(x[end])) ++end;
      Lanes<kFma, false>(x + start, y + start, end - start, shift, TBase{});
    }
  }
}

// How many of y[0..count) are left undecided: counted in the vector width, so that the search
// for them is mostly skipped.
[[gnu::always_inline]] inline int UndecidedCount(const double* y, int count) {
  int undecided = 0;
  for (int i = 0; i < count; ++i) undecided += std::isnan(y[i]);
  return undecided;
}

// Returns how many values are left undecided.
template <bool kFma>
[[gnu::always_inline]] inline int Block(const double* __restrict x, double* __restrict y, int count,
                                        std::uint64_t shift, TBase& origin) {
  for (int start = 0; start < count; start += kChunk)
    Chunk<kFma>(x + start, y + start, std::min(kChunk, count - start), shift, origin);
  return UndecidedCount(y, count);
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
double AccurateRounded(double vh, double vl) {
  const double binade = Binade(vh * (1.0 + 0x1p-15));
  const double err = binade * kAccurateErrorPerBinade;
  const double bound = binade * kAccurateBoundPerBinade;
  const double lo = vh + (vl - bound), hi = vh + (vl + bound);
  if (lo == hi) return lo;
  if (std::nextafter(lo, hi) != hi) return std::numeric_limits<double>::quiet_NaN();
  const double half = 0.5 * (hi - lo);  // exact: a unit in the last place of lo or hi, halved
  // v − m, exact but for the rounding of the last addition (below 2^-53 of it).
  const double toMidpoint = ((vh - lo) - half) + vl;
  const double halfUnit64 = half * 0x1p-11;
  const double gap = std::fabs(toMidpoint);
  if (gap + 2 * err < halfUnit64) return (std::bit_cast<std::uint64_t>(lo) & 1) == 0 ? lo : hi;
  if (gap - 2 * err > halfUnit64) return toMidpoint > 0 ? hi : lo;
  return std::numeric_limits<double>::quiet_NaN();
}

struct TDd {
  double h, l;
};

[[gnu::always_inline]] inline TDd Sum(TDd a, TDd b) {
  double s, e;
  TwoSum(a.h, b.h, s, e);
  TDd r;
  FastTwoSum(s, e + (a.l + b.l), r.h, r.l);
  return r;
}

template <bool kFma>
[[gnu::always_inline]] inline TDd Product(TDd a, TDd b) {
  double p, e;
  TwoProduct<kFma>(a.h, b.h, p, e);
  TDd r;
  FastTwoSum(p, e + (a.h * b.l + a.l * b.h), r.h, r.l);
  return r;
}

// cos t and sin t in double-double, t = th + tl, as the bounds above state.
template <bool kFma>
[[gnu::always_inline]] inline void AccurateCosSinT(double th, double tl, TDd& cosT, TDd& sinT) {
  TDd u;
  TwoProduct<kFma>(th, th, u.h, u.l);
  u.l += 2.0 * th * tl;
  const double cosTail =
      u.h * u.h *
      Alternating<false>(u.h, 0x1.5555555555555p-5, 0x1.6c16c16c16c17p-10, 0x1.a01a01a01a01ap-16);
  TDd q;
  FastTwoSum(0.5 * u.h, -cosTail, q.h, q.l);
  q.l += 0.5 * u.l;
  FastTwoSum(1.0, -q.h, cosT.h, cosT.l);
  cosT.l -= q.l;

  const double sinTail =
      u.h * u.h *
      (0x1.1111111111111p-7 - u.h * (0x1.a01a01a01a01ap-13 - u.h * 0x1.71de3a556c734p-19));
  const TDd sixth = Product<kFma>(u, {0x1.5555555555555p-3, 0x1.5555555555555p-57});
  TDd w;
  FastTwoSum(sixth.h, -sinTail, w.h, w.l);
  w.l += sixth.l;
  const TDd tw = Product<kFma>({th, tl}, w);
  sinT = Sum({th, tl}, {-tw.h, -tw.l});
}

// With an fma where the instruction set has one (the products are exact either way, so the
// values are the same).
template <bool kFma, bool kReduced>
[[gnu::always_inline]] inline double Accurate(double x, std::uint64_t shift, const TBase& base) {
  const TReducedLane t = Reduce<kReduced>(x, shift, base);
  const double ax = std::fabs(x);
  const bool inRange = kReduced ? Near(x, base) & (ax < kUnreduced) : (ax >= kTiny) & (ax < kLarge);
  const bool exactT = !kReduced && t.n == 0.0;
  if (!inRange || (ZeroRow(t.j) && !exactT)) return std::numeric_limits<double>::quiet_NaN();

  TDd cosT, sinT;
  AccurateCosSinT<kFma>(t.th, t.tl, cosT, sinT);

  const TRow row = ReadRow(t.j);
  const TDd a = Product<kFma>({row.aHi, row.aLo}, cosT);
  const TDd b = Product<kFma>({row.bHi, row.bLo}, sinT);
  const TDd v = Sum(a, {-b.h, -b.l});
  return AccurateRounded(v.h, v.l);
}

// IntegrandCos (IntegrandSin) of a value the fast test left undecided.
template <bool kFma>
[[gnu::always_inline]] inline double Undecided(double x, std::uint64_t shift, const TBase& origin,
                                               double (*exact)(double)) {
  double y = std::numeric_limits<double>::quiet_NaN();
  if (std::fabs(x) < kLarge)
    y = Accurate<kFma, false>(x, shift, TBase{});
  else if (Near(x, origin))
    y = Accurate<kFma, true>(x, shift, origin);
  return std::isnan(y) ? exact(x) : y;
}

template <bool kFma>
[[gnu::always_inline]] inline void FillUndecided(const double* x, double* y, int count,
                                                 int undecided, std::uint64_t shift,
                                                 const TBase& origin, double (*exact)(double)) {
  // Eight at a time, skipped when none is undecided (vector compares).
  constexpr int kGroup = 8;
  for (int i = 0; undecided > 0 && i < count; i += kGroup) {
    const int end = std::min(count, i + kGroup);
    bool any = false;
    for (int k = i; k < end; ++k) any |= std::isnan(y[k]);
    if (!any) continue;
    for (int k = i; k < end; ++k)
      if (std::isnan(y[k])) {
        y[k] = Undecided<kFma>(x[k], shift, origin, exact);
        --undecided;
      }
  }
}

// The fast part, then the values it leaves to the second try, in the same instruction set.
template <bool kFma>
[[gnu::always_inline]] inline void Values(const double* x, double* y, int count,
                                          std::uint64_t shift, TBase& origin,
                                          double (*exact)(double)) {
  const int undecided = Block<kFma>(x, y, count, shift, origin);
  if (undecided > 0) FillUndecided<kFma>(x, y, count, undecided, shift, origin, exact);
}

// Passes whose abscissas keep to their step: x0 + i·step exactly, for the block's first x0
// and i < 256. Then cos(x0 + i·step) + i·sin(x0 + i·step) = z·w_i with z = cos x0 + i·sin x0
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
//    their sum exact (two-products, two-sum), the rest, seven terms below 2^-52 each, summed
//    with at most eleven roundings below 2^-102 each; the parts left out (lo·lo) below 2^-105:
//    2^-98 in all. With the anchor's and the table's: below 2^-80.8 absolute.
//  - The test as above with E = 2^-64 |r| (1 + 2^-20) + 2^-80: the rounding to 64 bits moves
//    the value by at most 2^-64 of it, and |rl| <= 2^-49 keeps the roundings of rl ± E and of E
//    itself far inside the room left. A value below about 2^-16 (next to a zero of the
//    result, or sin x for a tiny x) is left to the second try and the exact path.
constexpr int kSteps = 256;
// A pass sums its values this many at a time as they are made (below).
constexpr int kSumGroup = 32;
constexpr int kTable = kSteps + kSumGroup;
constexpr double kDirectError = 0x1p-86;
constexpr double kStepsError = 0x1p-84;
constexpr double kAnchorDrift = 0x1p-81;
constexpr double kRotatedPerValue = 0x1.00001p-64;
constexpr double kRotatedAbsolute = 0x1p-80;

struct TCosSin {
  TDd c, s;
};

// z·w as complex double-doubles.
TCosSin Rotated(const TCosSin& z, const TCosSin& w) {
  const TDd cc = Product<false>(z.c, w.c), ss = Product<false>(z.s, w.s);
  const TDd sc = Product<false>(z.s, w.c), cs = Product<false>(z.c, w.s);
  return {Sum(cc, {-ss.h, -ss.l}), Sum(sc, cs)};
}

// cos x and sin x as double-doubles, within 2^-87 each, for |x| < 2^63; from the origin (made
// anew where it does not reach) for large x.
TCosSin CosSinOf(double x, TBase& origin) {
  TReducedLane t;
  if (std::fabs(x) < kLarge) {
    t = Reduce<false>(x, kCosineShift, TBase{});
  } else {
    Reach(origin, x);
    t = Reduce<true>(x, kCosineShift, origin);
  }
  TDd cosT, sinT;
  AccurateCosSinT<false>(t.th, t.tl, cosT, sinT);
  const TRow row = ReadRow(t.j);  // A = cos(n·π/512), B = sin(n·π/512)
  return Rotated({{row.aHi, row.aLo}, {row.bHi, row.bLo}}, {cosT, sinT});
}

}  // namespace

struct TTrigSteps {
  double step;
  double unit;  // step's lowest bit: every abscissa of the pass a multiple of it
  // w_i for i <= kSteps, and i·step, exact; zeros after them, where a pass's last group of
  // values reads past its end.
  alignas(64) double arg[kTable], ch[kTable], cl[kTable], sh[kTable], sl[kTable];
};

namespace {

// The value of the lowest bit set in x (finite, not 0).
double LowestBit(double x) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased != 0) significand |= std::uint64_t{1} << 52;
  return std::ldexp(1.0, std::max(biased, 1) - 1075 + std::countr_zero(significand));
}

// A step whose multiples up to kSteps are exact and whose rotations the table holds: at most
// 45 significant bits, and far enough below 2^63.
std::shared_ptr<const TTrigSteps> StepsOf(double step) {
  if (!std::isfinite(step) || step == 0.0 || std::fabs(step) >= 0x1p53) return nullptr;
  const double unit = LowestBit(step);
  if (std::fabs(step) >= 0x1p45 * unit) return nullptr;
  auto steps = std::make_shared<TTrigSteps>();
  steps->step = step;
  steps->unit = unit;
  // w_b and w_16a directly, the rest as their products.
  TCosSin low[16], high[17];
  TBase origin;
  for (int b = 0; b < 16; ++b) low[b] = CosSinOf(b * step, origin);
  for (int a = 1; a <= kSteps / 16; ++a) high[a] = CosSinOf(16 * a * step, origin);
  for (int i = 0; i <= kSteps; ++i) {
    const int a = i / 16, b = i % 16;
    const TCosSin w = a == 0 ? low[b] : b == 0 ? high[a] : Rotated(high[a], low[b]);
    steps->arg[i] = i * step;
    steps->ch[i] = w.c.h;
    steps->cl[i] = w.c.l;
    steps->sh[i] = w.s.h;
    steps->sl[i] = w.s.l;
  }
  return steps;
}

// Whether x0, x0 + step, ..., x0 + kSteps·step are exact and below 2^62: multiples of the
// step's lowest bit u below 2^53·u.
bool Holds(const TTrigSteps& steps, double x0) {
  const double reach = std::fabs(x0) + kSteps * std::fabs(steps.step);  // exact, or too large
  return std::isfinite(x0) && (x0 == 0.0 || LowestBit(x0) >= steps.unit) &&
         reach < 0x1p53 * steps.unit && reach < 0x1p62;
}

// A·c_i + B·s_i where the decision allows, else NaN.
template <bool kFma>
[[gnu::always_inline]] inline double RotatedLane(const TTrigSteps& steps, int i, TDd a, TDd b) {
  double p, pErr, q, qErr, r, e;
  TwoProduct<kFma>(a.h, steps.ch[i], p, pErr);
  TwoProduct<kFma>(b.h, steps.sh[i], q, qErr);
  TwoSum(p, q, r, e);
  const double rl = MulAdd<kFma>(
      a.h, steps.cl[i],
      MulAdd<kFma>(
          a.l, steps.ch[i],
          MulAdd<kFma>(b.h, steps.sl[i], MulAdd<kFma>(b.l, steps.sh[i], (e + pErr) + qErr))));
  const double bound = MulAdd<kFma>(std::fabs(r), kRotatedPerValue, kRotatedAbsolute);
  return RoundedWithin(r, rl, true, bound);
}

// The values at start, start + 1, ... of a group, as decided, NaN elsewhere; how many are NaN.
template <bool kFma>
[[gnu::always_inline]] inline int RotatedGroup(const TTrigSteps& steps, int start, TDd a, TDd b,
                                               double* __restrict y) {
  for (int k = 0; k < kSumGroup; ++k) y[k] = RotatedLane<kFma>(steps, start + k, a, b);
  return UndecidedCount(y, kSumGroup);
}

// s + y_0·h + y_1·h + ... in order, each operation rounded, for the abscissas x0 + i·h: the
// values of a group are made while the group before is summed, the one dependent chain.
template <bool kFma>
[[gnu::always_inline]] inline double RotatedSum(const TTrigSteps& steps, double x0, int count,
                                                TDd a, TDd b, double s, std::uint64_t shift,
                                                TBase& origin, double (*exact)(double)) {
  const double h = steps.step;
  alignas(64) double y[kSumGroup];
  for (int start = 0; start < count; start += kSumGroup) {
    const int n = std::min(kSumGroup, count - start);
    const int undecided = RotatedGroup<kFma>(steps, start, a, b, y);
    if (undecided > 0) {
      double x[kSumGroup];
      for (int k = 0; k < n; ++k) x[k] = x0 + steps.arg[start + k];
      FillUndecided<kFma>(x, y, n, undecided, shift, origin, exact);
    }
    for (int k = 0; k < n; ++k) s = s + y[k] * h;
  }
  return s;
}

// The values alone, NaN where undecided (for the tests).
template <bool kFma>
[[gnu::always_inline]] inline void RotatedValues(const TTrigSteps& steps, int count, TDd a, TDd b,
                                                 double* y) {
  alignas(64) double group[kSumGroup];
  for (int start = 0; start < count; start += kSumGroup) {
    RotatedGroup<kFma>(steps, start, a, b, group);
    std::copy_n(group, std::min(kSumGroup, count - start), y + start);
  }
}

// One version per vector width, chosen once by what the processor has; they give the same.
// Elsewhere than on x86-64 the portable baseline alone, vectorized as the target allows.
#if defined(__x86_64__)
[[gnu::target("avx512f,fma")]] int BlockAvx512(const double* x, double* y, int count,
                                               std::uint64_t shift, TBase& origin) {
  return Block<true>(x, y, count, shift, origin);
}

[[gnu::target("avx512f,fma")]] void ValuesAvx512(const double* x, double* y, int count,
                                                 std::uint64_t shift, TBase& origin,
                                                 double (*exact)(double)) {
  Values<true>(x, y, count, shift, origin, exact);
}

[[gnu::target("avx512f,fma")]] void RotatedAvx512(const TTrigSteps& steps, int count, TDd a, TDd b,
                                                  double* y) {
  RotatedValues<true>(steps, count, a, b, y);
}

[[gnu::target("avx512f,fma")]] double RotatedSumAvx512(const TTrigSteps& steps, double x0,
                                                       int count, TDd a, TDd b, double s,
                                                       std::uint64_t shift, TBase& origin,
                                                       double (*exact)(double)) {
  return RotatedSum<true>(steps, x0, count, a, b, s, shift, origin, exact);
}

[[gnu::target("avx2,fma")]] double RotatedSumAvx2(const TTrigSteps& steps, double x0, int count,
                                                  TDd a, TDd b, double s, std::uint64_t shift,
                                                  TBase& origin, double (*exact)(double)) {
  return RotatedSum<true>(steps, x0, count, a, b, s, shift, origin, exact);
}

[[gnu::target("avx2,fma")]] void RotatedAvx2(const TTrigSteps& steps, int count, TDd a, TDd b,
                                             double* y) {
  RotatedValues<true>(steps, count, a, b, y);
}

[[gnu::target("avx2,fma")]] void ValuesAvx2(const double* x, double* y, int count,
                                            std::uint64_t shift, TBase& origin,
                                            double (*exact)(double)) {
  Values<true>(x, y, count, shift, origin, exact);
}

[[gnu::target("avx2,fma")]] int BlockAvx2(const double* x, double* y, int count,
                                          std::uint64_t shift, TBase& origin) {
  return Block<true>(x, y, count, shift, origin);
}

#endif

int BlockBaseline(const double* x, double* y, int count, std::uint64_t shift, TBase& origin) {
  return Block<false>(x, y, count, shift, origin);
}

void ValuesBaseline(const double* x, double* y, int count, std::uint64_t shift, TBase& origin,
                    double (*exact)(double)) {
  Values<false>(x, y, count, shift, origin, exact);
}

void RotatedBaseline(const TTrigSteps& steps, int count, TDd a, TDd b, double* y) {
  RotatedValues<false>(steps, count, a, b, y);
}

double RotatedSumBaseline(const TTrigSteps& steps, double x0, int count, TDd a, TDd b, double s,
                          std::uint64_t shift, TBase& origin, double (*exact)(double)) {
  return RotatedSum<false>(steps, x0, count, a, b, s, shift, origin, exact);
}

using TBlock = int (*)(const double*, double*, int, std::uint64_t, TBase&);
using TValues = void (*)(const double*, double*, int, std::uint64_t, TBase&, double (*)(double));
using TRotatedSum = double (*)(const TTrigSteps&, double, int, TDd, TDd, double, std::uint64_t,
                               TBase&, double (*)(double));
using TRotatedValues = void (*)(const TTrigSteps&, int, TDd, TDd, double*);

struct TVariant {
  const char* name;
  TBlock block;
  TValues values;
  TRotatedValues rotated;
  TRotatedSum rotatedSum;
  bool (*supported)();
};

// Widest first.
const TVariant kVariants[] = {
#if defined(__x86_64__)
    {"avx512", BlockAvx512, ValuesAvx512, RotatedAvx512, RotatedSumAvx512,
     [] { return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("fma"); }},
    {"avx2", BlockAvx2, ValuesAvx2, RotatedAvx2, RotatedSumAvx2,
     [] { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"); }},
#endif
    {"baseline", BlockBaseline, ValuesBaseline, RotatedBaseline, RotatedSumBaseline,
     [] { return true; }},
};

void CpuInit() {
#if defined(__x86_64__)
  __builtin_cpu_init();
#endif
}

const TVariant& PickVariant() {
  CpuInit();
  for (const TVariant& v : kVariants)
    if (v.supported()) return v;
  return kVariants[std::size(kVariants) - 1];
}

const TVariant& Fastest = PickVariant();

// The variant of that name, or null (for the tests).
const TVariant* Named(const std::string& name) {
  for (const TVariant& v : kVariants)
    if (name == v.name) return &v;
  return nullptr;
}
const TBlock FastBlock = Fastest.block;
const TValues FastValues = Fastest.values;
const TRotatedSum FastRotatedSum = Fastest.rotatedSum;

}  // namespace

void CosineBlockFastOnly(const double* x, double* y, int count) {
  TBase origin;
  FastBlock(x, y, count, kCosineShift, origin);
}

void SineBlockFastOnly(const double* x, double* y, int count) {
  TBase origin;
  FastBlock(x, y, count, kSineShift, origin);
}

void CosineBlock(const double* x, double* y, int count) {
  TTrigBlocks(false)(x, y, count);
}

void SineBlock(const double* x, double* y, int count) {
  TTrigBlocks(true)(x, y, count);
}

namespace {

// cos(x0 + α) = cos x0·cos α − sin x0·sin α, sin(x0 + α) = sin x0·cos α + cos x0·sin α.
std::pair<TDd, TDd> Factors(const TCosSin& z, bool sine) {
  if (sine) return {z.s, z.c};
  return {z.c, {-z.s.h, -z.s.l}};
}

// z at x0 and its error: carried over from the block before, or evaluated afresh.
TCosSin AnchorAt(const TTrigAnchor& anchor, double x0, TBase& origin, double& err) {
  if (anchor.err != 0.0 && anchor.x == x0) {
    err = anchor.err;
    return {{anchor.ch, anchor.cl}, {anchor.sh, anchor.sl}};
  }
  err = kDirectError;
  return CosSinOf(x0, origin);
}

// The next block's anchor, while its error stays small.
TTrigAnchor Advanced(const TTrigSteps& steps, const TCosSin& z, double x0, double err, int count) {
  const TCosSin next =
      Rotated(z, {{steps.ch[count], steps.cl[count]}, {steps.sh[count], steps.sl[count]}});
  err += (count % 16 == 0 ? kDirectError : kStepsError) + 0x1p-97;
  return {x0 + steps.arg[count],          next.c.h, next.c.l, next.s.h, next.s.l,
          err <= kAnchorDrift ? err : 0.0};
}

// One block of count abscissas from x that keeps to the step (Holds): values(A, B) with the
// block's factors, then the next block's anchor; x moves past the block.
template <class Values>
void RotateBlock(const TTrigSteps& steps, bool sine, TTrigAnchor& anchor, TBase& origin, double& x,
                 int count, Values values) {
  double err;
  const TCosSin z = AnchorAt(anchor, x, origin, err);
  const auto [a, b] = Factors(z, sine);
  values(a, b);
  anchor = Advanced(steps, z, x, err, count);
  x = anchor.x;  // x + count·step, exact
}

}  // namespace

TTrigBlocks::TTrigBlocks(bool sine, double step) : sine_(sine), steps_(StepsOf(step)) {}

void TTrigBlocks::operator()(const double* x, double* y, int count) {
  FastValues(x, y, count, sine_ ? kSineShift : kCosineShift, origin_,
             sine_ ? ExactSine : ExactCosine);
}

bool TTrigBlocks::Sum(double& x, int count, double& s) {
  if (!steps_ || count > kSteps || !Holds(*steps_, x)) {
    anchor_.err = 0.0;
    return false;
  }
  const double x0 = x;
  RotateBlock(*steps_, sine_, anchor_, origin_, x, count, [&](TDd a, TDd b) {
    s = FastRotatedSum(*steps_, x0, count, a, b, s, sine_ ? kSineShift : kCosineShift, origin_,
                       sine_ ? ExactSine : ExactCosine);
  });
  return true;
}

bool FastTrigDoubleDouble(double x, bool sine, double& hi, double& lo) {
  const std::uint64_t shift = sine ? kSineShift : kCosineShift;
  const TBase base = BaseOf(x);
  const bool reduced = base.origin != 0.0;
  const TDoubleDouble v =
      reduced ? Evaluate<false, true>(x, shift, base) : Evaluate<false, false>(x, shift, base);
  FastTwoSum(v.r, v.rl, hi, lo);
  // r = 0: the rounding always agrees, so only the range and the zeros decide.
  const TDoubleDouble at{0.0, 0.0, v.th, v.j, v.n};
  return !std::isnan(reduced ? Decide<true>(x, base, at) : Decide<false>(x, base, at));
}

std::vector<std::string> FastTrigVariants() {
  CpuInit();
  std::vector<std::string> names;
  for (const TVariant& v : kVariants)
    if (v.supported()) names.emplace_back(v.name);
  return names;
}

void FastTrigBlockWith(const std::string& variant, bool sine, const double* x, double* y,
                       int count) {
  if (const TVariant* v = Named(variant)) {
    TBase origin;
    v->block(x, y, count, sine ? kSineShift : kCosineShift, origin);
  }
}

void FastTrigRotatedWith(const std::string& variant, bool sine, double step, double x0, double* y,
                         int count) {
  std::fill(y, y + count, std::numeric_limits<double>::quiet_NaN());
  const std::shared_ptr<const TTrigSteps> steps = StepsOf(step);
  const TVariant* v = Named(variant);
  if (!steps || v == nullptr) return;
  // Block by block as a pass goes, the anchor carried over.
  TTrigAnchor anchor;
  TBase origin;
  for (int start = 0, n; start < count && Holds(*steps, x0); start += n) {
    n = std::min(count - start, kSteps);
    RotateBlock(*steps, sine, anchor, origin, x0, n,
                [&](TDd a, TDd b) { v->rotated(*steps, n, a, b, y + start); });
  }
}
