/*
 * Checks ExactIntegral for the integrands x, cos and sin against a table of limits and expected
 * results, and then at limits or integrands for which it has no answer. The table is compared
 * without any tolerance, so a result one unit off in the last place fails. Two further checks show
 * that subtracting rounded sines or cosines does not give the tabled values.
 */
#include "integration/ExactIntegral.h"

#include <gtest/gtest.h>

#include <cmath>

#include "integration/ExactTrig.h"

namespace {

// The integral rounded once, also where the limits' values nearly cancel and a difference of
// the rounded ends would be wrong in most of its bits; the values from a 3000-bit evaluation.
TEST(ExactIntegral, RightToTheLastBitAlsoWhereTheEndsNearlyCancel) {
  const struct {
    const char* what;
    TIntegrand f;
    // Hex literals keep limits and results exact. From 1 to 1 + 2^-52 the integral of x is 2^-52 +
    // 2^-105, which rounds to 2^-52. Limits may run downwards, which flips the sign.
    double lower, upper, integral;
  } rows[] = {
      {"x, 1 to 2", IntegrandX, 0x1p0, 0x1p1, 0x1.8p0},
      {"x, 0 to 1", IntegrandX, 0.0, 0x1p0, 0x1p-1},
      {"x, 2 to 1", IntegrandX, 0x1p1, 0x1p0, -0x1.8p0},
      {"x, one ulp from 1", IntegrandX, 0x1p0, 0x1.0000000000001p+0, 0x1p-52},
      {"x, 0.1 to 0.3", IntegrandX, 0x1.999999999999ap-4, 0x1.3333333333334p-2,
       0x1.47ae147ae147dp-5},
      {"x, -1e6 to 1e6 + 1", IntegrandX, -0x1.e848p+19, 0x1.e8482p+19, 0x1.e8481p+19},
      {"cos, 0 to 1", IntegrandCos, 0.0, 0x1p0, 0x1.aed548f090ceep-1},
      {"cos, 1 to 0", IntegrandCos, 0x1p0, 0.0, -0x1.aed548f090ceep-1},
      {"cos, one ulp from 1", IntegrandCos, 0x1p0, 0x1.0000000000001p+0, 0x1.14a280fb5068bp-53},
      {"cos, 1 to pi - 1: equal sines", IntegrandCos, 0x1p0, 0x1.121fb54442d18p+1,
       0x1.3125537a4d23cp-54},
      {"cos, 1e-20 to 3e-20", IntegrandCos, 0x1.79ca10c924223p-67, 0x1.1b578c96db19bp-65,
       0x1.79ca10c924224p-66},
      {"cos, one ulp from 1e10", IntegrandCos, 0x1.2a05f2p+33, 0x1.2a05f20000001p+33,
       0x1.bf09989b6e43ep-20},
      {"cos, -1e-300 to 1e-300", IntegrandCos, -0x1.56e1fc2f8f359p-997, 0x1.56e1fc2f8f359p-997,
       0x1.56e1fc2f8f359p-996},
      {"sin, 0 to 1", IntegrandSin, 0.0, 0x1p0, 0x1.d6bafe095f2e9p-2},
      {"sin, 2 to 5", IntegrandSin, 0x1p1, 0x1.4p2, -0x1.664d5e3df5e6fp-1},
      {"sin, -1 to 1: exactly 0", IntegrandSin, -0x1p0, 0x1p0, 0.0},
      {"sin, one ulp at pi/2", IntegrandSin, 0x1.921fb54442d18p+0, 0x1.921fb54442d19p+0, 0x1p-52},
      {"sin, 1e-20 to 2e-20", IntegrandSin, 0x1.79ca10c924223p-67, 0x1.79ca10c924223p-66,
       0x1.a22393b33036ap-133},
      {"sin, 0 to 1e-10", IntegrandSin, 0.0, 0x1.b7cdfd9d7bdbbp-34, 0x1.79ca10c924224p-68},
      {"sin, one ulp at pi", IntegrandSin, 0x1.921fb54442d18p+1, 0x1.921fb54442d19p+1,
       -0x1.cb3b399d747f2p-105},
  };
  for (const auto& row : rows)
    EXPECT_EQ(ExactIntegral(row.f, row.lower, row.upper), row.integral) << row.what;
  // The difference of the rounded ends misses in these.
  EXPECT_NE(ExactSine(0x1.0000000000001p+0) - ExactSine(1), 0x1.14a280fb5068bp-53);
  // 1 − cos 1 subtracts exactly, so it is a multiple of 2^-53, cos 1's last place; the expected
  // value is an odd multiple of 2^-54.
  EXPECT_NE(1 - ExactCosine(1), 0x1.d6bafe095f2e9p-2);
}

// NaN stands for "unknown" and equals nothing, itself included, hence isnan.
TEST(ExactIntegral, UnknownWhereALimitIsNotFiniteOrTheTrigStops) {
  EXPECT_TRUE(std::isnan(ExactIntegral(IntegrandX, 0, INFINITY)));
  EXPECT_TRUE(std::isnan(ExactIntegral(IntegrandCos, NAN, 1)));
  EXPECT_TRUE(std::isnan(ExactIntegral(IntegrandSin, 0, 0x1p63)));
  // A null integrand is answered with NaN too.
  EXPECT_TRUE(std::isnan(ExactIntegral(nullptr, 0, 1)));
  // Below 2^63 equal limits give a known 0, not NaN.
  EXPECT_EQ(ExactIntegral(IntegrandCos, 0x1p62, 0x1p62), 0.0);
}

}  // namespace
