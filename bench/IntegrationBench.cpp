// The integrator beside the straightforward loop it must equal, with the ratio of the two
// printed at the end of every run (machines here are shared: only ratios from one run count,
// each from the fastest of several repetitions, the one least disturbed by the neighbours).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <vector>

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

// The reference integrands: the C library's extended-precision cosine and sine rounded to
// double, as the plain loop computed them before the program had its own.
double LibraryCos(double x) {
  return std::fabs(x) >= 0x1p63 ? 0.0 : static_cast<double>(std::cos(static_cast<long double>(x)));
}
double LibrarySin(double x) {
  return std::fabs(x) >= 0x1p63 ? 0.0 : static_cast<double>(std::sin(static_cast<long double>(x)));
}
TIntegrand ReferenceOf(TIntegrand f) {
  return f == IntegrandCos ? LibraryCos : f == IntegrandSin ? LibrarySin : f;
}

// One pass of 2^20 terms, written inline as the reference loop.
void ReferencePass(benchmark::State& state, TIntegrand f) {
  const double h = 1.0 / kPassTerms;
  f = ReferenceOf(f);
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

// The magnitudes of the per-term comparison with the floor; the step at least 8 units in the
// last place there, so that the abscissa moves on.
constexpr double kMagnitudes[] = {1.0, 1e4, 1e6, 1e12, 1e18};

double StepNear(double lower) {
  return std::max(1.0 / kPassTerms, 8.0 * (std::nextafter(lower, 2 * lower) - lower));
}

void PassFrom(benchmark::State& state, TIntegrand f, double lower, double h) {
  for (auto _ : state) benchmark::DoNotOptimize(RectanglePass(f, {lower, h, kPassTerms, 1}));
  state.SetItemsProcessed(state.iterations() * kPassTerms);
}

void PassNear(benchmark::State& state, TIntegrand f, double lower) {
  PassFrom(state, f, lower, StepNear(lower));
}

// A step with bits below the abscissas' last place, so that x + h rounds at every term.
void PassRounding(benchmark::State& state, TIntegrand f, double lower) {
  PassFrom(state, f, lower, StepNear(lower) * (1.0 + 0x1p-30));
}

// Limits as users type them, 0.1 to 0.7: a step of 53 significant bits, so that x + h rounds.
constexpr double kDecimalLower = 0.1, kDecimalStep = (0.7 - 0.1) / kPassTerms;

void LibraryPass(benchmark::State& state, TIntegrand f) {
  const double h = 1.0 / kPassTerms;
  for (auto _ : state) benchmark::DoNotOptimize(RectanglePass(f, {0.25, h, kPassTerms, 1}));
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
    benchmark::DoNotOptimize(
        StraightforwardIntegral(c.f, c.lower, c.upper, c.accuracy, nullptr, ReferenceOf(c.f)));
}

// The slowest inputs a user can give, as shipped (two threads), beside the straightforward loop
// for the same input. Each takes seconds, the loop far longer. Run by hand:
// --benchmark_filter=Slowest
constexpr Case kSlowest[] = {
    {"x 1 to 2, 1e-9", IntegrandX, 1, 2, 1e-9},
    {"cos 0 to 1, 1e-12", IntegrandCos, 0, 1, 1e-12},
    {"sin 0.1 to 0.7, 1e-12", IntegrandSin, 0.1, 0.7, 1e-12},
    {"cos 1e12 to 1e12+1, 1e-9", IntegrandCos, 1e12, 1e12 + 1, 1e-9},
    {"cos 2^62 to 2^63, 1e-300", IntegrandCos, 0x1p62, 0x1p63, 1e-300},
};

void SlowestCall(benchmark::State& state, Case c) {
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(RectangleIntegral(c.f, c.lower, c.upper, c.accuracy));
    } catch (const std::exception&) {  // x to 1e-9: refused after its last pass
    }
  }
}

void SlowestReference(benchmark::State& state, Case c) {
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(
          StraightforwardIntegral(c.f, c.lower, c.upper, c.accuracy, nullptr, ReferenceOf(c.f)));
    } catch (const std::exception&) {
    }
  }
}

// The call a user waits longest for among the usual ones: cos on [0, 1000000] to 0.001, 30
// passes. Run by hand: --benchmark_filter=LongCall
void LongCall(benchmark::State& state, TPassThreads threads) {
  for (auto _ : state)
    benchmark::DoNotOptimize(RectangleIntegral(IntegrandCos, 0, 1e6, 1e-3, nullptr, threads));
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

// Whole computations as a user runs them: passes 1 to 21 of a call (4,194,281 terms) on the
// calling thread, from a lower limit over a width, each pass at the step its call gives it.
constexpr int kMapPasses = 21;
constexpr double kMapLowers[] = {0.0, 1.0, 1e6, 1e12, 1e15, 1e18, 0x1.8p62};
constexpr const char* kMapLowerNames[] = {"0", "1", "1e6", "1e12", "1e15", "1e18", "1.5*2^62"};
// The widths, in the map's columns; lower 0 takes those of 10^6.
constexpr const char* kMapWidths[] = {"2^-20 lower", "1", "lower/64", "lower"};

double MapWidth(double lower, int column) {
  const double base = lower == 0.0 ? 1e6 : lower;
  switch (column) {
    case 0:
      return base * 0x1p-20;
    case 1:
      return 1.0;
    case 2:
      return base / 64;
    default:
      return base;
  }
}

// Stops the call once its last mapped pass is done; counts the terms of the passes it ran.
class MapPasses : public TPassObserver {
 public:
  void PassDone(const TPassReport& report) override {
    terms += report.terms;
    done = report.pass >= kMapPasses;
  }
  bool StopRequested(int, std::int64_t) override { return done; }
  std::int64_t terms = 0;
  bool done = false;
};

void MapCell(benchmark::State& state, TIntegrand f, double lower, double width) {
  std::int64_t terms = 0;
  for (auto _ : state) {
    MapPasses passes;
    try {
      benchmark::DoNotOptimize(
          RectangleIntegral(f, lower, lower + width, 0x1p-1074, &passes, TPassThreads::Single));
    } catch (const std::exception&) {  // stopped after pass 21, or refused
    }
    terms = passes.terms;
  }
  state.counters["terms"] = static_cast<double>(terms);
}

std::string MapName(const char* f, double lower, int column) {
  char name[80];
  std::snprintf(name, sizeof name, "Map/%s %g %s", f, lower, kMapWidths[column]);
  return name;
}

// Prints, after the usual table, how many times faster the library is than the reference.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "min") continue;
      std::string name = run.run_name.function_name;
      const auto real = name.find("/real_time");
      if (real != std::string::npos) name.erase(real);
      seconds_[name] = run.GetAdjustedRealTime();
      cpuSeconds_[name] = run.GetAdjustedCPUTime();
      if (const auto terms = run.counters.find("terms"); terms != run.counters.end())
        terms_[name] = terms->second;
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
    if (floor == seconds_.end()) return;
    PrintMap(cpuSeconds_["AdditionFloor"] / static_cast<double>(kPassTerms));
    std::printf("\nper term, library pass / two dependent additions (below 1 would be free):\n");
    for (const auto& [name, t] : seconds_) {
      const bool x = name == "LibraryPass/x";
      const bool near = name.rfind("Near/", 0) == 0, rounding = name.rfind("Rounding/", 0) == 0;
      if (!x && !near && !rounding) continue;
      // LibraryPass/x: x from 0.25 in steps of 2^-20, on a grid where it takes the closed form.
      const std::string label = x      ? "x on a grid"
                                : near ? name.substr(5)
                                       : name.substr(9) + " rounding";
      std::printf("  %-22s %8.2fx %8.2fx\n", label.c_str(), t / floor->second,
                  cpuSeconds_[name] / cpuSeconds_[floor->first]);
    }
  }

 private:
  // The map of whole computations: CPU time per term over the floor's.
  void PrintMap(double floorPerTerm) {
    std::printf(
        "\nwhole computations, passes 1 to %d on one thread, per term / two dependent "
        "additions\n(–: the call ends sooner, its width below the lower limit's last "
        "place, or sin from 0, whose first pass is 0):\n",
        kMapPasses);
    for (const char* f : {"cos", "sin"}) {
      std::printf("  %-10s", f);
      for (const char* width : kMapWidths) std::printf(" %12s", width);
      std::printf("\n");
      for (std::size_t row = 0; row < std::size(kMapLowers); ++row) {
        const double lower = kMapLowers[row];
        std::printf("  %-10s", kMapLowerNames[row]);
        for (int column = 0; column < static_cast<int>(std::size(kMapWidths)); ++column) {
          const std::string name = MapName(f, lower, column);
          const auto t = cpuSeconds_.find(name);
          const auto n = terms_.find(name);
          if (t == cpuSeconds_.end() || n == terms_.end() || n->second < 1e6)
            std::printf(" %14s", "–");  // three bytes, one column
          else
            std::printf(" %12.2f", t->second / n->second / floorPerTerm);
        }
        std::printf("\n");
      }
    }
  }

  std::map<std::string, double> seconds_, cpuSeconds_, terms_;
};

}  // namespace

// The fastest of a few repetitions: on a shared machine the others measure the neighbours too.
benchmark::internal::Benchmark* Repeated(benchmark::internal::Benchmark* b, int times) {
  return b->Repetitions(times)
      ->ComputeStatistics(
          "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->ReportAggregatesOnly(true);
}

int main(int argc, char** argv) {
  const std::pair<const char*, TIntegrand> integrands[] = {
      {"x", IntegrandX}, {"cos", IntegrandCos}, {"sin", IntegrandSin}};
  for (const auto& [name, f] : integrands) {
    Repeated(benchmark::RegisterBenchmark((std::string("ReferencePass/") + name).c_str(),
                                          ReferencePass, f),
             3)
        ->Unit(benchmark::kMillisecond);
    Repeated(
        benchmark::RegisterBenchmark((std::string("LibraryPass/") + name).c_str(), LibraryPass, f),
        5)
        ->Unit(benchmark::kMillisecond);
  }
  Repeated(benchmark::RegisterBenchmark("AdditionFloor", AdditionFloor), 5)
      ->Unit(benchmark::kMillisecond);
  for (const double lower : kMagnitudes) {
    char label[32];
    std::snprintf(label, sizeof label, "%g", lower);
    const std::pair<const char*, TIntegrand> trig[] = {{"cos", IntegrandCos},
                                                       {"sin", IntegrandSin}};
    for (const auto& [name, f] : trig) {
      Repeated(benchmark::RegisterBenchmark((std::string("Near/") + name + " " + label).c_str(),
                                            PassNear, f, lower),
               5)
          ->Unit(benchmark::kMillisecond);
      Repeated(benchmark::RegisterBenchmark((std::string("Rounding/") + name + " " + label).c_str(),
                                            PassRounding, f, lower),
               5)
          ->Unit(benchmark::kMillisecond);
    }
  }
  for (const auto& [name, f] : integrands)
    Repeated(benchmark::RegisterBenchmark((std::string("Near/") + name + " 0.1 to 0.7").c_str(),
                                          PassFrom, f, kDecimalLower, kDecimalStep),
             5)
        ->Unit(benchmark::kMillisecond);
  const std::pair<const char*, TIntegrand> mapped[] = {{"cos", IntegrandCos},
                                                       {"sin", IntegrandSin}};
  for (const auto& [name, f] : mapped)
    for (const double lower : kMapLowers)
      for (int column = 0; column < static_cast<int>(std::size(kMapWidths)); ++column)
        Repeated(benchmark::RegisterBenchmark(MapName(name, lower, column).c_str(), MapCell, f,
                                              lower, MapWidth(lower, column)),
                 3)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
  for (const Case& c : kCalls) {
    benchmark::RegisterBenchmark((std::string("ReferenceCall/") + c.name).c_str(), ReferenceCall, c)
        ->Unit(benchmark::kMillisecond);
    Repeated(benchmark::RegisterBenchmark((std::string("LibraryCall/") + c.name).c_str(),
                                          LibraryCall, c),
             3)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    Repeated(benchmark::RegisterBenchmark((std::string("LibrarySingleCall/") + c.name).c_str(),
                                          LibrarySingleCall, c),
             3)
        ->Unit(benchmark::kMillisecond);
  }
  for (const auto threads : {TPassThreads::Two, TPassThreads::Single})
    benchmark::RegisterBenchmark(
        threads == TPassThreads::Two ? "LongCall/two threads" : "LongCall/one thread", LongCall,
        threads)
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1);
  for (const Case& c : kSlowest) {
    benchmark::RegisterBenchmark((std::string("SlowestCall/") + c.name).c_str(), SlowestCall, c)
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark((std::string("SlowestReference/") + c.name).c_str(),
                                 SlowestReference, c)
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1);
  }
  // The long and slowest calls only when asked for by name.
  bool longCallAsked = false;
  for (int i = 1; i < argc; ++i)
    longCallAsked |= std::string(argv[i]).find("LongCall") != std::string::npos ||
                     std::string(argv[i]).find("Slowest") != std::string::npos;
  std::string skipLong = "--benchmark_filter=^[^LS]|^Library";
  std::vector<char*> args(argv, argv + argc);
  if (!longCallAsked) args.insert(args.begin() + 1, skipLong.data());
  argc = static_cast<int>(args.size());
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
