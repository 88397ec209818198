#pragma once

// The exact block sum's argument on its own (BlockSums.cpp): a block of terms given as
// doubles, rounded in units of the running sum's last place and summed at once through the
// lanes the passes use, with no integrand in between. Only the tests sum terms so.

#include <cmath>

#include "integration/BlockSumLanes.h"

namespace {

using namespace integration::detail;

// s ← s + t[i] for i < count, in order, each addition rounded, where the block's additions
// stay within s's binade: true, and s holds the loop's sum; false, and s unchanged, where the
// loop must decide. Their largest size and their signs first.
inline bool SumTermsAtOnce(double& s, const double* t, int count) {
  TSumBinade binade;
  if (count <= 0) return true;
  if (!SumBinade(s, binade)) return false;
  double largest = 0.0;
  bool up = false, down = false;
  for (int i = 0; i < count; ++i) {
    const double size = std::fabs(t[i]);
    largest = size <= largest ? largest : size;  // NaN stays
    up |= t[i] > 0.0;
    down |= t[i] < 0.0;
  }
  const int sign = (up - down) * (binade.inverse > 0.0 ? 1 : -1);  // of t/u
  return AddLanes(
      s, binade, count,
      {largest * std::fabs(binade.inverse), sign, 0.0}, [&](int i) __attribute__((always_inline)) {
        return t[i] * binade.inverse;
      });
}

// s ← s + t[i] for i < count, in order, each addition rounded to double: the loop's result.
inline double BlockSum(double s, const double* t, int count) {
  if (SumTermsAtOnce(s, t, count)) return s;
  for (int i = 0; i < count; ++i) s = s + t[i];
  return s;
}

}  // namespace
