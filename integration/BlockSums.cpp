#include "integration/BlockSums.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "integration/BlockSumLanes.h"
#include "integration/InstructionSets.h"

using namespace integration::detail;

// Why a block's rounded additions may be done in any order:
//  - Let |s| lie in the binade [2^e, 2^(e+1)), where the doubles are the multiples of its unit
//    u = 2^(e-52): s = ±m·u with 2^52 <= m < 2^53. While the exact sum s + t stays within the
//    binade, its rounding to nearest is the nearest multiple of u: fl(s + t) = s + u·k with
//    k = t/u rounded to the nearest integer. t/u is exact (a power of two apart; a t so small
//    that t/u underflows lies far below u/2 and gives k = 0 either way).
//  - k does not depend on s, except at a tie, t/u an integer and a half, where the parity of
//    m decides (ties to even): a block with a tie goes the loop's way, except the x pass's on a
//    grid (GridSum), where the ties come at a fixed period and are settled in closed form. (In
//    general a tie's k could be had from the parities of the k before it, a prefix XOR restarted
//    at each tie, but no compiler here vectorizes that scan, and one lane at a time it costs
//    more than the loop.)
//  - So while every partial sum stays within the binade, the block's result is ±(m + Σk)·u,
//    with the k summed exactly in 64-bit integers in any order. The partial sums m + k_0 + ...
//    lie between m + N and m + P, N the sum of the negative k and P of the positive ones, and
//    each exact sum before its rounding lies within 1/2 of one of them, on the side its term
//    points to: m + N − 1 >= 2^52 where a term is negative and m + P + 1 < 2^53 where one is
//    positive keep them all inside, where neither an exact sum nor its rounding can reach the
//    binade below (spaced u/2) or 2^53·u. P and N are (Σk ± Σ|k|)/2, |k| being |t/u| rounded.
//  - s = 0 (the start of a pass), subnormal or tiny s, |t/u| >= 2^51 (a term near the binade's
//    size), NaN and infinities: the loop's way.
//  - A term known only to within `slack` units (a cosine made in the loop, not rounded yet): its
//    k is sure where t/u lies further than that from an integer and a half; a block with any
//    other goes the loop's way.
//  - The abscissas are the same sum with one term repeated: x_(i+1) = fl(x_i + h) = x_i + d,
//    d = u·k with k = h/u rounded, so that x_i = x_0 + i·d exactly while they stay within x's
//    binade (and h/u is no tie); x_0 + i·d is then computed exactly, i·d being a multiple of u
//    below the binade's width.
//  - The products: fl(y·h)/u = fl(y·(h/u)) where y·h and h/u are normal doubles (a power of
//    two apart, rounded alike); where y·h is below the normal range the two differ by at most
//    2^-1075/u <= 2^-53, within a slack of 2^-52.
// k = t/u rounded: t/u + kShifter lands in [2^52, 2^53), where the doubles are the integers,
// so its bits minus kShifter's are k, in integer arithmetic that the compiler vectorizes.

namespace {

constexpr double kSmallestNormal = std::numeric_limits<double>::min();

[[gnu::always_inline]] inline bool ProductTermSum(double& s, const double* y, double h, int count) {
  TSumBinade binade;
  if (!SumBinade(s, binade)) return false;
  const double scale = h * binade.inverse;  // h/u, exact where normal
  // Terms up to |h| each: the partial sums' span is Σ|k|, which must stay below the binade's
  // width; where count·|h/u| is twice that, the terms would have to be small or few.
  const double size = std::fabs(scale);
  if (!(size * static_cast<double>(count) < 0x1p53) || !(size >= kSmallestNormal)) return false;
  return AddLanes(
      s, binade, count, {size, 0, kSubnormalSlack}, [&](int i) __attribute__((always_inline)) {
        return y[i] * scale;
      });
}

// Products on a grid of 2^-12 units (dyadic limits and steps, where ties are common) are summed
// in closed form, below this size: 53 bits, 12 of them below the unit, so that each product on
// the grid is a double and the loop's rounded product the exact one.
constexpr double kGrid = 0x1p12;
constexpr double kLargestOnGrid = 0x1p41;

// Σ floor((a·i + b)/m) for i < n, modulo 2^64, with a·n + b below 2^64 once a, b < m: the
// Euclid-like reduction, O(log m) steps. Each step takes the whole multiples of m out of a and
// b, then counts the same lattice points under the line by columns instead of rows.
std::uint64_t FloorSum(std::uint64_t n, std::uint64_t m, std::uint64_t a, std::uint64_t b) {
  std::uint64_t sum = 0;
  for (;;) {
    if (a >= m) {
      sum += n * (n - 1) / 2 * (a / m);
      a %= m;
    }
    if (b >= m) {
      sum += n * (b / m);
      b %= m;
    }
    const std::uint64_t top = a * n + b;
    if (top < m) return sum;
    n = top / m;
    b = top % m;
    std::swap(m, a);
  }
}

// Σk the loop adds for products v_i = (start + i·step)/2^12, i < count, from significand m: each
// k is v_i rounded to nearest, a tie (v_i = n + 1/2) to the n or n + 1 that leaves the running
// significand even. All in integers, in a few floor sums, whatever the count:
//  - Σ floor((V_i + 2^11 − 1)/2^12) is Σk with each tie's n in place of its k.
//  - The ties are the i with V_i ≡ 2^11 (mod 2^12): one every P = 2^12/g lanes (g the largest
//    power of two dividing step, at most 2^12) from the first, t0. Moving P lanes on moves every
//    V by a multiple of 2^12, so every k and n by D = P·step/2^12.
//  - A tie takes n + 1 where m + n is odd at it. After a tie m is even, so from the second tie on
//    this parity is that of n and the k since the tie before, the same sum P lanes on plus P·D:
//    every later tie decides as the second does, or alternately where P·D is odd (P = 1).
std::uint64_t GridSum(std::int64_t start, std::int64_t step, std::int64_t count, std::int64_t m) {
  constexpr std::int64_t kUnit = 1 << 12, kHalf = kUnit / 2;
  // Added to every V to make it positive, so that the floors are unsigned divisions.
  constexpr std::uint64_t kOffset = std::uint64_t{1} << 62;
  // Σ floor((V_i + c)/2^12) for lo <= i < hi, the V taken upwards.
  const auto floors = [&](std::int64_t lo, std::int64_t hi, std::int64_t c) -> std::uint64_t {
    if (hi <= lo) return 0;
    const auto n = static_cast<std::uint64_t>(hi - lo);
    const std::int64_t low = start + (step >= 0 ? lo : hi - 1) * step;
    return FloorSum(n, kUnit, step >= 0 ? step : -step,
                    static_cast<std::uint64_t>(low + c) + kOffset) -
           n * (kOffset / kUnit);
  };
  const std::uint64_t rounded = floors(0, count, kHalf - 1);
  const std::uint64_t ties = floors(0, count, kHalf) - rounded;
  if (ties == 0) return rounded;
  // The first tie: start + t0·step ≡ 2^11 (mod 2^12), solvable since there is one.
  std::int64_t period = 1, t0 = 0;
  if (step % kUnit != 0) {
    const std::int64_t grain = step & -step;  // the largest power of two dividing step
    period = kUnit / grain;
    auto odd = static_cast<std::uint64_t>(step / grain), inverse = odd;  // modulo 2^64
    for (int i = 0; i < 5; ++i) inverse *= 2 - odd * inverse;            // 3, 6, ... 96 bits
    t0 = static_cast<std::int64_t>(static_cast<std::uint64_t>((kHalf - start) / grain) * inverse &
                                   static_cast<std::uint64_t>(period - 1));
  }
  const auto n = [&](std::int64_t t) {  // floor(V_t/2^12), a tie's lower neighbour
    return static_cast<std::uint64_t>((start + t * step) >> 12);
  };
  std::uint64_t extra = (static_cast<std::uint64_t>(m) + floors(0, t0, kHalf - 1) + n(t0)) & 1;
  if (ties > 1) {
    const std::int64_t t1 = t0 + period;
    const std::uint64_t second = (floors(t0 + 1, t1, kHalf - 1) + n(t1)) & 1;
    const std::uint64_t later = ties - 1;
    const bool alternate = period == 1 && ((step / kUnit) & 1) != 0;
    extra += alternate ? (later + second) / 2 : later * second;
  }
  return rounded + extra;
}

template <bool kFma>
[[gnu::always_inline]] inline bool LinearTermSum(double& x, double h, int count, double& s) {
  TSumBinade binade;
  if (count <= 0 || !SumBinade(s, binade)) return false;
  const double d = BinadeStep(x, h, count);
  if (std::isnan(d)) return false;
  const double scale = h * binade.inverse;
  const double x0 = x, last = x0 + static_cast<double>(count - 1) * d;
  // Products of one sign, monotone in x: the ends bound them, and where theirs are normal, all
  // are, and exact ties stay exact.
  if (!(std::fabs(scale) >= kSmallestNormal) ||
      !(std::min(std::fabs(x0), std::fabs(last)) * std::fabs(h) >= kSmallestNormal))
    return false;
  const double largest = std::max(std::fabs(x0 * scale), std::fabs(last * scale));
  const int sign = (x0 > 0.0) == (scale > 0.0) ? 1 : -1;
  // Runs that surely leave the sum's binade are not summed first: Σk lies within count/2 of
  // Σv, and Σv within a few units of this.
  const double total = std::fabs(x0 + last) * 0.5 * static_cast<double>(count) * std::fabs(scale);
  const double room = sign > 0 ? static_cast<double>(kBinadeHigh - binade.m)
                               : static_cast<double>(binade.m - kBinadeLow);
  if (total > room + static_cast<double>(count) + 16.0) return false;
  // The products x0·(h/u) + i·d·(h/u), exact, on the grid where x0's, d's and h/u's lowest bits
  // make both parts multiples of 2^-12 (the rounded products' lying on it proves nothing): then
  // in closed form.
  const double grain = LowestBit(scale) * kGrid;
  if (largest < kLargestOnGrid && d != 0.0 && std::fabs(d * scale) < kLargestOnGrid &&
      LowestBit(x0) * grain >= 1.0 && LowestBit(d) * grain >= 1.0) {
    const double start = x0 * scale * kGrid, step = d * scale * kGrid;  // exact integers
    const auto sum = static_cast<std::int64_t>(GridSum(
        static_cast<std::int64_t>(start), static_cast<std::int64_t>(step), count, binade.m));
    if (!AddWithinBinade(s, binade, sum, sum < 0 ? -sum : sum, sign)) return false;
  } else if (!AddLanes(
                 s, binade, count, {largest, sign, 0.0}, [&](int i) __attribute__((always_inline)) {
                   return MulAdd<kFma>(static_cast<double>(i), d, x0) * scale;
                 })) {
    return false;
  }
  x = x0 + static_cast<double>(count) * d;
  return true;
}

// One version per vector width, chosen once by what the processor has: the same integers and
// comparisons either way.
#if defined(__x86_64__)
[[gnu::target("avx2,fma")]] bool ProductSumAvx2(double& s, const double* y, double h, int count) {
  return ProductTermSum(s, y, h, count);
}
[[gnu::target("avx2,fma")]] bool LinearSumAvx2(double& x, double h, int count, double& s) {
  return LinearTermSum<true>(x, h, count, s);
}
#endif

bool ProductSumBaseline(double& s, const double* y, double h, int count) {
  return ProductTermSum(s, y, h, count);
}
bool LinearSumBaseline(double& x, double h, int count, double& s) {
  return LinearTermSum<false>(x, h, count, s);
}

struct TSums {
  bool (*products)(double&, const double*, double, int);
  bool (*linear)(double&, double, int, double&);
};

// Wherever AVX2 runs, AVX-512 processors too, the AVX2 versions: wider lanes gain nothing in
// sums bound by one chain.
TSums PickSums() {
#if defined(__x86_64__)
  if (Supports(TInstructionSet::Avx2)) return {ProductSumAvx2, LinearSumAvx2};
#endif
  return {ProductSumBaseline, LinearSumBaseline};
}

const TSums Sums = PickSums();

}  // namespace

bool ProductSumAtOnce(double& s, const double* y, double h, int count) {
  return Sums.products(s, y, h, count);
}

double ProductSum(double s, const double* y, double h, int count) {
  if (ProductSumAtOnce(s, y, h, count)) return s;
    // Else in order: the one chain of additions bounds it, the fewer instructions around it the
    // better.
#pragma GCC unroll 4
  for (int i = 0; i < count; ++i) s = s + y[i] * h;
  return s;
}

bool ProductSumBelowNormal(double& s, const double* y, double h, int count) {
  constexpr int kUnitScale = 1074;  // 2^-1074, the smallest subnormal, becomes 1
  constexpr int kChunk = 512;
  double lanes[4] = {0.0, 0.0, 0.0, 0.0};  // four chains of comparisons, not one
  for (int i = 0; i < count; ++i) {
    const double size = std::fabs(y[i]);
    lanes[i % 4] = size <= lanes[i % 4] ? lanes[i % 4] : size;  // NaN stays
  }
  double largest = 0.0;
  for (const double lane : lanes) largest = lane <= largest ? largest : lane;
  const double unitsPerStep = std::ldexp(h, kUnitScale);
  // fl(largest·h) < 2^-1022 keeps every |y·h| below it (k below 2^52); Dekker's split wants
  // its factors below 2^996; the scaled sum stays far inside the range.
  if (!(largest * std::fabs(h) < 0x1p-1022) || !(std::fabs(unitsPerStep) < 0x1p995) ||
      !(largest < 0x1p995) || !(std::fabs(s) < 0x1p-100))
    return false;
  double units = std::ldexp(s, kUnitScale);
  for (int start = 0; start < count; start += kChunk) {
    const int chunk = std::min(kChunk, count - start);
    double k[kChunk];
    for (int i = 0; i < chunk; ++i) {
      // fl(y·h) is y·h rounded to a multiple of 2^-1074, ties to even: the exact y·H = p + e
      // rounded to an integer. p rounds to its nearest integer (p + c lies where the doubles
      // are the integers, c even); only where p lies halfway can e, on the side it points to,
      // move it one further.
      double p, e;
      TwoProduct<false>(y[start + i], unitsPerStep, p, e);
      const double c = std::copysign(0x1p52, p);
      const double nearest = (p + c) - c;
      const double past = p - nearest;  // exact, within 1/2
      // In integers, which vectorize: |past| = 1/2, e not 0 and of past's sign.
      const auto pastBits = std::bit_cast<std::uint64_t>(past);
      const auto errorBits = std::bit_cast<std::uint64_t>(e);
      const bool beyondTie = (pastBits << 1) == (std::bit_cast<std::uint64_t>(0.5) << 1) &&
                             (errorBits << 1) != 0 && ((pastBits ^ errorBits) >> 63) == 0;
      const std::uint64_t move = beyondTie ? std::bit_cast<std::uint64_t>(2.0 * past) : 0;
      k[i] = nearest + std::bit_cast<double>(move);
    }
    // Integers below 2^53 add exactly in any order: four chains at once where every partial
    // sum stays below it, else the loop's additions, without subnormal operands either way.
    const double reach = static_cast<double>(chunk) * (largest * std::fabs(unitsPerStep) + 1.0);
    if (std::fabs(units) + reach * (1.0 + 0x1p-40) < 0x1p53) {
      double sums[4] = {units, 0.0, 0.0, 0.0};
      for (int i = 0; i < chunk; ++i) sums[i % 4] += k[i];
      units = (sums[0] + sums[1]) + (sums[2] + sums[3]);
    } else {
      for (int i = 0; i < chunk; ++i) units = units + k[i];
    }
  }
  s = std::ldexp(units, -kUnitScale);
  return true;
}

bool LinearSumAtOnce(double& x, double h, int count, double& s) {
  return Sums.linear(x, h, count, s);
}

namespace {

// Sums that stay below 2^-900, where s's unit may be too small for its inverse to be a double
// (and below 2^-1022 every addition meets a subnormal): the same additions scaled by 2^1000. A
// power of two keeps each rounding while the result is normal in both, and below the normal
// range the additions are exact in both.
constexpr double kTinySum = 0x1p-900;
constexpr int kTinyScale = 1000;

}  // namespace

double RepeatedSum(double s, double t, std::int64_t count) {
  if (count <= 0) return s;
  if (t == 0.0) return s + t;  // once or count times alike (−0 + 0 is +0)
  // Scaled, every value but 0 is 2^-74 or more: this never comes back here.
  if (std::fabs(s) + 2.0 * static_cast<double>(count) * std::fabs(t) < kTinySum)
    return std::ldexp(RepeatedSum(std::ldexp(s, kTinyScale), std::ldexp(t, kTinyScale), count),
                      -kTinyScale);
  while (count > 0) {
    // One addition the loop's way: it enters a binade, or settles a tie's parity.
    s = s + t;
    --count;
    TSumBinade binade;
    if (count == 0 || !SumBinade(s, binade)) continue;
    const double v = t * binade.inverse;
    // Every addition from here moves m by the same k; an odd m under a tie is made even by one
    // more addition.
    if (!StepsByNearest(v, binade.m)) continue;
    const std::int64_t k = Nearest(v);
    if (k == 0) return s;  // s + t rounds back to s, ever after
    // As many as keep m + j·k, and the exact sums within 1/2 of it, inside the binade.
    const std::int64_t room =
        k > 0 ? (kBinadeHigh - 2 - binade.m) / k : (binade.m - kBinadeLow - 1) / -k;
    const std::int64_t steps = std::min(room, count);
    if (steps <= 0) continue;
    s = std::bit_cast<double>(std::bit_cast<std::uint64_t>(s) +
                              static_cast<std::uint64_t>(steps * k));
    count -= steps;
  }
  return s;
}

double BinadeStep(double x, double h, int count) {
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  TSumBinade binade;
  if (!SumBinade(x, binade)) return kNone;
  const double v = h * binade.inverse;
  if (!StepsByNearest(v, binade.m)) return kNone;
  const std::int64_t k = Nearest(v);
  // Steps that together pass the binade's width leave it; tested before k·count can overflow.
  if (count > 0 && (k < 0 ? -k : k) > kBinadeHigh / count) return kNone;
  // The abscissas move one way, from m to the last: the ends bound them, and the exact sums
  // before rounding lie within 1/2 of them, on the side the step points to.
  const std::int64_t last = binade.m + k * count;
  if (!(std::min(binade.m, last) - (v < 0) >= kBinadeLow &&
        std::max(binade.m, last) + (v > 0) < kBinadeHigh))
    return kNone;
  return static_cast<double>(k) / binade.inverse;  // ±k·u, exact
}

bool AbscissasAtOnce(double& x, double h, double* xs, int count) {
  const double d = BinadeStep(x, h, count);
  if (std::isnan(d)) return false;
  const double x0 = x;
  for (int i = 0; i < count; ++i) xs[i] = x0 + static_cast<double>(i) * d;
  x = x0 + static_cast<double>(count) * d;
  return true;
}

void BlockAbscissas(double& x, double h, double* xs, int count) {
  if (AbscissasAtOnce(x, h, xs, count)) return;
  for (int i = 0; i < count; ++i) {
    xs[i] = x;
    x = x + h;
  }
}
