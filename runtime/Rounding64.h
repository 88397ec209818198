#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// The program's one rounding of exact values, as the extended format would hold them: to
// nearest 64 significant bits, ties to even, then that value to nearest double, ties to even.
// The text reader and the exact cosine and sine both round through here.

// A value rounded to 64 significant bits: significand · 2^exponent, significand >= 2^63.
struct TRounded64 {
  std::uint64_t significand;
  std::int64_t exponent;

  bool operator==(const TRounded64&) const = default;
};

// The value whose leading 64 bits are `top` (its highest bit set), at 2^exponent, followed by
// the bit `half` and by further nonzero bits where `below`: rounded to 64 bits, ties to even.
inline TRounded64 RoundTo64Bits(std::uint64_t top, std::int64_t exponent, bool half, bool below) {
  if (half && (below || (top & 1))) {
    if (++top == 0) {
      top = std::uint64_t{1} << 63;
      ++exponent;
    }
  }
  return {top, exponent};
}

// The 64-bit value rounded to double, ties to even; subnormal below 2^-1022. The range above
// is the caller's to check.
inline double RoundToDouble(const TRounded64& r) {
  // Bits to drop: 11, or more where the double's grid is coarser (2^-1074 at the least).
  const std::int64_t drop = std::max<std::int64_t>(11, -1074 - r.exponent);
  const double tiny = std::numeric_limits<double>::denorm_min();
  if (drop > 64) return 0.0;                                                     // below 2^-1075
  if (drop == 64) return r.significand > (std::uint64_t{1} << 63) ? tiny : 0.0;  // halfway: even
  const std::uint64_t kept = r.significand >> drop;
  const std::uint64_t rest = r.significand & ((std::uint64_t{1} << drop) - 1);
  const std::uint64_t half = std::uint64_t{1} << (drop - 1);
  const std::uint64_t rounded = kept + ((rest > half || (rest == half && (kept & 1))) ? 1 : 0);
  return std::ldexp(static_cast<double>(rounded), static_cast<int>(r.exponent + drop));
}
