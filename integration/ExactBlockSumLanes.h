#pragma once

// The lanes of the exact block sum (ExactBlockSum.h): a block's terms, each given as v = t/u in
// units of the running sum's last place, rounded to integers and summed in any order. Inline, in
// each includer's own unnamed namespace: the per-instruction-set variants of ExactBlockSum.cpp
// and FastTrig.cpp compile them as their own, with the terms made in the same loop. Why it
// gives the loop's bits: ExactBlockSum.cpp.

#include <bit>
#include <cmath>
#include <cstdint>

#include "integration/DoubleDouble.h"

namespace {

constexpr std::uint64_t kShifterBits = std::bit_cast<std::uint64_t>(kShifter);

// Where v is fl(y·(h/u)) for a product fl(y·h), the two may differ in v's last bit below the
// normal range (ExactBlockSum.cpp): a slack that covers it.
constexpr double kSubnormalSlack = 0x1p-52;

// Terms up to a quarter of the binade: |t/u| below it keeps t/u + kShifter in kShifter's binade.
constexpr double kLargestTerm = 0x1p51;

// t/u rounded to the nearest integer, for |t/u| < kLargestTerm.
inline std::int64_t Nearest(double v) {
  return static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(v + kShifter) - kShifterBits);
}

// Whether v = t/u is a tie, out of range or NaN: the loop's way.
inline bool Unsafe(double v) {
  const double k = (v + kShifter) - kShifter;
  return !(std::fabs(v) < kLargestTerm) | (std::fabs(k - v) == 0.5);
}

// Σk modulo 2^64, k the nearest integer to each lane's v (ties to even), and whether a lane lies
// within `slack` of a tie: one the loop might round otherwise. With kMagnitude, also Σ|k|.
struct TRoundedLanes {
  std::uint64_t sum, magnitude;
  bool doubtful;
};

// value(i): v for lane i < count, finite, with |v| < 2^51.
template <bool kMagnitude, class Value>
[[gnu::always_inline]] inline TRoundedLanes RoundLanes(int count, double slack, Value value) {
  const double limit = 0.5 - slack;
  std::uint64_t sum = 0, magnitude = 0, sure = ~std::uint64_t{0};
#pragma GCC unroll 4
  for (int i = 0; i < count; ++i) {
    const double v = value(i);
    const double w = v + kShifter;
    sum += std::bit_cast<std::uint64_t>(w);
    // The sign of |k − v| − limit: negative where k is sure, and kept only while every lane's is.
    sure &= std::bit_cast<std::uint64_t>(std::fabs((w - kShifter) - v) - limit);
    if constexpr (kMagnitude)
      magnitude += std::bit_cast<std::uint64_t>(std::fabs(v) + kShifter);  // |k|, ties alike
  }
  const std::uint64_t shifters = static_cast<std::uint64_t>(count) * kShifterBits;
  return {sum - shifters, kMagnitude ? magnitude - shifters : 0, (sure >> 63) == 0};
}

}  // namespace
