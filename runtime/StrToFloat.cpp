#include "runtime/StrToFloat.h"

#include <locale.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "runtime/Exceptions.h"

namespace {

// The exponent's digits are read only while its value stays below this.
constexpr std::int64_t kExponentReadLimit = 500;

// A negative exponent reads any number of digits; beyond this magnitude the value is 0 whatever
// the mantissa, since no text in memory has this many integer digits to make up for it.
constexpr std::int64_t kExponentFloor = -(std::int64_t{1} << 52);

// A point halfway between two long doubles has at most 11,516 significant digits
// (odd 65-bit mantissa times 5^16446). Cutting the digits beyond this bound and standing a
// nonzero digit for them rounds exactly like the whole string, in bounded time.
constexpr std::size_t kMaxSignificantDigits = 12000;

// 0.1 * 10^4934 is beyond the largest long double (1.19e4932); below 10^-4952 everything
// rounds to zero (the smallest denormal is 3.6e-4951). Decided here, so strtold only ever sees
// exponents of four digits.
constexpr std::int64_t kBeyondExtended = 4934;
constexpr std::int64_t kBelowExtended = -4952;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

[[noreturn]] void NotAFloat(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

// The process locale may use a comma (the window sets it from the environment); the canonical
// string built below always uses a full stop.
#ifndef _WIN32
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  if (c == static_cast<locale_t>(nullptr)) throw std::bad_alloc();
  return c;
}
#endif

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
    for (; i < end && IsDigit(text[i]) && exponent < kExponentReadLimit; ++i) {
      const int digit = text[i] - '0';
      exponent = exponentNegative ? std::max(exponent * 10 - digit, kExponentFloor)
                                  : exponent * 10 + digit;
    }
  }

  while (i < end && text[i] == ' ') ++i;
  if (i != end) NotAFloat(text);

  const double zero = negative ? -0.0 : 0.0;
  if (mantissa.digits.empty()) return zero;
  const std::int64_t power = mantissa.scale + exponent;
  if (power >= kBeyondExtended) NotAFloat(text);
  if (power < kBelowExtended) return zero;

  std::string canonical;
  canonical.reserve(mantissa.digits.size() + 16);
  canonical += negative ? "-0." : "0.";
  canonical += mantissa.digits;
  if (mantissa.cutNonzero) canonical += '1';
  canonical += 'e';
  canonical += std::to_string(power);
#ifdef _WIN32
  // MinGW has no strtold_l, and its strtold reads the process locale's decimal point.
  canonical[canonical.find('.')] = *localeconv()->decimal_point;
  const long double extended = strtold(canonical.c_str(), nullptr);
#else
  const long double extended = strtold_l(canonical.c_str(), nullptr, CLocale());
#endif
  if (std::isinf(extended)) NotAFloat(text);

  const double stored = static_cast<double>(extended);
  if (std::isinf(stored)) throw EOverflow();
  return stored;
}
