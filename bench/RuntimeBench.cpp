// Conversion must stay linear in the text's length, whatever part of the grammar is long.
// Google Benchmark fits the complexity over lengths from 1 KiB to 1 MiB and prints it (BigO).
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/FormatFixed.h"
#include "runtime/StrToFloat.h"

namespace {

std::string Digits(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('1' + i % 9);
  return s;
}

void Convert(benchmark::State& state, std::string (*make)(std::size_t)) {
  const std::string text = make(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(StrToFloat(text, "."));
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

std::string LongMantissa(std::size_t n) {
  return "0." + Digits(n);
}
std::string LeadingZeros(std::size_t n) {
  return std::string(n, '0') + "1.5";
}
std::string LeadingFractionZeros(std::size_t n) {
  return "0." + std::string(n, '0') + "15e300";
}
std::string ExponentZeros(std::size_t n) {
  return "1e" + std::string(n, '0') + "7";
}
std::string Blanks(std::size_t n) {
  return std::string(n, ' ') + "1" + std::string(n, ' ');
}

void Format(benchmark::State& state) {
  double v = 1.4902496337890625;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatFixed(v, 10, 6, "."));
    v = v * 1.0000001;
  }
}

}  // namespace

#define LINEAR(name) \
  BENCHMARK_CAPTURE(Convert, name, name)->RangeMultiplier(8)->Range(1 << 10, 1 << 20)->Complexity()
LINEAR(LongMantissa);
LINEAR(LeadingZeros);
LINEAR(LeadingFractionZeros);
LINEAR(ExponentZeros);
LINEAR(Blanks);
BENCHMARK(Format);

BENCHMARK_MAIN();
