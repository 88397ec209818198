#pragma once

// Arguments that stress the fast cosine and sine: random ones of every magnitude, ones next to
// multiples of π/2 and of the table step π/128 (deepest cancellation), ones whose value lies
// right at the fast path's decision boundary, and the edge values (±0, subnormals, range limits,
// infinities, NaN), and runs of abscissas as a pass makes them.
#include <quadmath.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace trig_arguments {

enum class TKind {
  Typical,
  AnyMagnitude,
  NearQuarterTurns,
  NearTableSteps,
  AtDecision,
  Edge,
  PassRuns
};
inline constexpr TKind kKinds[] = {
    TKind::Typical,    TKind::AnyMagnitude, TKind::NearTableSteps, TKind::NearQuarterTurns,
    TKind::AtDecision, TKind::Edge,         TKind::PassRuns};

inline const char* Name(TKind kind) {
  switch (kind) {
    case TKind::Typical:
      return "typical";
    case TKind::AnyMagnitude:
      return "any magnitude";
    case TKind::NearQuarterTurns:
      return "near k*pi/2";
    case TKind::NearTableSteps:
      return "near k*pi/128";
    case TKind::AtDecision:
      return "at the decision boundary";
    case TKind::Edge:
      return "edge values";
    case TKind::PassRuns:
      return "runs x, x + h, ...";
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
  std::vector<double> v = {0.0,     -0.0,   tiny,   -tiny, 0x1p-1022, 0x1p-900,    0x1p-60,
                           0x1p-28, 0x1p-4, 0.5,    1.0,   2.0,       0x1p16,      0x1p52,
                           0x1p62,  0x1p63, 0x1p64, 1e300, inf,       std::nan("")};
  const std::size_t n = v.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(v[i]) || v[i] == 0.0) continue;
    for (const std::int64_t m : {-2, -1, 1, 2}) v.push_back(Ulps(v[i], m));
  }
  for (std::size_t i = 0, m = v.size(); i < m; ++i) v.push_back(-v[i]);
  return v;
}

// Fills x with n arguments of the kind; `sine` picks the boundary cases of the sine.
inline void Fill(TKind kind, bool sine, std::mt19937_64& rng, double* x, int n) {
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  const __float128 pi = acosq(-1);  // quadmath.h's own constant needs GNU literals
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
    case TKind::NearQuarterTurns:
    case TKind::NearTableSteps: {
      // The doubles next to k·step for every k up to the fast path's range and beyond.
      const __float128 step = kind == TKind::NearQuarterTurns ? pi / 2 : pi / 128;
      const auto kMax = static_cast<std::int64_t>(0x1p17 / static_cast<double>(step));
      std::uniform_int_distribution<std::int64_t> k(-kMax, kMax);
      std::uniform_int_distribution<std::int64_t> m(-3, 3);
      for (int i = 0; i < n; ++i) x[i] = Ulps(static_cast<double>(k(rng) * step), m(rng));
      return;
    }
    case TKind::AtDecision: {
      // Values within a few percent of a midpoint between two doubles ± the decision bound,
      // where the derivative is small enough to place them: cos near kπ, sin near π/2 + kπ,
      // at 2^-26..2^-16 from there, where one Newton step lands within the bound's tolerance.
      std::uniform_int_distribution<int> k(-3, 3), e(-26, -16);
      std::uniform_int_distribution<int> side(0, 1);
      for (int i = 0; i < n; ++i) {
        const __float128 base = k(rng) * pi + (sine ? pi / 2 : 0);
        const double delta = std::ldexp(unit(rng), e(rng));
        const double x0 = static_cast<double>(base + delta);
        const __float128 f = sine ? sinq(x0) : cosq(x0);
        const __float128 slope = sine ? cosq(x0) : -sinq(x0);
        // |f| in [1/2, 1): doubles 2^-53 apart, midpoints at odd multiples of 2^-54.
        const __float128 a = fabsq(f) * static_cast<__float128>(0x1p53);
        const __float128 midpoint =
            (floorq(a) + static_cast<__float128>(0.5)) * static_cast<__float128>(0x1p-53);
        const __float128 bound = static_cast<__float128>(0x1.81p-62) * (1 + unit(rng) / 32);
        const __float128 target = (midpoint + (side(rng) ? bound : -bound)) * (f < 0 ? -1 : 1);
        x[i] = slope == 0 ? x0 : static_cast<double>(x0 + (target - f) / slope);
      }
      return;
    }
    case TKind::PassRuns: {
      // What a pass asks for: x advanced by repeated addition of a small step, so that a whole
      // block usually shares one table row (read once) and sometimes crosses into the next.
      // Runs start anywhere in the fast range or next to a zero of the result.
      std::uniform_int_distribution<int> e(-64, -12), k(-40000, 40000), start(0, 3);
      for (int i = 0; i < n;) {
        double x0 = std::ldexp(unit(rng), 16);
        if (start(rng) == 0) x0 = Ulps(static_cast<double>(k(rng) * (pi / 2)), -300);
        const double h = std::ldexp(1.0 + std::fabs(unit(rng)), e(rng));
        const int run = std::min(n - i, 16 << start(rng) * 4);
        for (int r = 0; r < run; ++r, ++i) {
          x[i] = x0;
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

}  // namespace trig_arguments

#include "integration/FastTrig.h"
#include "integration/Integrands.h"

namespace trig_arguments {

struct TTally {
  std::int64_t arguments = 0, fallbacks = 0, mismatches = 0;
  double firstMismatch = 0.0;
  void Add(const TTally& o) {
    if (mismatches == 0 && o.mismatches != 0) firstMismatch = o.firstMismatch;
    arguments += o.arguments;
    fallbacks += o.fallbacks;
    mismatches += o.mismatches;
  }
};

inline bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) ||
         (std::isnan(a) && std::isnan(b));
}

// Compares the fast path, alone and with its fallback, with the integrand itself.
inline void Check(bool sine, const double* x, int n, TTally& tally) {
  std::vector<double> fast(static_cast<std::size_t>(n)), full(static_cast<std::size_t>(n));
  (sine ? SineBlockFastOnly : CosineBlockFastOnly)(x, fast.data(), n);
  (sine ? SineBlock : CosineBlock)(x, full.data(), n);
  const TIntegrand exact = sine ? IntegrandSin : IntegrandCos;
  for (int i = 0; i < n; ++i) {
    const double want = exact(x[i]);
    const bool fellBack = std::isnan(fast[static_cast<std::size_t>(i)]);
    tally.fallbacks += fellBack;
    if ((!fellBack && !SameBits(fast[static_cast<std::size_t>(i)], want)) ||
        !SameBits(full[static_cast<std::size_t>(i)], want)) {
      if (tally.mismatches++ == 0) tally.firstMismatch = x[i];
    }
  }
  tally.arguments += n;
}

}  // namespace trig_arguments
