// The long property run: `trig_soak [arguments] [threads]` compares that many arguments
// (default 10^9, for each function) of every kind with MPFR, through the exact path and the
// fast path. Prints the count reached every 10^7 and exits 1 on any mismatch.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "integration/ExactTrig.h"
#include "support/MpfrReference.h"
#include "support/TrigArguments.h"

using namespace trig_arguments;

namespace {

// Spreads numbered blocks of arguments over worker threads that share four atomic counters and a
// print lock. Each worker takes the next block number, derives the kind and the random seed from
// it, and fills the block once for cosine and once for sine. It compares both paths with an MPFR
// reference of its own and adds its tallies to the shared counters, from which the closing summary
// and the exit code come after all threads have joined.
constexpr int kBlock = 4096;
// Per ten blocks: the kinds in this proportion.
constexpr TKind kRotation[] = {TKind::Typical,   TKind::SteppedPasses, TKind::AnyMagnitude,
                               TKind::Large,     TKind::Large,         TKind::NearTableSteps,
                               TKind::PassRuns,  TKind::PassRuns,      TKind::NearQuarterTurns,
                               TKind::AtDecision};

}  // namespace

int main(int argc, char** argv) {
  // Read as floating point so that a count such as 1e7 works; atoi would stop at the 1.
  const auto total = static_cast<std::int64_t>(argc > 1 ? std::atof(argv[1]) : 1e9);
  const int threads = argc > 2 ? std::atoi(argv[2]) : 2;
  std::atomic<std::int64_t> next{0}, done{0}, mismatches{0}, fallbacks{0};
  std::mutex print;
  auto work = [&] {
    mpfr_reference::TReference reference;
    std::vector<double> x(kBlock), want(kBlock);
    for (;;) {
      const std::int64_t block = next.fetch_add(1);
      // Whole blocks only, so the count rounds up: a total of 10,000 runs blocks 0, 1 and 2, which
      // is 12,288 arguments per function.
      if (block * kBlock >= total) return;
      // Seeded from the block number alone, so the random sequence does not depend on the number
      // of threads or on which one takes the block.
      std::mt19937_64 rng(static_cast<std::uint64_t>(block) * 7919);
      const TKind kind = kRotation[block % 10];
      for (const bool sine : {false, true}) {
        Fill(kind, sine, rng, x.data(), kBlock);
        TTally tally;
        for (int i = 0; i < kBlock; ++i) {
          want[i] = reference.Trig(x[i], sine);
          if (!SameBits(sine ? ExactSine(x[i]) : ExactCosine(x[i]), want[i])) {
            ++tally.mismatches;
            std::lock_guard lock(print);
            std::printf("exact path: %s(%a)\n", sine ? "sin" : "cos", x[i]);
          }
        }
        Check(sine, x.data(), want.data(), kBlock, tally);
        if (tally.mismatches != 0) {
          std::lock_guard lock(print);
          std::printf("mismatch in %s of %s, first at %a\n", sine ? "sin" : "cos", Name(kind),
                      tally.firstMismatch);
        }
        mismatches += tally.mismatches;
        fallbacks += tally.fallbacks;
      }
      const std::int64_t now = done.fetch_add(kBlock) + kBlock;
      // now is a multiple of 4096, and so is 10,002,432 (2442 blocks), so this holds just when now
      // reaches a multiple of it. fetch_add gives each thread a different now, so one thread
      // prints each report.
      if (now % 10'002'432 < kBlock) {
        std::lock_guard lock(print);
        std::printf("%lld arguments per function, %lld mismatches\n", static_cast<long long>(now),
                    static_cast<long long>(mismatches.load()));
        std::fflush(stdout);
      }
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) pool.emplace_back(work);
  for (std::thread& t : pool) t.join();
  // done counts a block once for both functions while fallbacks adds up both, hence the factor 2
  // in the percentage.
  std::printf("%lld arguments per function, %lld mismatches, %.3f%% fell back\n",
              static_cast<long long>(done.load()), static_cast<long long>(mismatches.load()),
              100.0 * static_cast<double>(fallbacks.load()) / (2.0 * static_cast<double>(done)));
  return mismatches == 0 ? 0 : 1;
}
