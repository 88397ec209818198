#pragma once

#include <cstdint>

// The integrands' cosine and sine computed exactly: cos x (sin x) rounded to nearest, ties to
// even, to 64 significant bits, and that value rounded to nearest double; 0 for |x| >= 2^63
// (and for infinities), NaN for NaN. Integer arithmetic only, so every platform gives the same
// bits. About a hundred nanoseconds a call: the fast path's fallback and the tests' oracle.
double ExactCosine(double x);
double ExactSine(double x);

// x = (row + t/(π/128)) · π/128 modulo 2π with |t| <= π/256, for 2^-32 <= |x| < 2^63; t as
// th + tl within 2^-120. Shared with the fast path, which reduces one abscissa a block this way.
struct TReduced {
  std::uint64_t row;  // 0..255
  double th, tl;
};
TReduced ReduceByTableSteps(double x);
