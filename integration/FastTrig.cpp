#include "integration/FastTrig.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "integration/Integrands.h"

// How the fast value is known to round like (double)cosl(x):
//  - x = n·π/128 + t, |t| <= π/256 (1 + 2^-30), |n| < 2^22; π/128 is held in 115 bits and the
//    reduction is exact up to |t − (th + tl)| < 2^-95.
//  - cos x = A·cos t − B·sin t with A = cos(nπ/128), B = sin(nπ/128) from a double-double
//    table, cos t and sin t from Taylor polynomials (truncation below 2^-70 relative).
//  - Away from the zeros of the cosine |cos x| >= sin(π/256) > 2^-6.4; at the table's zeros
//    the value is ±sin t and t is kept above 2^-28 (else fall back), so the absolute errors
//    above stay below 2^-67 |cos x|. The rounding errors of the evaluation add up to less
//    than 2^-64 |cos x|; we allow 2^-63.
//  - cosl is taken to be within 4 units in the last place of long double (2^-61 relative to
//    the binade; glibc's worst case measured here is below 1.5).
//  - If every value in [r + rl − E, r + rl + E] rounds to the same double (Ziv's test, with E
//    covering both errors and the rounding of the test itself), that double is (double)cosl(x),
//    even when cosl's result is itself a midpoint between two doubles.
// The property test compares the fast values with (double)cosl and (double)sinl directly.

namespace {

#include "integration/CosineTable.inc"

constexpr double kInvStep = 0x1.45f306dc9c883p+5;  // 128/π
constexpr double kShifter = 0x1.8p52;       // x + kShifter − kShifter rounds x to an integer
constexpr double kSplitter = 0x1p27 + 1.0;  // Veltkamp's split of a double into two halves
// Outside [kTiny, kLarge) the extended-precision functions answer: tiny arguments would lose
// the relative accuracy in underflow, large ones need more bits of π than we hold.
constexpr double kTiny = 0x1p-900;
constexpr double kLarge = 0x1p16;
// At a zero of the result, t below this is too close to lose no relative accuracy.
constexpr double kNearZero = 0x1p-28;
// E / 2^e, with 2^e <= |r| < 2^(e+1): cosl's 4 ulps of long double (2^-61) plus 2^-63·2 for
// the fast value, plus room for the rounding of r + (rl ± E).
constexpr double kBoundPerBinade = 0x1.81p-61;
constexpr std::uint64_t kExponentMask = 0x7ff0000000000000;
// Quarter turns in table steps: sin x = cos(x − π/2).
constexpr std::uint64_t kCosineShift = 0;
constexpr std::uint64_t kSineShift = 256 - 64;

// a + b = s + e exactly.
[[gnu::always_inline]] inline void TwoSum(double a, double b, double& s, double& e) {
  s = a + b;
  const double bb = s - a;
  e = (a - (s - bb)) + (b - bb);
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

struct TDoubleDouble {
  double r, rl;  // the value r + rl, |rl| <= ulp(r) / 2
  double th;     // the reduced argument's leading part
  std::uint64_t j;
  double n;
};

// cos and sin of the multiple of π/128 nearest x: A = cos, B = sin, each as hi + lo.
struct TRow {
  double aHi, aLo, bHi, bLo;
};

[[gnu::always_inline]] inline double Shifted(double x) {
  return x * kInvStep + kShifter;
}

// The table row of x: its multiple of π/128, modulo a whole turn.
[[gnu::always_inline]] inline std::uint64_t RowIndex(double shifted, std::uint64_t shift) {
  return (std::bit_cast<std::uint64_t>(shifted) + shift) & 255;
}

[[gnu::always_inline]] inline TRow ReadRow(std::uint64_t j) {
  const std::uint64_t jSine = (j + 256 - 64) & 255;
  return {kCosHi[j], kCosLo[j], kCosHi[jSine], kCosLo[jSine]};
}

// cos(x − shift·π/128) in double-double, before any decision; `row` is x's row when the
// caller has it (the same for every x of the block), else it is read here.
template <bool kFma>
[[gnu::always_inline]] inline TDoubleDouble Evaluate(double x, std::uint64_t shift,
                                                     const TRow* row = nullptr) {
  const double shifted = Shifted(x);
  const double n = shifted - kShifter;
  const std::uint64_t j = RowIndex(shifted, shift);

  // t = x − n·π/128: n·kStep1 and n·kStep2 are exact, and so is x − n·kStep1.
  double s, sErr, th, tl;
  TwoSum(x - n * kStep1, -(n * kStep2), s, sErr);
  TwoSum(s, sErr - n * kStep3, th, tl);

  // cos t = 1 − q, sin t = t − t·p
  const double t2 = th * (th + 2.0 * tl);
  const double q = t2 * (0x1p-1 - t2 * (0x1.5555555555555p-5 -
                                        t2 * (0x1.6c16c16c16c17p-10 - t2 * 0x1.a01a01a01a01ap-16)));
  const double p =
      t2 * (0x1.5555555555555p-3 - t2 * (0x1.1111111111111p-7 - t2 * (0x1.a01a01a01a01ap-13 -
                                                                      t2 * 0x1.71de3a556c734p-19)));

  // A·(1 − q) − B·(t − t·p); the leading A − B·th exactly, the rest, small, in double.
  const TRow r = row != nullptr ? *row : ReadRow(j);
  const double aHi = r.aHi, aLo = r.aLo, bHi = r.bHi, bLo = r.bLo;
  double prod, prodErr, h, hErr;
  TwoProduct<kFma>(bHi, th, prod, prodErr);
  TwoSum(aHi, -prod, h, hErr);
  const double l = ((((aLo - prodErr) - (bHi * tl + bLo * th)) + hErr) + bHi * (th * p)) - aHi * q;
  TDoubleDouble v{0.0, 0.0, th, j, n};
  FastTwoSum(h, l, v.r, v.rl);
  return v;
}

// The double that every value within the error bound of v rounds to, or NaN.
[[gnu::always_inline]] inline double Decide(double x, const TDoubleDouble& v) {
  const double bound =
      std::bit_cast<double>(std::bit_cast<std::uint64_t>(v.r) & kExponentMask) * kBoundPerBinade;
  const double below = v.r + (v.rl - bound);
  const double above = v.r + (v.rl + bound);
  const double ax = std::fabs(x);
  const bool atZero = ((v.j & 127) == 64) & (v.n != 0.0) & (std::fabs(v.th) < kNearZero);
  const bool decided = (ax >= kTiny) & (ax < kLarge) & (below == above) & !atZero;
  return decided ? below : std::numeric_limits<double>::quiet_NaN();
}

template <bool kFma>
[[gnu::always_inline]] inline void Block(const double* __restrict x, double* __restrict y,
                                         int count, std::uint64_t shift) {
  // The abscissas of a block in a long pass are so close that they share one row: reading it
  // once instead of gathering it lane by lane saves much of the work. Same values either way.
  if (count > 0) {
    const std::uint64_t j0 = RowIndex(Shifted(x[0]), shift);
    std::uint64_t differ = 0;
    for (int i = 0; i < count; ++i) differ |= RowIndex(Shifted(x[i]), shift) ^ j0;
    if (differ == 0) {
      const TRow row = ReadRow(j0);
      for (int i = 0; i < count; ++i) y[i] = Decide(x[i], Evaluate<kFma>(x[i], shift, &row));
      return;
    }
  }
  for (int i = 0; i < count; ++i) y[i] = Decide(x[i], Evaluate<kFma>(x[i], shift));
}

// One version per vector width, chosen once by what the processor has; they give the same.
[[gnu::target("avx512f,fma")]] void BlockAvx512(const double* x, double* y, int count,
                                                std::uint64_t shift) {
  Block<true>(x, y, count, shift);
}

[[gnu::target("avx2,fma")]] void BlockAvx2(const double* x, double* y, int count,
                                           std::uint64_t shift) {
  Block<true>(x, y, count, shift);
}

void BlockBaseline(const double* x, double* y, int count, std::uint64_t shift) {
  Block<false>(x, y, count, shift);
}

using TBlock = void (*)(const double*, double*, int, std::uint64_t);

struct TVariant {
  const char* name;
  TBlock block;
  bool (*supported)();
};

// Widest first.
const TVariant kVariants[] = {
    {"avx512", BlockAvx512,
     [] { return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("fma"); }},
    {"avx2", BlockAvx2,
     [] { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"); }},
    {"baseline", BlockBaseline, [] { return true; }},
};

TBlock PickBlock() {
  __builtin_cpu_init();
  for (const TVariant& v : kVariants)
    if (v.supported()) return v.block;
  return BlockBaseline;
}

const TBlock FastBlock = PickBlock();

void FillUndecided(const double* x, double* y, int count, TIntegrand exact) {
  // About one value in 170 is undecided: skip eight at a time when none is (vector compares).
  constexpr int kGroup = 8;
  int i = 0;
  for (; i + kGroup <= count; i += kGroup) {
    bool any = false;
    for (int k = 0; k < kGroup; ++k) any |= std::isnan(y[i + k]);
    if (!any) continue;
    for (int k = i; k < i + kGroup; ++k)
      if (std::isnan(y[k])) y[k] = exact(x[k]);
  }
  for (; i < count; ++i)
    if (std::isnan(y[i])) y[i] = exact(x[i]);
}

}  // namespace

void CosineBlockFastOnly(const double* x, double* y, int count) {
  FastBlock(x, y, count, kCosineShift);
}

void SineBlockFastOnly(const double* x, double* y, int count) {
  FastBlock(x, y, count, kSineShift);
}

void CosineBlock(const double* x, double* y, int count) {
  FastBlock(x, y, count, kCosineShift);
  FillUndecided(x, y, count, IntegrandCos);
}

void SineBlock(const double* x, double* y, int count) {
  FastBlock(x, y, count, kSineShift);
  FillUndecided(x, y, count, IntegrandSin);
}

bool FastTrigDoubleDouble(double x, bool sine, double& hi, double& lo) {
  const TDoubleDouble v = Evaluate<false>(x, sine ? kSineShift : kCosineShift);
  hi = v.r;
  lo = v.rl;
  return !std::isnan(Decide(x, {0.0, 0.0, v.th, v.j, v.n}));  // r = 0: the rounding always agrees
}

std::vector<std::string> FastTrigVariants() {
  __builtin_cpu_init();
  std::vector<std::string> names;
  for (const TVariant& v : kVariants)
    if (v.supported()) names.emplace_back(v.name);
  return names;
}

void FastTrigBlockWith(const std::string& variant, bool sine, const double* x, double* y,
                       int count) {
  for (const TVariant& v : kVariants)
    if (variant == v.name) v.block(x, y, count, sine ? kSineShift : kCosineShift);
}
