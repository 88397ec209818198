#include "integration/ExactBlockSum.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

// Why a block's rounded additions may be done in any order:
//  - Let |s| lie in the binade [2^e, 2^(e+1)), where the doubles are the multiples of its unit
//    u = 2^(e-52): s = ±m·u with 2^52 <= m < 2^53. While the exact sum s + t stays within the
//    binade, its rounding to nearest is the nearest multiple of u: fl(s + t) = s + u·k with
//    k = t/u rounded to the nearest integer. t/u is exact (a power of two apart; a t so small
//    that t/u underflows lies far below u/2 and gives k = 0 either way).
//  - k does not depend on s, except at a tie, t/u an integer and a half, where the parity of
//    m decides (ties to even). A block with a tie goes the loop's way.
//  - So while every partial sum stays within the binade, the block's result is ±(m + Σk)·u,
//    with the k summed exactly in 64-bit integers in any order. The partial sums m + k_0 + ...
//    lie between m + N and m + P, N the sum of the negative k and P of the positive ones, and
//    each exact sum before its rounding lies within 1/2 of one of them, on the side its term
//    points to: m + N − 1 >= 2^52 where a term is negative and m + P + 1 < 2^53 where one is
//    positive keep them all inside, where neither an exact sum nor its rounding can reach the
//    binade below (spaced u/2) or 2^53·u.
//  - s = 0 (the start of a pass), subnormal or tiny s, |t/u| >= 2^51 (a term near the binade's
//    size), NaN and infinities: the loop's way.
//  - The abscissas are the same sum with one term repeated: x_(i+1) = fl(x_i + h) = x_i + d,
//    d = u·k with k = h/u rounded, so that x_i = x_0 + i·d exactly while they stay within x's
//    binade (and h/u is no tie); x_0 + i·d is then computed exactly, i·d being a multiple of u
//    below the binade's width.
// k = t/u rounded: t/u + kShifter lands in [2^52, 2^53), where the doubles are the integers,
// so its bits minus kShifter's are k, in integer arithmetic that the compiler vectorizes.

namespace {

constexpr double kShifter = 0x1.8p52;
constexpr std::uint64_t kShifterBits = std::bit_cast<std::uint64_t>(kShifter);
// Terms up to a quarter of the binade: |t/u| below it keeps t/u + kShifter in kShifter's binade.
constexpr double kLargestTerm = 0x1p51;
constexpr std::int64_t kBinadeLow = std::int64_t{1} << 52;
constexpr std::int64_t kBinadeHigh = std::int64_t{1} << 53;
constexpr std::uint64_t kSignificand = (std::uint64_t{1} << 52) - 1;
// From this biased exponent on, 1/u = 2^(1075 − biased) is a normal double.
constexpr int kSmallestExponent = 53;

// For a normal |s| in a binade whose 1/u is a double: m = |s|/u, and ±1/u with s's sign (terms
// then count positive toward larger |s|); false for anything else.
bool Binade(double s, std::int64_t& m, double& inverse) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(s);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  if (biased < kSmallestExponent || biased == 0x7ff) return false;
  m = static_cast<std::int64_t>((bits & kSignificand) | (kSignificand + 1));
  inverse = std::bit_cast<double>(static_cast<std::uint64_t>(2098 - biased) << 52);
  if (s < 0) inverse = -inverse;
  return true;
}

// t/u rounded to the nearest integer, for |t/u| < kLargestTerm.
inline std::int64_t Nearest(double v) {
  return static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(v + kShifter) - kShifterBits);
}

// Whether v = t/u is a tie, out of range or NaN: the loop's way.
inline bool Unsafe(double v) {
  const double k = (v + kShifter) - kShifter;
  return !(std::fabs(v) < kLargestTerm) | (std::fabs(k - v) == 0.5);
}

// One pass over the block, in the vector width: Σk as the bits of v + kShifter summed modulo
// 2^64 (kShifter's taken off after), Σ|v|, the ties counted, and the terms of each sign.
struct TBlockCounts {
  std::uint64_t sum;
  double total, ties, up, down;  // up, down: how many v > 0, v < 0
};

[[gnu::always_inline]] inline TBlockCounts Count(const double* t, int count, double inverse) {
  std::uint64_t sum = 0;
  double total = 0.0, ties = 0.0, up = 0.0, down = 0.0;
  for (int i = 0; i < count; ++i) {
    const double v = t[i] * inverse;
    const double w = v + kShifter;
    total += std::fabs(v);  // below kLargestTerm only if every |v| is, and no NaN or infinity
    ties += std::fabs((w - kShifter) - v) == 0.5 ? 1.0 : 0.0;
    up += v > 0 ? 1.0 : 0.0;
    down += v < 0 ? 1.0 : 0.0;
    sum += std::bit_cast<std::uint64_t>(w);
  }
  return {sum - static_cast<std::uint64_t>(count) * kShifterBits, total, ties, up, down};
}

#if defined(__x86_64__)
[[gnu::target("avx2")]] TBlockCounts CountAvx2(const double* t, int count, double inverse) {
  return Count(t, count, inverse);
}
#endif

TBlockCounts CountBaseline(const double* t, int count, double inverse) {
  return Count(t, count, inverse);
}

// The widest the processor has: the same integers and comparisons either way.
using TCount = TBlockCounts (*)(const double*, int, double);
TCount PickCount() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return CountAvx2;
#endif
  return CountBaseline;
}

const TCount FastCount = PickCount();

}  // namespace

bool ExactBlockSum(double& s, const double* t, int count) {
  std::int64_t m;
  double inverse;
  if (!Binade(s, m, inverse)) return false;
  const TBlockCounts c = FastCount(t, count, inverse);
  if (!(c.total < kLargestTerm) || c.ties != 0.0) return false;
  const auto sum = static_cast<std::int64_t>(c.sum);
  // P and N: exact where the terms share a sign (the usual case), else both within Σ|k| <=
  // Σ|v| + count/2, taken generously (Σ|v| as summed in double is within 2^-45 of it).
  std::int64_t positive = sum, negative = sum;
  if (c.down > 0.0 && c.up > 0.0) {
    const auto bound = static_cast<std::int64_t>(c.total * (1.0 + 0x1p-40)) + count + 1;
    positive = bound;
    negative = -bound;
  } else if (c.down > 0.0) {
    positive = 0;
  } else {
    negative = 0;
  }
  if (!(m + negative - (c.down > 0.0) >= kBinadeLow && m + positive + (c.up > 0.0) < kBinadeHigh))
    return false;
  // ±(m + Σk)·u: the same binade, so the significand moves by Σk.
  s = std::bit_cast<double>(std::bit_cast<std::uint64_t>(s) + c.sum);
  return true;
}

double BlockSum(double s, const double* t, int count) {
  if (ExactBlockSum(s, t, count)) return s;
  for (int i = 0; i < count; ++i) s = s + t[i];
  return s;
}

double BinadeStep(double x, double h, int count) {
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  std::int64_t m;
  double inverse;
  if (!Binade(x, m, inverse)) return kNone;
  const double v = h * inverse;
  if (Unsafe(v)) return kNone;
  const std::int64_t k = Nearest(v);
  // The abscissas move one way, from m to the last: the ends bound them, and the exact sums
  // before rounding lie within 1/2 of them, on the side the step points to.
  const std::int64_t last = m + k * count;
  if (!(std::min(m, last) - (v < 0) >= kBinadeLow && std::max(m, last) + (v > 0) < kBinadeHigh))
    return kNone;
  return static_cast<double>(k) / inverse;  // ±k·u, exact
}

bool ExactBlockAbscissas(double& x, double h, double* xs, int count) {
  const double d = BinadeStep(x, h, count);
  if (std::isnan(d)) return false;
  const double x0 = x;
  for (int i = 0; i < count; ++i) xs[i] = x0 + static_cast<double>(i) * d;
  x = x0 + static_cast<double>(count) * d;
  return true;
}

void BlockAbscissas(double& x, double h, double* xs, int count) {
  if (ExactBlockAbscissas(x, h, xs, count)) return;
  for (int i = 0; i < count; ++i) {
    xs[i] = x;
    x = x + h;
  }
}
