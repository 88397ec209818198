#pragma once

// The lanes of the exact block sum (ExactBlockSum.h): a block's terms, each given as v = t/u in
// units of the running sum's last place, rounded to integers and summed in any order. Inline, in
// each includer's own unnamed namespace: the per-instruction-set variants of ExactBlockSum.cpp
// and FastTrig.cpp compile them as their own, with the terms made in the same loop. Why it
// gives the loop's bits: ExactBlockSum.cpp.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "integration/DoubleDouble.h"

namespace {

constexpr std::uint64_t kShifterBits = std::bit_cast<std::uint64_t>(kShifter);

// Σk and Σ|k| modulo 2^64, k the nearest integer to each lane's v (ties to even), and how many
// lanes lie within `slack` of a tie (or are NaN): those the loop might round otherwise.
struct TRoundedLanes {
  std::uint64_t sum, magnitude;
  std::int64_t doubtful;
};

// value(i): v for lane i < count, with |v| < 2^51.
template <class Value>
[[gnu::always_inline]] inline TRoundedLanes RoundLanes(int count, double slack, Value value) {
  const double limit = 0.5 - slack;
  std::uint64_t sum = 0, magnitude = 0;
  std::int64_t doubtful = 0;
  for (int i = 0; i < count; ++i) {
    const double v = value(i);
    const double w = v + kShifter;
    doubtful += !(std::fabs((w - kShifter) - v) < limit);
    sum += std::bit_cast<std::uint64_t>(w);
    magnitude += std::bit_cast<std::uint64_t>(std::fabs(v) + kShifter);  // |k|: ties to even alike
  }
  const std::uint64_t shifters = static_cast<std::uint64_t>(count) * kShifterBits;
  return {sum - shifters, magnitude - shifters, doubtful};
}

// Where the doubtful lanes are exact ties: what the loop's ties to even add to the Σk and Σ|k|
// of RoundLanes. A tie's k is the one of its two integers that leaves the running significand
// even, so that after it the parity starts afresh: a tie moves by one (toward its other
// integer) exactly when the parity of the k before it since the last tie, and of the
// significand m at the block's start before the first, is odd. Those parities are a prefix
// XOR restarted after each tie: 64 lanes at a time as bits, with a segmented scan.
struct TTieCorrection {
  std::int64_t sum, magnitude;
};

template <class Value>
[[gnu::always_inline]] inline TTieCorrection TieCorrection(int count, std::uint64_t m,
                                                           Value value) {
  TTieCorrection correction{0, 0};
  std::uint64_t carry = m & 1, restart = 0;  // restart: the group before ended on a tie
  for (int group = 0; group < count; group += 64) {
    const int n = std::min(64, count - group);
    std::uint64_t low = 0, tie = 0, up = 0, negative = 0;  // bit j: lane group + j
    for (int j = 0; j < n; ++j) {
      const double v = value(group + j);
      const double w = v + kShifter;
      const double r = (w - kShifter) - v;  // k − v
      low |= (std::bit_cast<std::uint64_t>(w) & 1) << j;  // kShifter's own last bit is 0
      tie |= static_cast<std::uint64_t>(std::fabs(r) == 0.5) << j;
      up |= static_cast<std::uint64_t>(r < 0.0) << j;  // a tie's other integer is k + 1
      negative |= static_cast<std::uint64_t>(v < 0.0) << j;
    }
    // Segments start after each tie; a lane before the group's first start continues the
    // group before.
    std::uint64_t parity = low, start = (tie << 1) | restart;
    const std::uint64_t before = start == 0 ? ~std::uint64_t{0} : (start & (0 - start)) - 1;
    for (int span = 1; span < 64; span <<= 1) {
      parity ^= (parity << span) & ~start;
      start |= start << span;
    }
    if (carry != 0) parity ^= before;
    const std::uint64_t odd = parity & tie;
    const auto moved = [&](std::uint64_t lanes) {  // +1 for each lane up, −1 for each down
      return std::popcount(lanes & up) - std::popcount(lanes & ~up);
    };
    correction.sum += moved(odd);
    correction.magnitude += moved(odd & ~negative) - moved(odd & negative);
    carry = (parity >> (n - 1)) & 1;
    restart = (tie >> (n - 1)) & 1;
  }
  return correction;
}

}  // namespace
