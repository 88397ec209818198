#include "runtime/StrToFloat.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Rounding64.h"

namespace {

// The exponent's digits are read only while its value, whatever the sign, stays below this.
constexpr std::int64_t kExponentReadLimit = 500;

// A point halfway between two 64-bit values has at most 11,516 significant digits (odd 65-bit
// mantissa times 5^16446). Cutting the digits beyond this bound and standing a nonzero digit
// for them rounds exactly like the whole string, in bounded time.
constexpr std::size_t kMaxSignificantDigits = 12000;

// 0.1 * 10^4934 is beyond the largest extended value (1.19e4932); below 10^-4952 everything
// rounds to zero. Decided before any arithmetic, which so stays bounded.
constexpr std::int64_t kBeyondExtended = 4934;
constexpr std::int64_t kBelowExtended = -4952;
// The extended format's largest binary exponent: values from 2^16384 on are beyond it.
constexpr int kExtendedLimit = 16384;
// Below 2^-1080 the double is 0, however the 64-bit value is rounded (or made subnormal).
constexpr int kBelowDouble = -1080;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

[[noreturn]] void NotAFloat(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

// The mantissa as significant digits (leading zeros dropped) and the power of ten of the
// position just before the first: value = 0.digits * 10^scale.
struct Mantissa {
  std::string digits;
  bool cutNonzero = false;  // a nonzero digit was cut beyond kMaxSignificantDigits
  std::int64_t scale = 0;

  void Add(char digit, bool integerPart) {
    if (digits.empty() && digit == '0') {
      if (!integerPart) --scale;
      return;
    }
    if (integerPart) ++scale;
    if (digits.size() < kMaxSignificantDigits)
      digits.push_back(digit);
    else if (digit != '0')
      cutNonzero = true;
  }
};

// A nonnegative integer in 64-bit limbs, least significant first, no leading zero limbs.
using Big = std::vector<std::uint64_t>;
__extension__ using u128 = unsigned __int128;

void MulAdd(Big& a, std::uint64_t factor, std::uint64_t addend) {
  std::uint64_t carry = addend;
  for (std::uint64_t& limb : a) {
    const u128 t = static_cast<u128>(limb) * factor + carry;
    limb = static_cast<std::uint64_t>(t);
    carry = static_cast<std::uint64_t>(t >> 64);
  }
  if (carry != 0) a.push_back(carry);
}

int BitLength(const Big& a) {
  if (a.empty()) return 0;
  return 64 * static_cast<int>(a.size()) - std::countl_zero(a.back());
}

void ShiftLeft(Big& a, int bits) {
  if (a.empty() || bits <= 0) return;
  const int words = bits / 64, rest = bits % 64;
  a.insert(a.begin(), static_cast<std::size_t>(words), 0);
  if (rest == 0) return;
  std::uint64_t carry = 0;
  for (std::size_t i = static_cast<std::size_t>(words); i < a.size(); ++i) {
    const std::uint64_t next = a[i] >> (64 - rest);
    a[i] = (a[i] << rest) | carry;
    carry = next;
  }
  if (carry != 0) a.push_back(carry);
}

int Compare(const Big& a, const Big& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

// a −= b, for a >= b.
void Subtract(Big& a, const Big& b) {
  std::uint64_t borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::uint64_t bi = i < b.size() ? b[i] : 0;
    const std::uint64_t d = a[i] - bi - borrow;
    borrow = (a[i] < bi) || (a[i] == bi && borrow != 0);
    a[i] = d;
  }
  while (!a.empty() && a.back() == 0) a.pop_back();
}

// Bit `index` of a, and whether any bit below it is set.
bool Bit(const Big& a, int index) {
  return (a[static_cast<std::size_t>(index / 64)] >> (index % 64)) & 1;
}

bool AnyBelow(const Big& a, int index) {
  for (int i = 0; i < index / 64; ++i)
    if (a[static_cast<std::size_t>(i)] != 0) return true;
  return index % 64 != 0 && (a[static_cast<std::size_t>(index / 64)] << (64 - index % 64)) != 0;
}

Big PowerOfFive(std::int64_t k) {
  constexpr std::uint64_t kFive27 = 7450580596923828125u;  // 5^27, the largest below 2^64
  Big p{1};
  for (; k >= 27; k -= 27) MulAdd(p, kFive27, 0);
  std::uint64_t rest = 1;
  for (; k > 0; --k) rest *= 5;
  MulAdd(p, rest, 0);
  return p;
}

// q = floor(a / b) for a quotient below 2^68, a left as the remainder.
std::uint64_t DivideSmallQuotient(Big& a, const Big& b, std::uint64_t& high) {
  std::uint64_t q = 0;
  high = 0;
  for (int i = 67; i >= 0; --i) {
    Big shifted = b;
    ShiftLeft(shifted, i);
    if (Compare(a, shifted) >= 0) {
      Subtract(a, shifted);
      if (i >= 64)
        high |= std::uint64_t{1} << (i - 64);
      else
        q |= std::uint64_t{1} << i;
    }
  }
  return q;
}

// The integer n (nonzero) plus a nonzero fraction below 1 when `sticky`, times 2^exponent,
// rounded to nearest 64-bit value, ties to even.
TRounded64 Round64(const Big& n, bool sticky, std::int64_t exponent) {
  const int bits = BitLength(n);
  if (bits <= 64) {
    // Only a quotient of 66 bits or more carries a sticky fraction; this one is exact.
    const std::uint64_t v = n[0];
    const int shift = 64 - bits;
    return {v << shift, exponent - shift};
  }
  const int drop = bits - 64;
  Big top = n;
  // top = n >> drop
  const int words = drop / 64, rest = drop % 64;
  top.erase(top.begin(), top.begin() + words);
  if (rest != 0) {
    for (std::size_t i = 0; i < top.size(); ++i)
      top[i] = (top[i] >> rest) | (i + 1 < top.size() ? top[i + 1] << (64 - rest) : 0);
  }
  return RoundTo64Bits(top[0], exponent + drop, Bit(n, drop - 1), sticky || AnyBelow(n, drop - 1));
}

// digits · 10^power10 rounded to 64 bits.
TRounded64 Exact(const Mantissa& m, std::int64_t power10) {
  Big d;
  std::string digits = m.digits;
  if (m.cutNonzero) digits += '1';
  std::size_t i = 0;
  const std::size_t first = digits.size() % 19;
  auto chunk = [&](std::size_t count) {
    std::uint64_t v = 0, scale = 1;
    for (std::size_t k = 0; k < count; ++k, ++i) {
      v = v * 10 + static_cast<std::uint64_t>(digits[i] - '0');
      scale *= 10;
    }
    MulAdd(d, scale, v);
  };
  if (first != 0) chunk(first);
  while (i < digits.size()) chunk(19);
  while (!d.empty() && d.back() == 0) d.pop_back();

  const std::int64_t e10 = power10 - static_cast<std::int64_t>(digits.size());
  if (e10 >= 0) {
    Big n = d;
    const Big five = PowerOfFive(e10);
    // n · 5^e10
    Big product(n.size() + five.size(), 0);
    for (std::size_t a = 0; a < n.size(); ++a) {
      std::uint64_t carry = 0;
      for (std::size_t b = 0; b < five.size(); ++b) {
        const u128 t = static_cast<u128>(n[a]) * five[b] + product[a + b] + carry;
        product[a + b] = static_cast<std::uint64_t>(t);
        carry = static_cast<std::uint64_t>(t >> 64);
      }
      product[a + five.size()] = carry;
    }
    while (!product.empty() && product.back() == 0) product.pop_back();
    return Round64(product, false, e10);
  }
  // d / 10^k = d / 5^k · 2^-k: a quotient of 66 or 67 bits and whether a remainder is left.
  const std::int64_t k = -e10;
  Big b = PowerOfFive(k);
  const int excess = BitLength(d) - BitLength(b) - 66;
  std::int64_t exponent = -k;
  if (excess < 0) {
    ShiftLeft(d, -excess);
    exponent += excess;
  } else {
    ShiftLeft(b, excess);
    exponent += excess;
  }
  std::uint64_t high;
  const std::uint64_t q = DivideSmallQuotient(d, b, high);
  Big quotient{q};
  if (high != 0) quotient.push_back(high);
  return Round64(quotient, !d.empty(), exponent);
}

}  // namespace

double StrToFloat(std::string_view text, std::string_view decimalSeparator) {
  const std::string_view separator = decimalSeparator.empty() ? "." : decimalSeparator;
  const std::size_t end = text.size();
  std::size_t i = 0;
  while (i < end && text[i] == ' ') ++i;

  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  Mantissa mantissa;
  bool mantissaSeen = false;
  for (; i < end && IsDigit(text[i]); ++i, mantissaSeen = true) mantissa.Add(text[i], true);
  if (text.substr(i).starts_with(separator)) {
    i += separator.size();
    mantissaSeen = true;
    for (; i < end && IsDigit(text[i]); ++i) mantissa.Add(text[i], false);
  }
  if (!mantissaSeen) NotAFloat(text);

  std::int64_t exponent = 0;
  if (i < end && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponentNegative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) exponentNegative = text[i++] == '-';
    for (; i < end && IsDigit(text[i]) && exponent < kExponentReadLimit; ++i)
      exponent = exponent * 10 + (text[i] - '0');
    if (exponentNegative) exponent = -exponent;
  }

  while (i < end && text[i] == ' ') ++i;
  if (i != end) NotAFloat(text);

  const double zero = negative ? -0.0 : 0.0;
  if (mantissa.digits.empty()) return zero;
  const std::int64_t power = mantissa.scale + exponent;
  if (power >= kBeyondExtended) NotAFloat(text);
  if (power < kBelowExtended) return zero;

  const TRounded64 r = Exact(mantissa, power);
  if (r.exponent + 64 > kExtendedLimit) NotAFloat(text);
  if (r.exponent + 64 <= kBelowDouble) return zero;
  const double magnitude = RoundToDouble(r);
  if (std::isinf(magnitude)) throw EOverflow();
  return negative ? -magnitude : magnitude;
}
