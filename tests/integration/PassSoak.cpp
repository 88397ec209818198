// The long run of whole passes: `pass_soak [passes] [seed]` runs that many random passes
// (default 10^5) of x, cos and sin through RectanglePass and through the plain loop, and
// compares their sums and last abscissas bit for bit. x's limits and steps lie on dyadic grids
// of every coarseness (the closed form and its ties), or just off them; cos and sin start at
// every magnitude up to 2^63 with steps from one unit of the abscissa to 2^11 of them, or of
// 2^0 to 2^-15, so that the sum's last place is small or large against the terms (the cheap,
// refined and decided sums), or an integer and a half of units (ties), or far apart (2^14 to
// 2^43), in passes long and short. Prints the counts and exits 1 on any mismatch.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "integration/Integrands.h"
#include "integration/RectanglePass.h"

namespace {

double Unit(std::mt19937_64& random) {
  return static_cast<double>(random() >> 11) * 0x1p-53;  // [0, 1)
}

double Sign(std::mt19937_64& random, int oneIn) {
  return random() % oneIn == 0 ? -1.0 : 1.0;
}

struct TPass {
  TIntegrand f;
  double lower, h;
  std::int64_t terms;
};

TPass LinearPass(std::mt19937_64& random) {
  const int e = static_cast<int>(random() % 60) - 30;
  const int grid = static_cast<int>(random() % 40);
  const double lower =
      std::ldexp(std::floor(std::ldexp(std::ldexp(Unit(random), e), grid)), -grid) *
      Sign(random, 2);
  double h = static_cast<double>(2 * (random() % 16) + 1) *
             std::ldexp(1.0, e - static_cast<int>(random() % 30) - 4) * Sign(random, 5);
  if (random() % 4 == 0) h *= 1.0 + std::ldexp(static_cast<double>(random() % 1000), -40);
  return {IntegrandX, lower, h, 1 + static_cast<std::int64_t>(random() % 70000)};
}

TPass TrigPass(std::mt19937_64& random) {
  const TIntegrand f = random() % 2 ? IntegrandCos : IntegrandSin;
  const double lower =
      std::ldexp(1.0 + Unit(random), static_cast<int>(random() % 63)) * Sign(random, 2);
  const double unit = std::nextafter(std::fabs(lower), INFINITY) - std::fabs(lower);
  double h = unit * std::ldexp(1.0, static_cast<int>(random() % 12));
  if (random() % 3 == 0) h *= 1.0 + std::ldexp(static_cast<double>(random() % 1000 + 1), -40);
  if (random() % 2) h = std::fmax(h, std::ldexp(1.0, -static_cast<int>(random() % 16)));
  if (random() % 8 == 0) h = unit * (static_cast<double>(random() % 64) + 0.5);  // ties
  if (random() % 8 == 0)
    h = std::ldexp(1.0 + std::floor(Unit(random) * 64) / 64, 14 + random() % 30);
  h *= Sign(random, 4);
  // Passes rotate from 2^9 or 2^12 terms on; the longer ones carry anchors from block to block.
  const int length = 9 + static_cast<int>(random() % 9);
  return {f, lower, h, (std::int64_t{1} << length) + static_cast<std::int64_t>(random() % 5000)};
}

}  // namespace

int main(int argc, char** argv) {
  const auto passes = static_cast<std::int64_t>(argc > 1 ? std::atof(argv[1]) : 1e5);
  std::mt19937_64 random(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1);
  std::int64_t terms = 0, mismatches = 0;
  for (std::int64_t k = 0; k < passes; ++k) {
    const TPass p = k % 4 == 0 ? TrigPass(random) : LinearPass(random);
    const TPassSum got = RectanglePass(p.f, {p.lower, p.h, p.terms, 1});
    double s = 0.0, x = p.lower;
    for (std::int64_t i = 0; i < p.terms; ++i) {
      s = s + p.f(x) * p.h;
      x = x + p.h;
    }
    terms += p.terms;
    if (std::bit_cast<std::uint64_t>(got.sum) != std::bit_cast<std::uint64_t>(s) ||
        std::bit_cast<std::uint64_t>(got.x) != std::bit_cast<std::uint64_t>(x)) {
      ++mismatches;
      std::printf("mismatch: %s from %a by %a, %lld terms: %a, the loop %a\n",
                  p.f == IntegrandX     ? "x"
                  : p.f == IntegrandCos ? "cos"
                                        : "sin",
                  p.lower, p.h, static_cast<long long>(p.terms), got.sum, s);
    }
  }
  std::printf("%lld passes, %lld terms, %lld mismatches\n", static_cast<long long>(passes),
              static_cast<long long>(terms), static_cast<long long>(mismatches));
  return mismatches == 0 ? 0 : 1;
}
