#pragma once

// The lanes of the sums at once (BlockSums.h): a block's terms, each given as v = t/u in units
// of the running sum's last place, rounded to integers and summed in any order. Inline, in
// integration::detail: the per-instruction-set variants of BlockSums.cpp and FastTrig.cpp
// compile them as their own, with the terms made in the same loop. Why it gives the loop's
// bits: BlockSums.cpp.

#include <bit>
#include <cmath>
#include <cstdint>

#include "integration/DoubleDouble.h"

namespace integration::detail {

constexpr std::uint64_t kShifterBits = std::bit_cast<std::uint64_t>(kShifter);

// Where v is fl(y·(h/u)) for a product fl(y·h), the two may differ in v's last bit below the
// normal range (BlockSums.cpp): a slack that covers it.
constexpr double kSubnormalSlack = 0x1p-52;

// Terms up to a quarter of the binade: |t/u| below it keeps t/u + kShifter within [2^52, 2^53],
// where the doubles are the integers and their bits count on by one (2^53, which the largest
// may round to, included).
constexpr double kLargestTerm = 0x1p51;

// t/u rounded to the nearest integer, for |t/u| < kLargestTerm.
inline std::int64_t Nearest(double v) {
  return static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(v + kShifter) - kShifterBits);
}

// Whether v = t/u is an integer and a half within range: a tie, which rounds to the even
// neighbour, Nearest(v).
inline bool Tie(double v) {
  const double k = (v + kShifter) - kShifter;
  return (std::fabs(v) < kLargestTerm) & (std::fabs(k - v) == 0.5);
}

// Whether adding t = v·u again and again moves s's significand m by Nearest(v) each time: v in
// range, and a tie only from an even m (it rounds to the even neighbour, which keeps m even).
inline bool StepsByNearest(double v, std::int64_t m) {
  return (std::fabs(v) < kLargestTerm) & (!Tie(v) | (m % 2 == 0));
}

// Whether v = t/u is a tie, out of range or NaN: the loop's way.
inline bool TieOrOutOfRange(double v) {
  const double k = (v + kShifter) - kShifter;
  return !(std::fabs(v) < kLargestTerm) | (std::fabs(k - v) == 0.5);
}

// The value of the lowest bit set in x (finite, not 0), made from its bits.
inline double LowestBit(double x) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased != 0) significand |= std::uint64_t{1} << 52;
  const int exponent = std::max(biased, 1) - 1075 + std::countr_zero(significand);  // >= -1074
  return exponent >= -1022
             ? std::bit_cast<double>(static_cast<std::uint64_t>(exponent + 1023) << 52)
             : std::bit_cast<double>(std::uint64_t{1} << (exponent + 1074));  // subnormal
}

constexpr std::int64_t kBinadeLow = std::int64_t{1} << 52;
constexpr std::int64_t kBinadeHigh = std::int64_t{1} << 53;
constexpr std::uint64_t kSignificand = (std::uint64_t{1} << 52) - 1;
// From this biased exponent on, 1/u = 2^(1075 − biased) is a normal double.
constexpr int kSmallestExponent = 53;

// The running sum's binade, inline so that a block's additions wait on no call: s = ±m·u, m its
// significand (2^52 <= m < 2^53), and ±1/u with s's sign, so that terms count positive toward
// larger |s|; false where s is 0, subnormal, too small for 1/u to be a double, or not finite.
struct TSumBinade {
  std::int64_t m;
  double inverse;
};

inline bool SumBinade(double s, TSumBinade& binade) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(s);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  if (biased < kSmallestExponent || biased == 0x7ff) return false;
  binade.m = static_cast<std::int64_t>((bits & kSignificand) | (kSignificand + 1));
  binade.inverse = std::bit_cast<double>(static_cast<std::uint64_t>(2098 - biased) << 52);
  if (s < 0) binade.inverse = -binade.inverse;
  return true;
}

// s ← s + u·Σk for a block whose k sum to Σk and their sizes to at most `magnitude` (Σ|k|, or a
// bound on it), and whose v = t/u are all >= 0 (sign 1), all <= 0 (-1) or either (0): false, and
// s unchanged, where the block's partial sums might leave s's binade.
inline bool AddWithinBinade(double& s, const TSumBinade& binade, std::int64_t sum,
                            std::int64_t magnitude, int sign) {
  // The partial sums of k lie between N and P, the sums of the negative and of the positive k:
  // (Σk ∓ Σ|k|)/2, rounded outward where Σ|k| is only bounded.
  const std::int64_t negative = (sum - magnitude) >> 1, positive = (sum + magnitude + 1) >> 1;
  if (!(binade.m + negative - (sign <= 0) >= kBinadeLow &&
        binade.m + positive + (sign >= 0) < kBinadeHigh))
    return false;
  // ±(m + Σk)·u: the same binade, so the significand moves by Σk.
  s = std::bit_cast<double>(std::bit_cast<std::uint64_t>(s) + static_cast<std::uint64_t>(sum));
  return true;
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

// What is known of a block's lanes before they are made.
struct TLaneBounds {
  double largest;  // a bound on every |v|
  int sign;        // of every v: 1, -1, or 0 for either
  double slack;    // how far from its rounding each v may lie (RoundLanes)
};

// A block's lanes rounded and summed, then added to s where its partial sums stay within s's
// binade; false, and s unchanged, elsewhere.
template <class Value>
[[gnu::always_inline]] inline bool AddLanes(double& s, const TSumBinade& binade, int count,
                                            const TLaneBounds& bounds, Value value) {
  if (!(bounds.largest < kLargestTerm)) return false;
  if (bounds.sign != 0) {  // one sign: Σ|k| = |Σk|
    const TRoundedLanes lanes = RoundLanes<false>(count, bounds.slack, value);
    const auto sum = static_cast<std::int64_t>(lanes.sum);
    return !lanes.doubtful && AddWithinBinade(s, binade, sum, sum < 0 ? -sum : sum, bounds.sign);
  }
  const TRoundedLanes lanes = RoundLanes<true>(count, bounds.slack, value);
  return !lanes.doubtful && AddWithinBinade(s, binade, static_cast<std::int64_t>(lanes.sum),
                                            static_cast<std::int64_t>(lanes.magnitude), 0);
}

}  // namespace integration::detail
