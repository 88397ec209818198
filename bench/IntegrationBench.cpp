// The integrator beside the straightforward loop it must equal, with the ratio of the two
// printed at the end of every run (machines here are shared: only ratios from one run count).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "integration/RectanglePass.h"
#include "support/StraightforwardIntegral.h"

namespace {

constexpr std::int64_t kPassTerms = std::int64_t{1} << 20;

struct Case {
  const char* name;
  TIntegrand f;
  double lower, upper, accuracy;
};
constexpr Case kCalls[] = {
    {"x", IntegrandX, 1, 2, 1e-6},
    {"cos", IntegrandCos, 0, 1, 1e-8},
    {"sin", IntegrandSin, 1, 2, 1e-8},  // on [0, 1] the first pass, sin 0 · h = 0, ends the call
};

// One pass of 2^20 terms, written inline as the reference loop.
void ReferencePass(benchmark::State& state, TIntegrand f) {
  const double h = 1.0 / kPassTerms;
  for (auto _ : state) {
    double s = 0.0, x = 0.25;
    for (std::int64_t i = 0; i < kPassTerms; ++i) {
      s = s + f(x) * h;
      x = x + h;
    }
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations() * kPassTerms);
}

void LibraryPass(benchmark::State& state, TIntegrand f) {
  const double h = 1.0 / kPassTerms;
  for (auto _ : state) benchmark::DoNotOptimize(RectanglePass(f, 0.25, h, kPassTerms, 1, nullptr));
  state.SetItemsProcessed(state.iterations() * kPassTerms);
}

// The floor: the two dependent additions every term needs, with nothing to evaluate.
void AdditionFloor(benchmark::State& state) {
  const double h = 1.0 / kPassTerms;
  for (auto _ : state) {
    double s = 0.0, x = 0.25;
    for (std::int64_t i = 0; i < kPassTerms; ++i) {
      s = s + x;
      x = x + h;
    }
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations() * kPassTerms);
}

void ReferenceCall(benchmark::State& state, Case c) {
  for (auto _ : state)
    benchmark::DoNotOptimize(StraightforwardIntegral(c.f, c.lower, c.upper, c.accuracy));
}

void LibraryCall(benchmark::State& state, Case c) {
  for (auto _ : state)
    benchmark::DoNotOptimize(RectangleIntegral(c.f, c.lower, c.upper, c.accuracy));
}

// The same on the calling thread alone: what the faster passes give without the second core.
void LibrarySingleCall(benchmark::State& state, Case c) {
  for (auto _ : state)
    benchmark::DoNotOptimize(
        RectangleIntegral(c.f, c.lower, c.upper, c.accuracy, nullptr, TPassThreads::Single));
}

// Prints, after the usual table, how many times faster the library is than the reference.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      std::string name = run.benchmark_name();
      const auto real = name.find("/real_time");
      if (real != std::string::npos) name.erase(real);
      seconds_[name] = run.GetAdjustedRealTime();
      cpuSeconds_[name] = run.GetAdjustedCPUTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // On a shared machine the calling thread's CPU time moves less with the load; it leaves
    // out the helper thread, so it is no measure for the two-thread calls.
    std::printf("\nratios (reference time / library time; above 1 is faster), real and CPU:\n");
    for (const auto& [name, t] : seconds_) {
      const auto slash = name.find('/');
      if (name.rfind("Library", 0) != 0 || slash == std::string::npos) continue;
      std::string rest = name.substr(std::string("Library").size());
      const bool single = rest.rfind("Single", 0) == 0;
      if (single) rest = rest.substr(std::string("Single").size());
      const auto ref = seconds_.find("Reference" + rest);
      if (ref == seconds_.end()) continue;
      const std::string library = name;
      std::printf("  %-16s %8.2fx", rest.c_str(), ref->second / t);
      if (single || rest.rfind("Pass", 0) == 0)
        std::printf(" %8.2fx", cpuSeconds_[ref->first] / cpuSeconds_[library]);
      else
        std::printf(" %9s", "");
      std::printf("%s\n", single ? "  (one thread)" : "");
    }
    const auto floor = seconds_.find("AdditionFloor");
    const auto x = seconds_.find("LibraryPass/x");
    if (floor != seconds_.end() && x != seconds_.end())
      std::printf("  %-16s %8.2fx %8.2fx  (library pass of x / two dependent additions)\n",
                  "x vs floor", x->second / floor->second,
                  cpuSeconds_[x->first] / cpuSeconds_[floor->first]);
  }

 private:
  std::map<std::string, double> seconds_, cpuSeconds_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::pair<const char*, TIntegrand> integrands[] = {
      {"x", IntegrandX}, {"cos", IntegrandCos}, {"sin", IntegrandSin}};
  for (const auto& [name, f] : integrands) {
    benchmark::RegisterBenchmark((std::string("ReferencePass/") + name).c_str(), ReferencePass, f)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("LibraryPass/") + name).c_str(), LibraryPass, f)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("AdditionFloor", AdditionFloor)->Unit(benchmark::kMillisecond);
  for (const Case& c : kCalls) {
    benchmark::RegisterBenchmark((std::string("ReferenceCall/") + c.name).c_str(), ReferenceCall, c)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("LibraryCall/") + c.name).c_str(), LibraryCall, c)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark((std::string("LibrarySingleCall/") + c.name).c_str(),
                                 LibrarySingleCall, c)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
