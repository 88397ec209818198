// The exact integral against MPFR: F(upper) − F(lower) at far more bits than any cancellation
// between two doubles can take, rounded once.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <random>

#include "integration/ExactIntegral.h"

namespace {

double Reference(TIntegrand f, double lower, double upper) {
  mpfr_t a, b, fa, fb;
  mpfr_inits2(2400, a, b, fa, fb, nullptr);
  mpfr_set_d(a, lower, MPFR_RNDN);
  mpfr_set_d(b, upper, MPFR_RNDN);
  if (f == IntegrandX) {
    mpfr_sqr(fa, a, MPFR_RNDN);
    mpfr_sqr(fb, b, MPFR_RNDN);
    mpfr_sub(fb, fb, fa, MPFR_RNDN);
    mpfr_div_2ui(fb, fb, 1, MPFR_RNDN);
  } else if (f == IntegrandCos) {
    mpfr_sin(fa, a, MPFR_RNDN);
    mpfr_sin(fb, b, MPFR_RNDN);
    mpfr_sub(fb, fb, fa, MPFR_RNDN);
  } else {
    mpfr_cos(fa, a, MPFR_RNDN);
    mpfr_cos(fb, b, MPFR_RNDN);
    mpfr_sub(fb, fa, fb, MPFR_RNDN);
  }
  const double result = mpfr_get_d(fb, MPFR_RNDN);
  mpfr_clears(a, b, fa, fb, nullptr);
  return result;
}

// Limbs far apart and a few ulps apart, at every magnitude from 2^-60 to 2^60, of either sign,
// and pairs whose sines or cosines nearly agree (b near π − a, near −a).
TEST(IntegralAgainstMpfr, RandomAndNearlyCancellingLimits) {
  std::mt19937_64 random(21);
  std::uniform_real_distribution<double> exponent(-60, 60), unit(-1, 1);
  std::uniform_int_distribution<int> ulps(1, 8);
  const double pi = 0x1.921fb54442d18p+1;
#ifdef INTEGRAL_SANITIZED
  const int kCases = 300;
#else
  const int kCases = 3000;
#endif
  int checked = 0;
  for (int i = 0; i < kCases; ++i) {
    const double a = std::ldexp(unit(random), static_cast<int>(exponent(random)));
    double bs[] = {std::ldexp(unit(random), static_cast<int>(exponent(random))), a, pi - a, -a,
                   a + pi};
    bs[1] = a;
    for (int k = ulps(random); k > 0; --k) bs[1] = std::nextafter(bs[1], INFINITY);
    for (int k = ulps(random) - 4; k != 0; k += k > 0 ? -1 : 1)
      bs[2] = std::nextafter(bs[2], k > 0 ? INFINITY : -INFINITY);
    bs[3] = std::nextafter(bs[3], INFINITY);
    for (double b : bs) {
      for (TIntegrand f : {IntegrandX, IntegrandCos, IntegrandSin}) {
        const double expected = Reference(f, a, b);
        ASSERT_EQ(ExactIntegral(f, a, b), expected)
            << std::hexfloat << a << " to " << b << ", integrand "
            << (f == IntegrandX     ? "x"
                : f == IntegrandCos ? "cos"
                                    : "sin");
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, kCases * 15);
}

}  // namespace
