// The long run of the fast cosine and sine property: `fast_trig_soak [arguments] [threads]`
// compares that many arguments (default 10^9, for each function) with (double)cosl and
// (double)sinl, and on every 256th block measures against quad precision how far the fast
// double-double value and cosl/sinl themselves stray. Exits 1 on any mismatch.
#include <quadmath.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "support/TrigArguments.h"

using namespace trig_arguments;

namespace {

constexpr int kBlock = 4096;
// Per ten blocks: the kinds in this proportion.
constexpr TKind kRotation[] = {
    TKind::Typical,      TKind::Typical,      TKind::Typical,          TKind::AnyMagnitude,
    TKind::AnyMagnitude, TKind::AnyMagnitude, TKind::NearQuarterTurns, TKind::NearTableSteps,
    TKind::AtDecision,   TKind::Edge};
constexpr int kKindCount = sizeof kKinds / sizeof kKinds[0];

struct TResult {
  TTally byKind[2][kKindCount];
  double worstFast = 0;  // |fast − exact| / 2^e, in units of 2^-63
  double worstLibm = 0;  // |cosl − exact| in units in the last place of long double
  void Add(const TResult& o) {
    for (int f = 0; f < 2; ++f)
      for (int k = 0; k < kKindCount; ++k) byKind[f][k].Add(o.byKind[f][k]);
    worstFast = std::max(worstFast, o.worstFast);
    worstLibm = std::max(worstLibm, o.worstLibm);
  }
};

int KindIndex(TKind kind) {
  for (int k = 0; k < kKindCount; ++k)
    if (kKinds[k] == kind) return k;
  return 0;
}

void MeasureErrors(bool sine, const double* x, int n, TResult& r) {
  for (int i = 0; i < n; ++i) {
    double hi, lo;
    if (!FastTrigDoubleDouble(x[i], sine, hi, lo)) continue;
    const __float128 exact = sine ? sinq(x[i]) : cosq(x[i]);
    const __float128 binade = ldexpq(1, ilogbq(exact));
    const __float128 fastErr =
        fabsq((__float128)hi + lo - exact) / binade * static_cast<__float128>(0x1p63);
    const long double libm = sine ? sinl(x[i]) : cosl(x[i]);
    const __float128 libmErr =
        fabsq((__float128)libm - exact) / binade * static_cast<__float128>(0x1p63);
    r.worstFast = std::max(r.worstFast, static_cast<double>(fastErr));
    r.worstLibm = std::max(r.worstLibm, static_cast<double>(libmErr));
  }
}

void Run(std::int64_t blocks, std::uint64_t seed, TResult& out) {
  std::mt19937_64 rng(seed);
  std::vector<double> x(kBlock);
  for (std::int64_t b = 0; b < blocks; ++b) {
    const TKind kind = kRotation[b % 10];
    for (const bool sine : {false, true}) {
      Fill(kind, sine, rng, x.data(), kBlock);
      Check(sine, x.data(), kBlock, out.byKind[sine][KindIndex(kind)]);
      if (b % 256 == 0) MeasureErrors(sine, x.data(), kBlock, out);
      // One block in ten more: runs as a pass makes them.
      if (b % 10 == 0) {
        Fill(TKind::PassRuns, sine, rng, x.data(), kBlock);
        Check(sine, x.data(), kBlock, out.byKind[sine][KindIndex(TKind::PassRuns)]);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const double wanted = argc > 1 ? std::atof(argv[1]) : 1e9;
  const int threads = argc > 2 ? std::atoi(argv[2]) : 2;
  const auto blocks = static_cast<std::int64_t>(wanted / kBlock) + 1;
  std::vector<TResult> results(static_cast<std::size_t>(threads));
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back(Run, blocks / threads + (t < blocks % threads), 1000 + t,
                      std::ref(results[static_cast<std::size_t>(t)]));
  for (auto& t : pool) t.join();
  TResult total;
  for (const auto& r : results) total.Add(r);

  std::int64_t mismatches = 0;
  for (int f = 0; f < 2; ++f) {
    TTally all;
    for (int k = 0; k < kKindCount; ++k) {
      const TTally& t = total.byKind[f][k];
      all.Add(t);
      std::printf("%s %-26s %12lld arguments %6.3f%% fallbacks %lld mismatches", f ? "sin" : "cos",
                  Name(kKinds[k]), static_cast<long long>(t.arguments),
                  100.0 * static_cast<double>(t.fallbacks) / static_cast<double>(t.arguments),
                  static_cast<long long>(t.mismatches));
      if (t.mismatches != 0) std::printf(" (first at %a)", t.firstMismatch);
      std::printf("\n");
    }
    std::printf("%s %-26s %12lld arguments %6.3f%% fallbacks %lld mismatches\n", f ? "sin" : "cos",
                "all", static_cast<long long>(all.arguments),
                100.0 * static_cast<double>(all.fallbacks) / static_cast<double>(all.arguments),
                static_cast<long long>(all.mismatches));
    mismatches += all.mismatches;
  }
  std::printf("worst error of the fast double-double value: %.4f x 2^-63 of its binade\n",
              total.worstFast);
  std::printf("worst error of cosl/sinl: %.4f ulp of long double\n", total.worstLibm);
  return mismatches == 0 ? 0 : 1;
}
