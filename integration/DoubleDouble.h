#pragma once

// The exact sums and products of doubles, and the double-double arithmetic built on them, for
// the fast cosine and sine, and the exact sums of the exact integral and of the exact sine
// difference. Inline, in integration::detail: FastTrig.cpp's per-instruction-set variants must
// see every function to compile it for their own set.
// Assumes round-to-nearest.

#include <cmath>

namespace integration::detail {

constexpr double kSplitter = 0x1p27 + 1.0;  // Veltkamp's split of a double into two halves

// 1.5·2^52: for |v| < 2^51, v + kShifter is v rounded to the nearest integer (ties to even),
// held in the significand's low bits; − kShifter gives it back as a double, exactly.
constexpr double kShifter = 0x1.8p52;

// a + b = s + aPart + bPart exactly, the error as the two parts it is made of, each exact: for a
// caller that adds them into a longer sum as soon as each is made.
[[gnu::always_inline]] inline void TwoSumParts(double a, double b, double& s, double& aPart,
                                               double& bPart) {
  s = a + b;
  const double bb = s - a;
  aPart = a - (s - bb);
  bPart = b - bb;
}

// a + b = s + e exactly.
[[gnu::always_inline]] inline void TwoSum(double a, double b, double& s, double& e) {
  double aPart, bPart;
  TwoSumParts(a, b, s, aPart, bPart);
  e = aPart + bPart;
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

// A double-double: the value h + l, |l| <= ulp(h) / 2.
struct TDoubleDouble {
  double h, l;
};

[[gnu::always_inline]] inline TDoubleDouble Sum(TDoubleDouble a, TDoubleDouble b) {
  double s, e;
  TwoSum(a.h, b.h, s, e);
  TDoubleDouble r;
  FastTwoSum(s, e + (a.l + b.l), r.h, r.l);
  return r;
}

template <bool kFma>
[[gnu::always_inline]] inline TDoubleDouble Product(TDoubleDouble a, TDoubleDouble b) {
  double p, e;
  TwoProduct<kFma>(a.h, b.h, p, e);
  TDoubleDouble r;
  FastTwoSum(p, e + (a.h * b.l + a.l * b.h), r.h, r.l);
  return r;
}

}  // namespace integration::detail
