// Writes the rows of the golden table (tests/golden/GoldenTableTest.cpp) from MPFR alone: the
// integrals by the plain loop with MPFR's cosine and sine, the conversions by MPFR's reading.
// Run by hand, once: build/tests/mpfr/generate_golden_table
#include <cstdio>
#include <string>

#include "support/GoldenTexts.h"
#include "support/MpfrReference.h"
#include "support/StraightforwardIntegral.h"

namespace {

// Prints three groups of C++ initializer rows to standard output: integrals, cosine and sine
// values, and text conversions. One reference object, built on first use and kept in a
// function-local static, serves all three. Two plain functions wrap it so that the integration
// loop can be handed MPFR's cosine or sine as its evaluator.
mpfr_reference::TReference& Reference() {
  static mpfr_reference::TReference r;
  return r;
}
double MpfrCos(double x) {
  return Reference().Trig(x, false);
}
double MpfrSin(double x) {
  return Reference().Trig(x, true);
}

struct TIntegral {
  const char* f;
  double lower, upper, accuracy;
};

}  // namespace

int main() {
  // The row from 9.2e18 to 9.3e18 crosses 2^63, about 9.223e18, from where the integrands are 0.
  // One sine row has its lower limit above the upper, for the signed result.
  const TIntegral integrals[] = {
      {"cos", 0, 1, 1e-4},
      {"sin", 1, 2, 1e-4},
      {"sin", -0x1.7bb5a6f1533bp-2, 1, 1e-3},
      {"cos", 0x1.78275f8ad4ep+0, 3, 1e-3},
      {"cos", 1000, 1001, 1e-3},
      {"sin", 1e4, 1e4 + 2, 1e-3},
      {"cos", 1e6, 1e6 + 10, 1e-2},
      {"sin", -1e6 - 10, -1e6, 1e-2},
      {"cos", 1e12, 1e12 + 1, 1e-3},
      {"sin", 1e12 + 0.5, 1e12, 1e-3},
      {"cos", 1e18, 1e18 + 1e6, 1e3},
      {"sin", 1e18, 1e18 + 1e5, 1e2},
      {"cos", 9.2e18, 9.3e18, 1e16},
      {"sin", -0x1p62, 0x1p62, 1e17},
      {"cos", 0, 1e6, 1e3},
  };
  std::printf("// integrals\n");
  for (const TIntegral& c : integrals) {
    const bool sine = std::string(c.f) == "sin";
    // Fresh for each row, so the size printed below counts this integral's sums alone.
    std::vector<double> sums;
    const double v = StraightforwardIntegral(sine ? IntegrandSin : IntegrandCos, c.lower, c.upper,
                                             c.accuracy, &sums, sine ? MpfrSin : MpfrCos);
    // %a writes each double exactly in hexadecimal, so a pasted row gives back the same bits; 1e-3
    // in short decimal output could not promise that for results.
    std::printf("    {%s, %a, %a, %a, %zu, %a},\n", sine ? "IntegrandSin" : "IntegrandCos", c.lower,
                c.upper, c.accuracy, sums.size(), v);
  }
  std::printf("// values\n");
  const double xs[] = {-0x1.7bb5a6f1533bp-2,
                       0x1.78275f8ad4ep+0,
                       0x1.ff8p-33,
                       1e6,
                       1e12,
                       1e18,
                       0x1.fffffffffffffp+62,
                       0x1.6ac5b262ca1ffp+849 / 0x1p800,
                       0x1.921fb54442d18p+0,
                       0x1.921fb54442d18p+1,
                       0x1.0c152382d7365p+10,
                       3.14159265358979311599796346854e0 * 0x1p40};
  for (const double x : xs) std::printf("    {%a, %a, %a},\n", x, MpfrCos(x), MpfrSin(x));
  std::printf("// texts\n");
  for (const TText& t : kTexts) {
    double v;
    const std::string text = Spell(t);
    // The reference reads the spelled-out text, while the row keeps prefix, repeated part, count
    // and suffix, so long texts stay short in the table.
    const bool inRange = Reference().Text(text, v);
    // inRange is tested first because v counts only when the text was accepted; an infinite v then
    // means overflow.
    const char* outcome = !inRange ? "ConvertError" : std::isinf(v) ? "Overflow" : "Value";
    std::printf("    {\"%s\", \"%s\", %d, \"%s\", TOutcome::%s, %a},\n", t.prefix, t.repeated,
                t.times, t.suffix, outcome, inRange && !std::isinf(v) ? v : 0.0);
  }
  return 0;
}
