#pragma once

// What the C++ library of Debian's emscripten (libc++ 13) lacks and the code uses:
// std::bit_cast, and std::to_chars for double with a format. cmake/Emscripten.cmake includes
// this header ahead of every file of the WebAssembly build; elsewhere, or with a newer library,
// it adds nothing.
#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>

namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace std {
namespace stdcompat_detail {

inline to_chars_result Copy(char* first, char* last, const char* text, size_t n) {
  if (static_cast<size_t>(last - first) < n) return {last, errc::value_too_large};
  memcpy(first, text, n);
  return {first + n, errc{}};
}

// The C library's printf rounds exactly (to nearest, ties to even), which is what to_chars
// with a precision promises.
inline to_chars_result Printf(char* first, char* last, double value, char conversion,
                              int precision) {
  const char format[] = {'%', '.', '*', conversion, '\0'};
  char small[64];
  const int n = snprintf(small, sizeof small, format, precision, value);
  if (n < 0) return {last, errc::value_too_large};
  if (static_cast<size_t>(n) < sizeof small) return Copy(first, last, small, n);
  char* big = static_cast<char*>(malloc(n + 1));
  if (big == nullptr) return {last, errc::value_too_large};
  snprintf(big, n + 1, format, precision, value);
  const to_chars_result r = Copy(first, last, big, n);
  free(big);
  return r;
}

// A decimal d.ddd × 10^exponent with 1 to 17 digits.
struct Scientific {
  char digits[17];
  int count;
  int exponent;
};

inline Scientific Nearest(double magnitude, int count) {
  char text[32];
  snprintf(text, sizeof text, "%.*e", count - 1, magnitude);  // "d.ddde±XX"
  Scientific s{{}, count, 0};
  const char* p = text;
  for (int i = 0; i < count; ++p)
    if (*p != '.') s.digits[i++] = *p;
  s.exponent = atoi(p + 1);
  return s;
}

// The neighbour `up` or down by one in the last digit, keeping the count of digits.
inline Scientific Step(Scientific s, bool up) {
  int i = s.count - 1;
  if (up) {
    for (; i >= 0 && s.digits[i] == '9'; --i) s.digits[i] = '0';
    if (i >= 0) {
      ++s.digits[i];
    } else {
      s.digits[0] = '1';
      ++s.exponent;
    }
  } else {
    for (; s.digits[i] == '0'; --i) s.digits[i] = '9';
    if (--s.digits[i] == '0' && i == 0) {
      memset(s.digits, '9', s.count);
      --s.exponent;
    }
  }
  return s;
}

inline size_t Write(const Scientific& s, char* text) {
  char* p = text;
  *p++ = s.digits[0];
  if (s.count > 1) {
    *p++ = '.';
    memcpy(p, s.digits + 1, s.count - 1);
    p += s.count - 1;
  }
  return p - text + snprintf(p, 8, "e%c%02d", s.exponent < 0 ? '-' : '+', abs(s.exponent));
}

inline double Read(const Scientific& s) {
  char text[32];
  Write(s, text);
  return strtod(text, nullptr);
}

// The fewest digits that read back as `value`, the nearest of them where two do.
inline to_chars_result Shortest(char* first, char* last, double value) {
  if (!isfinite(value)) return Printf(first, last, value, 'e', 0);
  char text[40];
  size_t n = 0;
  if (signbit(value)) text[n++] = '-';
  const double magnitude = fabs(value);
  for (int count = 1;; ++count) {
    Scientific s = Nearest(magnitude, count);
    const double back = Read(s);
    if (back != magnitude) {
      // Just above a power of two the gap below is half the gap above: the neighbour on the
      // far side may read back where the nearest does not.
      s = Step(s, back < magnitude);
      if (Read(s) != magnitude) continue;
    }
    n += Write(s, text + n);
    return Copy(first, last, text, n);
  }
}

}  // namespace stdcompat_detail

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
  if (precision < 0) precision = 6;
  switch (format) {
    case chars_format::scientific:
      return stdcompat_detail::Printf(first, last, value, 'e', precision);
    case chars_format::fixed:
      return stdcompat_detail::Printf(first, last, value, 'f', precision);
    case chars_format::general:
      return stdcompat_detail::Printf(first, last, value, 'g', precision);
    default:  // printf's hexadecimal has a 0x that to_chars has not
      return {last, errc::not_supported};
  }
}

// Only the scientific format is filled in: it is the one the code asks for.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  if (format != chars_format::scientific) return {last, errc::not_supported};
  return stdcompat_detail::Shortest(first, last, value);
}

}  // namespace std
#endif
