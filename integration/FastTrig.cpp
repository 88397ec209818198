#include "integration/FastTrig.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>

#include "integration/BlockSums.h"
#include "integration/ExactTrig.h"
#include "integration/InstructionSets.h"
#include "integration/TrigReduction.h"
#include "integration/TrigSteps.h"
#include "integration/TrigVariants.h"

using namespace integration::detail;

// The fast cosine and sine: where each piece lives is mapped at the top of TrigReduction.h.

namespace {

template <bool kFma, bool kReduced>
[[gnu::always_inline]] inline void Lanes(const double* __restrict x, double* __restrict y,
                                         int count, std::uint64_t shift,
                                         const TTrigOrigin& origin) {
  // Each lane reduced on its own and its row gathered: the runs below take the blocks that
  // share rows.
  for (int i = 0; i < count; ++i)
    y[i] = FastRounding<kReduced>(x[i], origin, Evaluate<kFma, kReduced>(x[i], shift, origin));
}

// A run of abscissas in one table row, as a pass's block nearly always is: t = d + ch + cl with
// d = x − P, where P and c are the run's own: P the row's centre (in x's terms) rounded to a
// double, c what it misses by. Each lane then costs a few operations more than the
// polynomials, with no table reads and no decisions of range.
//  - Below kLarge, P = N·π/512 rounded (N·kStep1 + N·kStep2, each exact), c = the rest, within
//    2^-100; from kLarge on, P = x0 − t0 rounded, with x0 the run's first abscissa and t0 its
//    reduced argument relative to the block's origin (within 2^-95 as above), and c = the rest.
//    Either way |c| < ulp(P).
//  - For x in the row, d is exact (x and P within a factor of two of each other, or both
//    multiples of 2^-61 below 2^-8 apart), and it is 0 or at least ulp(P)/2, so that
//    th + e = d + ch exactly by the fast sum. tl = e + cl: |t − (th + tl)| < 2^-94 and
//    |tl| < 2^-58, all the evaluation's bounds ask of t.
//  - A lane outside the row, which only an unordered block can hold, has |th| > kRowHalf:
//    it is left undecided.
// Rows at a zero of the result are left to the general lanes, which keep t's relative accuracy.
constexpr double kRowHalf = 0x1.921fb55p-9;  // π/1024 (1 + 2^-35.4)
constexpr double kRowsBelowLarge = 0x1p22;   // > kLarge / (π/512)

// A wide run: where rows hold only a few abscissas each (steps above 10^-3), the lanes within
// π/256 of a multiple of π/128 (every fourth row) share that row instead, at the price of a
// longer polynomial and a looser bound:
//  - |t| <= τ' = π/256 (1 + 2^-30) < 2^-6.34, q <= 2^-13.69, q up to t⁸ (t¹⁰/10! < 2^-85);
//    t·p's t⁹/9! < 2^-75.6.
//  - As above with |A| >= sin(π/128) away from the zeros, |cos x| > |A|/2.0005: seven
//    roundings of at most 2^-53·|A|·2^-13.69 and the coefficients', |A|·2^-63.8, below
//    2^-62.7 |cos x|; the rest below 2^-68. We allow
//    2^-62 of |r|, 2^-61 of its binade, with 2^-64 for the rounding to 64 bits and 2^-64 for
//    that of rl ± E (|rl| < 2^-12 |r|).
//  - t = (x − P) + c as above: x and P are multiples of 2^-38 (from kLarge on) or of 2^-59
//    (below: x >= π/256), less than 2^-6 apart, so d is exact, and the fast sum holds.
// About one value in 200 is then left to the second try.
constexpr double kWideHalf = 0x1.921fb55p-7;  // π/256 (1 + 2^-35.4)
constexpr double kWideBoundPerBinade = 0x1.42p-61;
constexpr double kInvWideStep = 0x1.45f306dc9c883p+5;  // 128/π

struct TRun {
  double p, ch, cl;
  TRow row;
  double bound;  // E for the row's largest binade: |cos x| <= |A| + |B|·τ
};

template <bool kFma, bool kWide>
[[gnu::always_inline]] inline double RunLane(double x, const TRun& run) {
  double th, e, r, rl;
  FastTwoSum(x - run.p, run.ch, th, e);
  Combine<kFma, true, kWide>(th, e + run.cl, run.row, r, rl);
  return CommonRounding(r, rl, std::fabs(th) <= (kWide ? kWideHalf : kRowHalf), run.bound);
}

// The values of x[0..count), all within a row (or, kWide, within π/256 of the row `first` is
// reduced by), from the row's centre.
template <bool kFma, bool kReduced, bool kWide>
[[gnu::always_inline]] inline bool Run(const double* __restrict x, double* __restrict y, int count,
                                       const TTrigOrigin& origin, const TReducedLane& first) {
  // The run's own reduction holds only in reach of the origin, or below kLarge (the row's
  // products exact); a part of an unordered chunk may lie anywhere.
  const bool reducible =
      kReduced ? WithinOriginReach(x[0], origin) : std::fabs(first.n) < kRowsBelowLarge;
  if (!reducible || ZeroRow(first.j)) return false;
  TRun run{0.0, 0.0, 0.0, ReadRow(first.j), 0.0};
  const double half = kWide ? kWideHalf : kRowHalf;
  // The row's largest |r| is below |A| + |B|·half; 1 + 2^-11 covers rl (2^-12 of r in a wide
  // run, 2^-16 in a narrow one) and the two roundings of the bound's own computation.
  run.bound =
      BinadeBottom((std::fabs(run.row.aHi) + std::fabs(run.row.bHi) * half) * (1.0 + 0x1p-11)) *
      (kWide ? kWideBoundPerBinade : kBoundPerBinade);
  double miss;
  if constexpr (kReduced) {
    // The row's centre is x0 − t0: P + miss = x0 − th exactly, c = t0 − (x0 − P) = tl − miss.
    TwoSum(x[0], -first.th, run.p, miss);
    TwoSum(-miss, first.tl, run.ch, run.cl);
  } else {
    // P + miss = N·(kStep1 + kStep2) exactly, c = −(miss + N·kStep3).
    TwoSum(first.n * kStep1, first.n * kStep2, run.p, miss);
    TwoSum(-miss, -(first.n * kStep3), run.ch, run.cl);
  }
#pragma GCC unroll 2
  for (int i = 0; i < count; ++i) y[i] = RunLane<kFma, kWide>(x[i], run);
  return true;
}

// Whether x[0..count) lies in one row by its ends and its middle (a pass's block is monotone;
// any other order is caught lane by lane, and the middle keeps an unordered block whose ends
// happen to share a row from leaving nearly all its lanes undecided), and then its values.
template <bool kFma, bool kReduced>
[[gnu::always_inline]] inline bool OneRow(const double* __restrict x, double* __restrict y,
                                          int count, std::uint64_t shift,
                                          const TTrigOrigin& origin) {
  const TReducedLane first = Reduce<kReduced>(x[0], shift, origin);
  const TReducedLane last = Reduce<kReduced>(x[count - 1], shift, origin);
  const TReducedLane middle = Reduce<kReduced>(x[count / 2], shift, origin);
  if (!(first.n == last.n) || !(first.n == middle.n)) return false;
  return Run<kFma, kReduced, false>(x, y, count, origin, first);
}

// A run shorter than this goes lane by lane: setting a run up costs about as much.
constexpr int kShortestRun = 8;

// How many runs of equal keys key[0..count) holds, and where the one from `start` ends.
[[gnu::always_inline]] inline int RunCount(const double* key, int count) {
  int changes = 0;
  for (int i = 1; i < count; ++i) changes += key[i] != key[i - 1];
  return changes + 1;
}

[[gnu::always_inline]] inline int RunEnd(const double* key, int start, int count) {
  int end = start + 1;
  while (end < count && key[end] == key[start]) ++end;
  return end;
}

// A chunk whose rows hold only a few abscissas each: wide runs (above), else lane by lane.
template <bool kFma, bool kReduced>
[[gnu::always_inline]] inline void WideRuns(const double* __restrict x, double* __restrict y,
                                            int count, std::uint64_t shift,
                                            const TTrigOrigin& origin) {
  // The nearest multiple of π/128 in whole turns' terms: the origin's row counts in quarters.
  const double quarters = 0.25 * static_cast<double>(origin.row);
  double m[kBlockSize];
  for (int i = 0; i < count; ++i) {
    const double d = kReduced ? x[i] - origin.at : x[i];
    m[i] = ((kReduced ? d + origin.t0h : d) * kInvWideStep + quarters + kShifter) - kShifter;
  }
  if (RunCount(m, count) * kShortestRun > count)
    return Lanes<kFma, kReduced>(x, y, count, shift, origin);
  for (int start = 0, end; start < count; start = end) {
    end = RunEnd(m, start, count);
    // The run's row, four to a multiple of π/128, relative to the origin's.
    const double n = 4.0 * m[start] - static_cast<double>(origin.row);
    const std::uint64_t j =
        (static_cast<std::uint64_t>(static_cast<std::int64_t>(4.0 * m[start])) + shift) &
        (kRows - 1);
    if (end - start < kShortestRun ||
        !Run<kFma, kReduced, true>(x + start, y + start, end - start, origin,
                                   ReduceBy<kReduced>(x[start], n, j, origin)))
      Lanes<kFma, kReduced>(x + start, y + start, end - start, shift, origin);
  }
}

// A chunk that crosses a few rows goes run by run; one whose rows hold only a few abscissas
// each (10^12: six), by wide runs.
template <bool kFma, bool kReduced>
[[gnu::always_inline]] inline void Piece(const double* __restrict x, double* __restrict y,
                                         int count, std::uint64_t shift,
                                         const TTrigOrigin& origin) {
  if (OneRow<kFma, kReduced>(x, y, count, shift, origin)) return;
  double n[kBlockSize];
  for (int i = 0; i < count; ++i) n[i] = Reduce<kReduced>(x[i], shift, origin).n;
  if (RunCount(n, count) * kShortestRun > count)
    return WideRuns<kFma, kReduced>(x, y, count, shift, origin);
  for (int start = 0, end; start < count; start = end) {
    end = RunEnd(n, start, count);
    if (end - start < kShortestRun ||
        !OneRow<kFma, kReduced>(x + start, y + start, end - start, shift, origin))
      Lanes<kFma, kReduced>(x + start, y + start, end - start, shift, origin);
  }
}

template <bool kFma>
[[gnu::always_inline]] inline void Chunk(const double* __restrict x, double* __restrict y,
                                         int count, std::uint64_t shift, TTrigOrigin& origin) {
  // A pass's chunk is monotone: its ends tell whether it goes in one piece. Any lane out of the
  // origin's reach, in a chunk of any other order, is left undecided (FastRounding), never wrong.
  const double last = x[count - 1];
  if (!Reducible(x[0]) && !Reducible(last))
    return Piece<kFma, false>(x, y, count, shift, TTrigOrigin{});
  if (Reducible(x[0])) {
    // The origin carries over from chunk to chunk while it reaches: one exact reduction for
    // a whole pass over a short interval.
    KeepOriginInReach(origin, x[0]);
    if (WithinOriginReach(last, origin)) return Piece<kFma, true>(x, y, count, shift, origin);
  }
  for (int start = 0, end; start < count; start = end) {
    end = start + 1;
    if (Reducible(x[start])) {
      KeepOriginInReach(origin, x[start]);
      while (end < count && WithinOriginReach(x[end], origin)) ++end;
      Lanes<kFma, true>(x + start, y + start, end - start, shift, origin);
    } else {
      while (end < count && !Reducible(x[end])) ++end;
      Lanes<kFma, false>(x + start, y + start, end - start, shift, TTrigOrigin{});
    }
  }
}

// Returns how many values are left undecided.
template <bool kFma>
[[gnu::always_inline]] inline int Block(const double* __restrict x, double* __restrict y, int count,
                                        std::uint64_t shift, TTrigOrigin& origin) {
  for (int start = 0; start < count; start += kBlockSize)
    Chunk<kFma>(x + start, y + start, std::min(kBlockSize, count - start), shift, origin);
  return UndecidedCount(y, count);
}

// The fast part, then the values it leaves to the second try, in the same instruction set.
template <bool kFma>
[[gnu::always_inline]] inline void Values(const double* x, double* y, int count,
                                          std::uint64_t shift, TTrigOrigin& origin,
                                          double (*exact)(double)) {
  const int undecided = Block<kFma>(x, y, count, shift, origin);
  if (undecided > 0) FillUndecided<kFma>(x, y, count, undecided, {shift, exact, origin});
}

// One version per vector width, chosen once by what the processor has; they give the same.
// Elsewhere than on x86-64 the portable baseline alone, vectorized as the target allows.
#if defined(__x86_64__)
[[gnu::target("avx512f,fma")]] int BlockAvx512(const double* x, double* y, int count,
                                               std::uint64_t shift, TTrigOrigin& origin) {
  return Block<true>(x, y, count, shift, origin);
}

[[gnu::target("avx512f,fma")]] void ValuesAvx512(const double* x, double* y, int count,
                                                 std::uint64_t shift, TTrigOrigin& origin,
                                                 double (*exact)(double)) {
  Values<true>(x, y, count, shift, origin, exact);
}

[[gnu::target("avx2,fma")]] void ValuesAvx2(const double* x, double* y, int count,
                                            std::uint64_t shift, TTrigOrigin& origin,
                                            double (*exact)(double)) {
  Values<true>(x, y, count, shift, origin, exact);
}

[[gnu::target("avx2,fma")]] int BlockAvx2(const double* x, double* y, int count,
                                          std::uint64_t shift, TTrigOrigin& origin) {
  return Block<true>(x, y, count, shift, origin);
}

#endif

int BlockBaseline(const double* x, double* y, int count, std::uint64_t shift, TTrigOrigin& origin) {
  return Block<false>(x, y, count, shift, origin);
}

void ValuesBaseline(const double* x, double* y, int count, std::uint64_t shift, TTrigOrigin& origin,
                    double (*exact)(double)) {
  Values<false>(x, y, count, shift, origin, exact);
}

// Widest first.
const TTrigVariant kVariants[] = {
#if defined(__x86_64__)
    {"avx512", BlockAvx512, ValuesAvx512, RotationVariant(TInstructionSet::Avx512),
     TInstructionSet::Avx512},
    {"avx2", BlockAvx2, ValuesAvx2, RotationVariant(TInstructionSet::Avx2), TInstructionSet::Avx2},
#endif
    {"baseline", BlockBaseline, ValuesBaseline, RotationVariant(TInstructionSet::Baseline),
     TInstructionSet::Baseline},
};

const TTrigVariant& PickVariant() {
  for (const TTrigVariant& v : kVariants)
    if (v.set == WidestInstructionSet()) return v;
  return kVariants[std::size(kVariants) - 1];
}

const TTrigVariant& Fastest = PickVariant();
const auto FastValues = Fastest.values;
const auto FastRotatedBlock = Fastest.rotations.block;

}  // namespace

std::span<const TTrigVariant> integration::detail::TrigVariants() {
  return kVariants;
}

const TTrigVariant& integration::detail::FastestTrigVariant() {
  return Fastest;
}

void CosineBlock(const double* x, double* y, int count) {
  TTrigBlocks(false)(x, y, count);
}

void SineBlock(const double* x, double* y, int count) {
  TTrigBlocks(true)(x, y, count);
}

TTrigBlocks::TTrigBlocks(bool sine, double step, int termsForATable)
    : sine_(sine), step_(std::isfinite(step) ? step : 0.0), termsForATable_(termsForATable) {}

void TTrigBlocks::operator()(const double* x, double* y, int count) {
  FastValues(x, y, count, sine_ ? kSineRowShift : kCosineRowShift, carry_.origin,
             sine_ ? ExactSine : ExactCosine);
}

bool TTrigBlocks::Sum(double& x, int count, double& s) {
  if (count > kBlockSize || !KeepsToAStep(x, count)) {
    carry_.anchor.err = 0.0;
    return false;
  }
  s = FastRotatedBlock(*steps_, sine_, carry_, x, count, s);
  return true;
}

bool TTrigBlocks::KeepsToAStep(double x, int count) {
  if (step_ == 0.0) return false;
  // The pass's own step, exact for every abscissa of the block: its table built once the pass
  // is seen to keep to it, not for a pass whose x + h rounds.
  const bool ownTable = steps_ && steps_->step == step_;
  if (!ownTable && StepsExactFrom(step_, LowestBit(step_), x)) steps_ = StepsOf(step_, step_);
  if (steps_ && steps_->step == step_ && StepsExactFrom(*steps_, x)) return true;
  // Else the binade's step, while the block stays in x's binade (and below kUnreduced, as
  // StepsExactFrom: the binade of 2^62 ends there).
  const double d = BinadeStep(x, step_, count);
  if (!(std::fabs(d) > 0.0) || !(std::fabs(x) < kUnreduced)) return false;
  if (steps_ && steps_->step == d) return true;
  if (std::isnan(BinadeStep(x, step_, termsForATable_))) return false;
  steps_ = StepsOf(d, step_);  // the anchor, cos and sin of x, carries over
  return steps_ != nullptr;
}
