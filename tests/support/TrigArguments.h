#pragma once

// Arguments that stress the cosine and sine: random ones of every magnitude up to 2^70, ones
// next to multiples of π/2 and of the table step π/512 (deepest cancellation) at every
// magnitude, ones whose value lies right at the fast path's decision boundary, the edge values
// (±0, subnormals, range limits, infinities, NaN), and runs of abscissas as a pass makes them.
// Plain C++: the same generator serves the host and the cross-built tests.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "integration/FastTrig.h"
#include "support/FastTrigTesting.h"

namespace trig_arguments {

enum class TKind {
  Typical,
  AnyMagnitude,
  Large,
  NearQuarterTurns,
  NearTableSteps,
  AtDecision,
  Edge,
  PassRuns,
  SteppedPasses
};
inline constexpr TKind kKinds[] = {
    TKind::Typical,        TKind::AnyMagnitude,     TKind::Large,
    TKind::NearTableSteps, TKind::NearQuarterTurns, TKind::AtDecision,
    TKind::Edge,           TKind::PassRuns,         TKind::SteppedPasses};

inline const char* Name(TKind kind) {
  switch (kind) {
    case TKind::Typical:
      return "typical";
    case TKind::AnyMagnitude:
      return "any magnitude";
    case TKind::Large:
      return "2^10 to 2^64";
    case TKind::NearQuarterTurns:
      return "near k*pi/2";
    case TKind::NearTableSteps:
      return "near k*pi/512";
    case TKind::AtDecision:
      return "at the decision boundary";
    case TKind::Edge:
      return "edge values";
    case TKind::PassRuns:
      return "runs x, x + h, ...";
    case TKind::SteppedPasses:
      return "passes that keep to their step";
  }
  return "";
}

// m representations away; in unsigned arithmetic, which wraps instead of overflowing.
inline double Ulps(double x, std::int64_t m) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) + static_cast<std::uint64_t>(m));
}

inline std::vector<double> EdgeValues() {
  const double inf = std::numeric_limits<double>::infinity();
  const double tiny = std::numeric_limits<double>::denorm_min();
  std::vector<double> v = {0.0,     -0.0,    tiny,    -tiny,  0x1p-1022,   0x1p-900,
                           0x1p-60, 0x1p-32, 0x1p-28, 0x1p-4, 0.5,         1.0,
                           2.0,     0x1p15,  0x1p16,  0x1p17, 0x1p52,      0x1p62,
                           0x1p63,  0x1p64,  1e300,   inf,    std::nan("")};
  const std::size_t n = v.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(v[i]) || v[i] == 0.0) continue;
    for (const std::int64_t m : {-2, -1, 1, 2}) v.push_back(Ulps(v[i], m));
  }
  for (std::size_t i = 0, m = v.size(); i < m; ++i) v.push_back(-v[i]);
  return v;
}

// A random double of magnitude 2^lo to 2^hi, either sign.
inline double OfMagnitude(std::mt19937_64& rng, int lo, int hi) {
  std::uniform_int_distribution<int> e(lo, hi - 1);
  const std::uint64_t bits = rng();
  const double unit = std::ldexp(static_cast<double>((bits >> 11) | (std::uint64_t{1} << 52)), -52);
  return std::ldexp(bits & 1 ? -unit : unit, e(rng));
}

// The double nearest k·step for a double k, step = hi + lo, within an ulp or so.
inline double Multiple(double k, double hi, double lo) {
  const double p = k * hi;
  const double e = std::fma(k, hi, -p);
  return p + (e + k * lo);
}

// π/2 and π/512 (the fast path's table step) as double-doubles.
inline constexpr double kHalfPiHi = 0x1.921fb54442d18p+0, kHalfPiLo = 0x1.1a62633145c07p-54;
inline constexpr double kStepHi = 0x1.921fb54442d18p-8, kStepLo = 0x1.1a62633145c07p-62;

// The rotations' blocks (FastTrig.h): a pass's kBlockSize abscissas.
inline constexpr int kRotatedBlock = kBlockSize;

// Fills x with n arguments of the kind; `sine` picks the boundary cases of the sine.
inline void Fill(TKind kind, bool sine, std::mt19937_64& rng, double* x, int n) {
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  switch (kind) {
    case TKind::Typical:
      for (int i = 0; i < n; ++i) x[i] = 8.0 * unit(rng);
      return;
    case TKind::AnyMagnitude:
      // Random sign and significand, exponent from the subnormals up to 2^70.
      for (int i = 0; i < n; ++i) {
        const std::uint64_t bits = rng();
        const std::uint64_t exponent = bits % (1023 + 70 + 1);
        x[i] = std::bit_cast<double>((bits & 0x800fffffffffffffu) | (exponent << 52));
      }
      return;
    case TKind::Large:
      for (int i = 0; i < n; ++i) x[i] = OfMagnitude(rng, 10, 64);
      return;
    case TKind::NearQuarterTurns:
    case TKind::NearTableSteps: {
      // The doubles next to k·step for every magnitude of k·step up to 2^63.
      const bool quarter = kind == TKind::NearQuarterTurns;
      const double hi = quarter ? kHalfPiHi : kStepHi, lo = quarter ? kHalfPiLo : kStepLo;
      std::uniform_int_distribution<std::int64_t> m(-3, 3);
      for (int i = 0; i < n; ++i) {
        const double k = std::nearbyint(OfMagnitude(rng, 0, 63) / hi);
        x[i] = Ulps(Multiple(k, hi, lo), m(rng));
      }
      return;
    }
    case TKind::AtDecision: {
      // Values within a few percent of the fast path's bound from a point where the rounding to
      // 64 bits and then to double changes (a midpoint between doubles ± half a unit of the 64th
      // bit): cos near kπ, sin near π/2 + kπ, at 2^-26..2^-16 from there, where one Newton step
      // from the fast double-double value lands close enough.
      std::uniform_int_distribution<int> k(-3, 3), e(-26, -16), side(0, 1);
      for (int i = 0; i < n; ++i) {
        const double kk = 2.0 * k(rng) + (sine ? 1.0 : 0.0);
        const double base = Multiple(kk, kHalfPiHi, kHalfPiLo);
        const double x0 = base + std::ldexp(unit(rng), e(rng));
        double fh, fl, sh, sl;
        FastTrigDoubleDouble(x0, sine, fh, fl);
        FastTrigDoubleDouble(x0, !sine, sh, sl);
        const double slope = sine ? sh : -sh;
        // |f| in [1/2, 1): doubles 2^-53 apart; the midpoint below or above fh.
        const double toMidpoint = (side(rng) ? 0x1p-54 : -0x1p-54);
        const double bound = 0x1.92p-65 * (1 + unit(rng) / 32);
        const double offset = (side(rng) ? 0x1p-65 : -0x1p-65) + (side(rng) ? bound : -bound);
        const double target = (fh < 0 ? -1.0 : 1.0) * (toMidpoint + offset);
        x[i] = slope == 0 ? x0 : x0 + (target - fl) / slope;
      }
      return;
    }
    case TKind::PassRuns: {
      // What a pass asks for: x advanced by repeated addition of a small step, so that a whole
      // block usually shares one row and one reduced origin. Runs start at any magnitude up to
      // 2^63 or next to a zero of the result.
      std::uniform_int_distribution<int> e(12, 50), start(0, 3);
      for (int i = 0; i < n;) {
        double x0 = OfMagnitude(rng, -4, 63);
        if (start(rng) == 0)
          x0 = Ulps(Multiple(std::nearbyint(x0 / kHalfPiHi), kHalfPiHi, kHalfPiLo), -300);
        const double h = std::ldexp(std::fabs(x0) * (1.0 + std::fabs(unit(rng))), -e(rng));
        const int run = std::min(n - i, 16 << start(rng) * 4);
        for (int r = 0; r < run; ++r, ++i) {
          x[i] = x0;
          x0 = x0 + h;
        }
      }
      return;
    }
    case TKind::SteppedPasses: {
      // Blocks of 256 from passes whose lower limit and step have few significant bits, so that
      // x0 + i·h is exact (the rotations take them), at every magnitude up to 2^62; a quarter
      // start next to a zero of the result.
      std::uniform_int_distribution<int> bits(1, 20), fine(8, 40), start(0, 3);
      for (int i = 0; i < n; i += kRotatedBlock) {
        double x0 = OfMagnitude(rng, -4, 62);
        const int unit = std::ilogb(x0) - fine(rng);
        if (start(rng) == 0) x0 = Multiple(std::nearbyint(x0 / kHalfPiHi), kHalfPiHi, kHalfPiLo);
        const double odd = static_cast<double>((rng() & ((std::uint64_t{1} << bits(rng)) - 1)) | 1);
        const double h = std::ldexp(odd, unit - bits(rng) / 2);
        x0 = std::ldexp(std::nearbyint(std::ldexp(x0, -unit)), unit);
        for (int r = 0; r < kRotatedBlock && i + r < n; ++r) {
          x[i + r] = x0;
          x0 = x0 + h;
        }
      }
      return;
    }
    case TKind::Edge: {
      const std::vector<double> s = EdgeValues();
      for (int i = 0; i < n; ++i) x[i] = s[static_cast<std::size_t>(i) % s.size()];
      return;
    }
  }
}

struct TTally {
  std::int64_t arguments = 0, fallbacks = 0, mismatches = 0;
  std::int64_t rotated = 0;         // decided by the rotations, where a block keeps to its step
  std::int64_t aloneFallbacks = 0;  // of the fast path on each argument alone
  double firstMismatch = 0.0;
  void Add(const TTally& o) {
    if (mismatches == 0 && o.mismatches != 0) firstMismatch = o.firstMismatch;
    arguments += o.arguments;
    fallbacks += o.fallbacks;
    aloneFallbacks += o.aloneFallbacks;
    rotated += o.rotated;
    mismatches += o.mismatches;
  }
};

inline bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) ||
         (std::isnan(a) && std::isnan(b));
}

// Compares the fast path (on the block as given and on each argument alone, where the large
// ones take their own reduced origin) and the block with its fallback with `want`, the values
// of an independent route.
inline void Check(bool sine, const double* x, const double* want, int n, TTally& tally) {
  std::vector<double> fast(static_cast<std::size_t>(n)), full(fast.size());
  (sine ? SineBlockFastOnly : CosineBlockFastOnly)(x, fast.data(), n);
  (sine ? SineBlock : CosineBlock)(x, full.data(), n);
  for (int i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    double alone;
    (sine ? SineBlockFastOnly : CosineBlockFastOnly)(&x[k], &alone, 1);
    const bool fellBack = std::isnan(fast[k]);
    tally.fallbacks += fellBack;
    tally.aloneFallbacks += std::isnan(alone);
    if ((!fellBack && !SameBits(fast[k], want[k])) || !SameBits(full[k], want[k]) ||
        (!std::isnan(alone) && !SameBits(alone, want[k]))) {
      if (tally.mismatches++ == 0) tally.firstMismatch = x[k];
    }
  }
  // Blocks that keep to their step exactly, through the rotations in the widest width.
  const std::string widest = FastTrigVariants().front();
  std::vector<double> rotated(kRotatedBlock);
  for (int k = 0; k + 1 < n; k += kRotatedBlock) {
    const int m = std::min(kRotatedBlock, n - k);
    const double step = x[k + 1] - x[k];
    bool keeps = true;
    for (int i = 0; i < m; ++i) keeps &= x[k + i] == x[k] + i * step;
    if (!keeps) continue;
    FastTrigRotatedWith(widest, sine, step, x[k], rotated.data(), m);
    for (int i = 0; i < m; ++i) {
      const std::size_t r = static_cast<std::size_t>(i), j = static_cast<std::size_t>(k + i);
      if (std::isnan(rotated[r])) continue;
      ++tally.rotated;
      if (!SameBits(rotated[r], want[j]) && tally.mismatches++ == 0) tally.firstMismatch = x[j];
    }
  }
  tally.arguments += n;
}

}  // namespace trig_arguments
