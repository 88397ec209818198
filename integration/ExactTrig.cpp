#include "integration/ExactTrig.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "integration/DoubleDouble.h"
#include "integration/ExactTrigTesting.h"
#include "runtime/Rounding64.h"

using namespace integration::detail;

// How the exact value is obtained (u = 2^-64M, M limbs of working precision):
//  - |x| = m·2^k; x/(2π) = m·2^k·C with C = 1/(2π) held in M + 2 limbs, so that the fraction G
//    of x/(π/128) (x in table steps) is known within 2u, below the truth. The nearest row j
//    leaves r = G or r = G − 1, |r| <= 1/2, and t = r·π/128 within 3u.
//  - cos x = A·cos t − B·sin t = A − A·D − B·S with A = cos(jπ/128), B = sin(jπ/128) from the
//    table, D = 1 − cos t and S = sin t by Horner in t² from 1/n! (truncated where the next
//    term falls below u/256). Each product and constant is truncated (1u); with |t| < 2^-6.3
//    the errors add up to less than 12u; we allow 16u.
//  - Ziv's test: if both ends of V ± 16u round to the same 64-bit value, and neither is a
//    midpoint, so does cos x; else the evaluation is repeated with twice the limbs. cos x and
//    sin x of a nonzero double are transcendental, never a midpoint, so some precision decides;
//    the widest here (512 bits) leaves a margin of hundreds of bits over the cancellation a
//    double below 2^63 can cause (about 62 bits) and the closeness of cos x to a rounding
//    boundary any double has been found to reach.
//  - The 64-bit value is rounded to double in integers, ties to even (runtime/Rounding64.h).

namespace {

#include "integration/ExactTrigConstants.inc"

__extension__ using u128 = unsigned __int128;

// Below 2^-32 the 64-bit rounding gives cos x = 1 and sin x = x; from 2^63 the value is 0.
constexpr double kTinyArgument = 0x1p-32;
constexpr double kUnreducedArgument = 0x1p63;
constexpr int kFirstLimbs = 2;
constexpr int kWidestLimbs = 8;
static_assert(kWidestLimbs + 2 <= kExactLimbs);
constexpr std::uint64_t kErrorUlps = 16;

// A fixed-point fraction of M 64-bit limbs, most significant first.
template <int M>
struct Fixed {
  std::uint64_t limb[M];
  std::uint64_t& operator[](int i) { return limb[i]; }
  std::uint64_t operator[](int i) const { return limb[i]; }
  const std::uint64_t* data() const { return limb; }
};

// 64 bits of the big-endian number p[0..n) starting `offset` bits below its top; bits outside
// the number read as 0.
std::uint64_t Window(const std::uint64_t* p, int n, int offset) {
  auto limb = [&](int i) { return i >= 0 && i < n ? p[i] : std::uint64_t{0}; };
  const int i = offset >= 0 ? offset / 64 : (offset - 63) / 64;
  const int shift = offset - 64 * i;
  if (shift == 0) return limb(i);
  return (limb(i) << shift) | (limb(i + 1) >> (64 - shift));
}

template <int M>
Fixed<M> Load(const std::uint64_t* limbs) {
  Fixed<M> f;
  for (int i = 0; i < M; ++i) f[i] = limbs[i];
  return f;
}

// a·b, truncated to M limbs.
template <int M>
Fixed<M> Mul(const Fixed<M>& a, const Fixed<M>& b) {
  std::uint64_t p[2 * M] = {};
  for (int i = M - 1; i >= 0; --i) {
    std::uint64_t carry = 0;
    for (int j = M - 1; j >= 0; --j) {
      const u128 t = static_cast<u128>(a[i]) * b[j] + p[i + j + 1] + carry;
      p[i + j + 1] = static_cast<std::uint64_t>(t);
      carry = static_cast<std::uint64_t>(t >> 64);
    }
    p[i] = carry;
  }
  return Load<M>(p);
}

// a + b and a − b modulo 1; the callers know which cannot wrap.
template <int M>
Fixed<M> Add(const Fixed<M>& a, const Fixed<M>& b) {
  Fixed<M> s;
  unsigned carry = 0;
  for (int i = M - 1; i >= 0; --i) {
    const u128 t = static_cast<u128>(a[i]) + b[i] + carry;
    s[i] = static_cast<std::uint64_t>(t);
    carry = static_cast<unsigned>(t >> 64);
  }
  return s;
}

template <int M>
Fixed<M> Sub(const Fixed<M>& a, const Fixed<M>& b) {
  Fixed<M> d;
  unsigned borrow = 0;
  for (int i = M - 1; i >= 0; --i) {
    const std::uint64_t t = a[i] - b[i] - borrow;
    borrow = (a[i] < b[i]) || (a[i] == b[i] && borrow);
    d[i] = t;
  }
  return d;
}

template <int M>
bool Less(const Fixed<M>& a, const Fixed<M>& b) {
  for (int i = 0; i < M; ++i)
    if (a[i] != b[i]) return a[i] < b[i];
  return false;
}

template <int M>
Fixed<M> Ulps(std::uint64_t n) {
  Fixed<M> f{};
  f[M - 1] = n;
  return f;
}

// A magnitude with a sign.
template <int M>
struct Signed {
  Fixed<M> mag;
  bool negative;
};

template <int M>
Signed<M> AddSigned(const Signed<M>& a, const Signed<M>& b) {
  if (a.negative == b.negative) return {Add(a.mag, b.mag), a.negative};
  if (Less(a.mag, b.mag)) return {Sub(b.mag, a.mag), b.negative};
  return {Sub(a.mag, b.mag), a.negative};
}

// cos(jπ/128) for any row, from the table's first quarter.
template <int M>
Signed<M> CosRow(std::uint64_t j) {
  j &= 255;
  if (j <= 64) return {Load<M>(kCosRow[j]), false};
  if (j <= 128) return {Load<M>(kCosRow[128 - j]), true};
  if (j <= 192) return {Load<M>(kCosRow[j - 128]), true};
  return {Load<M>(kCosRow[256 - j]), false};
}

// How many Horner terms reach below u/256 for |t| <= π/256.
constexpr int TermsFor(int limbs) {
  double magnitude = 1.0, limit = 1.0;
  for (int i = 0; i < 64 * limbs + 8; ++i) limit /= 2.0;
  int n = 0;
  while (magnitude > limit) {
    ++n;
    magnitude *= 0.0123 / n;
  }
  return n;
}

// c[n] − t2·(c[n+2] − t2·(…)) up to the last term below the precision.
template <int M>
Fixed<M> Horner(const Fixed<M>& t2, int first) {
  constexpr int kLast = TermsFor(M);
  static_assert(kLast + 2 < kFactorials);
  int n = first;
  while (n + 2 <= kLast) n += 2;
  Fixed<M> v = Load<M>(kInverseFactorial[n]);
  for (n -= 2; n >= first; n -= 2) v = Sub(Load<M>(kInverseFactorial[n]), Mul(t2, v));
  return v;
}

// x's fraction of a turn in table steps: the row and t/(π/128) in [0, 1), as M limbs.
template <int M>
void TableSteps(double ax, std::uint64_t& row, Fixed<M>& g) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(ax);
  const std::uint64_t m = (bits & 0x000fffffffffffffu) | 0x0010000000000000u;
  const int k = static_cast<int>(bits >> 52) - 1075;
  // m·C exactly: one integer limb, then M + 2 fraction limbs.
  std::uint64_t p[M + 3];
  std::uint64_t carry = 0;
  for (int i = M + 1; i >= 0; --i) {
    const u128 t = static_cast<u128>(m) * kInvTwoPi[i] + carry;
    p[i + 1] = static_cast<std::uint64_t>(t);
    carry = static_cast<std::uint64_t>(t >> 64);
  }
  p[0] = carry;
  // ·2^k·256: the fraction of a turn starts 64 + k bits below the top, its first 8 bits the row.
  row = Window(p, M + 3, 64 + k) >> 56;
  for (int i = 0; i < M; ++i) g[i] = Window(p, M + 3, 64 + k + 8 + 64 * i);
}

// t = r·π/128 with |r| <= 1/2 from the nearest row.
template <int M>
Signed<M> Remainder(double ax, std::uint64_t& row) {
  Fixed<M> g;
  TableSteps<M>(ax, row, g);
  Signed<M> r{g, false};
  if (g[0] >> 63) {
    r = {Sub(Fixed<M>{}, g), true};  // 1 − g
    ++row;
  }
  return {Mul(r.mag, Load<M>(kPiOver128)), r.negative};
}

// The count of zero bits ahead of a fixed-point magnitude's first one; false where it is 0 or
// leaves fewer than 66 bits, too few to round it.
template <int M>
bool LeadingZeros(const Fixed<M>& v, int& lz) {
  lz = 0;
  while (lz < 64 * M && Window(v.data(), M, lz) == 0) lz += 64;
  if (lz >= 64 * M) return false;
  lz += std::countl_zero(Window(v.data(), M, lz));
  return lz + 66 <= 64 * M;
}

// The 64-bit rounding of a fixed-point magnitude (a fraction of 1), or false where a tie or too
// few bits leave it open.
template <int M>
bool Round64(const Fixed<M>& v, TRounded64& rounded) {
  int lz = 0;
  if (!LeadingZeros(v, lz)) return false;
  const std::uint64_t after = Window(v.data(), M, lz + 64);
  bool sticky = (after << 1) != 0;
  for (int o = lz + 128; o < 64 * M && !sticky; o += 64) sticky = Window(v.data(), M, o) != 0;
  const bool half = (after >> 63) != 0;
  if (half && !sticky) return false;
  rounded = RoundTo64Bits(Window(v.data(), M, lz), -lz - 64, half, sticky);
  return true;
}

// cos(ax − shift·π/128) in M limbs; false if that precision does not decide it.
template <int M>
bool Attempt(double ax, std::uint64_t shift, double& result) {
  std::uint64_t row;
  const Signed<M> t = Remainder<M>(ax, row);
  const Fixed<M> t2 = Mul(t.mag, t.mag);
  const Fixed<M> d = Mul(t2, Horner<M>(t2, 2));                          // 1 − cos t
  const Fixed<M> s = Sub(t.mag, Mul(t.mag, Mul(t2, Horner<M>(t2, 3))));  // |sin t|
  const Signed<M> a = CosRow<M>(row + shift);
  const Signed<M> b = CosRow<M>(row + shift + 192);  // sin(jπ/128)
  // A·cos t − B·sin t
  const Signed<M> v = AddSigned<M>({Sub(a.mag, Mul(a.mag, d)), a.negative},
                                   {Mul(b.mag, s), b.negative == t.negative});
  const Fixed<M> e = Ulps<M>(kErrorUlps);
  if (Less(v.mag, e)) return false;
  TRounded64 low, high;
  if (!Round64(Sub(v.mag, e), low) || !Round64(Add(v.mag, e), high) || low != high) return false;
  const double magnitude = RoundToDouble(low);
  result = v.negative ? -magnitude : magnitude;
  return true;
}

// The precision that decides, from the first; the widest answers in any case.
template <int M>
int Decide(double ax, std::uint64_t shift, double& result) {
  if (Attempt<M>(ax, shift, result)) return M;
  if constexpr (2 * M <= kWidestLimbs) {
    return Decide<2 * M>(ax, shift, result);
  } else {
    return M;
  }
}

// Quarter turns in table steps: sin x = cos(x − π/2).
constexpr std::uint64_t kCosineShift = 0;
constexpr std::uint64_t kSineShift = 256 - 64;

double Exact(double x, bool sine, int* limbs) {
  const double ax = std::fabs(x);
  if (limbs != nullptr) *limbs = 0;
  if (std::isnan(x)) return x;
  if (ax >= kUnreducedArgument) return 0.0;
  if (ax < kTinyArgument) return sine ? x : 1.0;
  double result = 0.0;
  const int used = Decide<kFirstLimbs>(ax, sine ? kSineShift : kCosineShift, result);
  if (limbs != nullptr) *limbs = used;
  return sine && x < 0 ? -result : result;
}

// cos x (sine: sin x) within 16u as a signed M-limb fraction; below 2^-32, t = x itself
// (truncated to the limbs) from row 0.
template <int M>
Signed<M> Value(double x, std::uint64_t shift) {
  const double ax = std::fabs(x);
  std::uint64_t row = 0;
  Signed<M> t{};
  if (ax >= kTinyArgument) {
    t = Remainder<M>(ax, row);
  } else if (ax != 0) {
    // ax = m·2^e; its top bit lies -1 - e - 52 bits below the fraction's first.
    int e = 0;
    const double m = std::frexp(ax, &e);  // ax = m·2^e, m in [1/2, 1)
    const auto bits = static_cast<std::uint64_t>(std::ldexp(m, 53));
    for (int i = 0; i < 53; ++i) {
      const int at = -e + i;  // the bit of weight 2^(e − 1 − i)
      if (at < 64 * M && (bits >> (52 - i) & 1))
        t.mag[at / 64] |= std::uint64_t{1} << (63 - at % 64);
    }
  }
  const Fixed<M> t2 = Mul(t.mag, t.mag);
  const Fixed<M> d = Mul(t2, Horner<M>(t2, 2));
  const Fixed<M> s = Sub(t.mag, Mul(t.mag, Mul(t2, Horner<M>(t2, 3))));
  const Signed<M> a = CosRow<M>(row + shift);
  const Signed<M> b = CosRow<M>(row + shift + 192);
  Signed<M> v = AddSigned<M>({Sub(a.mag, Mul(a.mag, d)), a.negative},
                             {Mul(b.mag, s), b.negative == t.negative});
  if (shift == kSineShift && x < 0) v.negative = !v.negative;
  return v;
}

// A fixed-point magnitude rounded to double, to nearest, ties to even; false where a tie or
// too few bits leave it open.
template <int M>
bool RoundToDouble(const Fixed<M>& v, double& result) {
  int lz = 0;
  if (!LeadingZeros(v, lz)) return false;
  const std::uint64_t top = Window(v.data(), M, lz);
  std::uint64_t d = top >> 11;
  const std::uint64_t rest = top & 0x7ff;
  bool sticky = false;
  for (int o = lz + 64; o < 64 * M && !sticky; o += 64) sticky = Window(v.data(), M, o) != 0;
  if (rest == 0x400 && !sticky) return false;
  if (rest > 0x400 || (rest == 0x400 && sticky)) ++d;
  result = std::ldexp(static_cast<double>(d), 11 - lz - 64);
  return true;
}

// v/2, truncated: a difference of two values up to 1 reaches 2, beyond the fraction.
template <int M>
Signed<M> Half(Signed<M> v) {
  for (int i = M - 1; i >= 0; --i) v.mag[i] = (v.mag[i] >> 1) | (i > 0 ? v.mag[i - 1] << 63 : 0);
  return v;
}

// (f(b) − f(a))/2 for f = cos (shift 0) or sin, within 17u each and 1u for the halving.
template <int M>
Signed<M> HalfDifference(double a, double b, std::uint64_t shift) {
  Signed<M> va = Half(Value<M>(a, shift));
  va.negative = !va.negative;
  return AddSigned<M>(Half(Value<M>(b, shift)), va);
}

// f(b) − f(a) for f = cos (shift 0) or sin, rounded once; false where M limbs leave it open.
template <int M>
bool DifferenceAttempt(double a, double b, std::uint64_t shift, double& result) {
  const Signed<M> v = HalfDifference<M>(a, b, shift);
  const Fixed<M> e = Ulps<M>(2 * kErrorUlps + 8);
  double low = 0.0, high = 0.0;
  if (Less(v.mag, e) || !RoundToDouble(Sub(v.mag, e), low) || !RoundToDouble(Add(v.mag, e), high) ||
      low != high)
    return false;
  result = 2 * (v.negative ? -low : low);
  return true;
}

template <int M>
double DecideDifference(double a, double b, std::uint64_t shift) {
  double result = 0.0;
  if (DifferenceAttempt<M>(a, b, shift, result)) return result;
  if constexpr (2 * M <= kWidestLimbs) {
    return DecideDifference<2 * M>(a, b, shift);
  } else {
    // Left open even here: the nearest this precision gives.
    const Signed<M> v = HalfDifference<M>(a, b, shift);
    if (!RoundToDouble(v.mag, result)) return 0.0;
    return 2 * (v.negative ? -result : result);
  }
}

// sin b − sin a for |a|, |b| below 2^-32, where the fixed point may not hold them: sin x =
// x(1 − x²/6 + …), so the difference is V = (b − a)(1 − c), c = (a² + ab + b²)/6 < 2^-64.
// b − a = d + dl exactly; V rounds to d unless V − d = dl − (b − a)c passes the midpoint
// between d and its neighbour on dl's side, which c can decide where b − a is a midpoint.
double TinySineDifference(double a, double b) {
  double d, dl;
  TwoSum(b, -a, d, dl);
  if (dl == 0) return d;
  const double c = (a * a + a * b + b * b) / 6;
  const double next = std::nextafter(d, dl > 0 ? INFINITY : -INFINITY);
  const double half = (next - d) / 2;
  const double past = (dl - half) - d * c;  // V beyond the midpoint, toward next
  return past != 0 && (past > 0) == (dl > 0) ? next : d;
}

double Difference(double a, double b, bool sine) {
  if (std::isnan(a) || std::isnan(b) || std::fabs(a) >= kUnreducedArgument ||
      std::fabs(b) >= kUnreducedArgument)
    return std::numeric_limits<double>::quiet_NaN();
  if (a == b) return 0.0;
  const double larger = std::max(std::fabs(a), std::fabs(b));
  if (sine && larger < kTinyArgument) return TinySineDifference(a, b);
  // cos b − cos a = −(b − a)(b + a)/2 (1 − …) below the fixed point's reach; the double
  // products' error there stands for no more than the bits beyond 2^-1000.
  if (!sine && larger < 0x1p-200) return -((b - a) * (b + a) / 2);
  return DecideDifference<kFirstLimbs>(a, b, sine ? kSineShift : kCosineShift);
}

}  // namespace

double ExactCosine(double x) {
  return Exact(x, false, nullptr);
}

double ExactSine(double x) {
  return Exact(x, true, nullptr);
}

int ExactTrigLimbsNeeded(double x, bool sine) {
  int limbs = 0;
  Exact(x, sine, &limbs);
  return limbs;
}

TReduced ReduceByTableSteps(double x) {
  std::uint64_t row;
  const Signed<2> t = Remainder<2>(std::fabs(x), row);
  // t < 2^-6.3 as a double-double: its top 53 bits, then the rest.
  double th = std::ldexp(static_cast<double>(t.mag[0] >> 11), -53);
  double tl = std::ldexp(static_cast<double>(t.mag[0] & 0x7ff), -64) +
              std::ldexp(static_cast<double>(t.mag[1]), -128);
  if (t.negative) th = -th, tl = -tl;
  row &= 255;
  if (x < 0) {
    row = (256 - row) & 255;
    th = -th;
    tl = -tl;
  }
  return {row, th, tl};
}

double ExactSineDifference(double a, double b) {
  return Difference(a, b, true);
}

double ExactCosineDifference(double a, double b) {
  return Difference(a, b, false);
}
