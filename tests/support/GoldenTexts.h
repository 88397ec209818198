#pragma once

// The hard texts of the golden table: prefix, then a digit pattern repeated, then suffix; shared
// by the table's test and its generator.
#include <string>

namespace {

struct TText {
  const char* prefix;
  const char* repeated;
  int times;
  const char* suffix;
};

inline std::string Spell(const TText& t) {
  std::string text = t.prefix;
  for (int i = 0; i < t.times; ++i) text += t.repeated;
  return text + t.suffix;
}

// 1 + 2^-53 + 2^-64, a midpoint between 64-bit values whose even neighbour is a midpoint
// between doubles.
#define INTEGRAL_HALFWAY "1.0000000000000001110765125711399292640635394491255283355712890625"

inline const TText kTexts[] = {
    {INTEGRAL_HALFWAY, "", 0, ""},
    {INTEGRAL_HALFWAY, "0", 5000, "1"},
    {"-" INTEGRAL_HALFWAY, "0", 20000, "1e0"},
    // 1 + 2^-53 + 2^-66: rounded directly, 1 + 2^-52; to 64 bits first, 1.
    {"1.000000000000000111035854989671722847788259969092905521392822265625", "", 0, ""},
    // 1 + 2^-53 − 2^-66 and 1 + 2^-53 + 2^-63 + 2^-66.
    {"1.000000000000000111008749935359585236938073649071156978607177734375", "", 0, ""},
    {"1.000000000000000111144275206920273291189005249179899692535400390625", "", 0, ""},
    // 5,000-digit mantissas.
    {"0.", "31415926535897932384", 250, ""},
    {"", "27182818284590452353", 250, "e-4990"},
    {"9.", "9999999999", 500, "e-1"},
    {"0.", "00000000000000000000", 249, "1e4980"},
    // Range limits: the largest double, the midpoint above it (to 64 bits: that midpoint, then
    // beyond the double range) and just below that midpoint, the extended format's largest
    // value and just beyond, the least subnormal double, a hair above half of it (to 64 bits:
    // that half, then 0) and a little more.
    {"1.7976931348623157e308", "", 0, ""},
    {"179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017"
     "977587207096330286416692887910946555547851940402630657488671505820681908902000708383676273"
     "854845817711531764475730270069855571366959622842914819860834936475292719074168444365510704"
     "342711559699508093042880177904174497792",
     "", 0, ""},
    {"1.79769313486231580793728971405301e308", "", 0, ""},
    {"1.797693134862315807e308", "", 0, ""},
    {"1.18973149535723176502e4932", "", 0, ""},
    {"1.18973149535723176509e4932", "", 0, ""},
    {"-1.18973149535723176508575932662800702e4932", "", 0, ""},
    {"4.9406564584124654e-324", "", 0, ""},
    {"2.4703282292062327208828439643411068618252990130716238221279284125033775363510437593264991818"
     "082e-324",
     "", 0, ""},
    {"2.4703282292062328e-324", "", 0, ""},
    {"-2.2250738585072011e-308", "", 0, ""},
    {"1e-499", "", 0, ""},
    {"1e-0499", "", 0, ""},
    {"1e-5000", "", 0, ""},
    {"1e5000", "", 0, ""},
};

}  // namespace
