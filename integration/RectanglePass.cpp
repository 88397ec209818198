#include "integration/RectanglePass.h"

#include <algorithm>
#include <cmath>

#include "integration/BlockSums.h"
#include "integration/FastTrig.h"

namespace {

// Abscissas and values of one block (FastTrig.h) live on the stack: 4 KiB a pass.
static_assert(kTermsPerPoll % kBlockSize == 0);

// From this many terms on, a pass whose abscissas keep to their step builds its table of
// rotations (FastTrig.h): the table costs what a few thousand values cost the usual way
// (docs/benchmark-history.md). Where the abscissas lie a quarter of the origins' reach apart or
// more (TrigReduction.h), the usual way pays a reduction every few values, and the table pays
// from a few hundred.
constexpr std::int64_t kRotatedTerms = std::int64_t{1} << 12;
constexpr std::int64_t kRotatedFarTerms = std::int64_t{1} << 9;
constexpr double kFarStep = 0x1p14;
constexpr double kFarAbscissa = 0x1p14;  // kLarge: from there on the values' rows need origins

// Between two polls: the caller stops when another pass has made this one useless, then asks
// the observer.
void Poll(const TPassTask& task, std::int64_t done) {
  if (task.lastWanted != nullptr && task.pass > task.lastWanted->load(std::memory_order_relaxed))
    throw EPassDropped();
  if (task.observer != nullptr && task.observer->StopRequested(task.pass, done)) throw EAbort();
}

// One term after the other, for an integrand the blocks do not know.
template <class Value>
TPassSum Serial(Value value, const TPassTask& task) {
  const double h = task.h;
  const std::int64_t terms = task.terms;
  double s = 0.0;
  double x = task.lower;
  for (std::int64_t done = 0; done < terms;) {
    const std::int64_t end = std::min(terms, done + kTermsPerPoll);
    for (; done < end; ++done) {
      s = s + value(x) * h;  // S ← S + f(x)·h, each operation rounded to double
      x = x + h;             // never lower + i·h: the abscissa's rounding is part of the result
    }
    Poll(task, done);
  }
  return {s, x};
}

// The rest of a pass from term `done` on, where x + h = x: the abscissa no longer moves, so the
// same term f(x)·h is added to s until the last (BlockSums.h).
TPassSum RestAtStandingAbscissa(double s, double x, double term, std::int64_t done,
                                const TPassTask& task) {
  s = RepeatedSum(s, term, task.terms - done);
  Poll(task, task.terms);
  return {s, x};
}

// A bound on every abscissa's size: each addition moves x by at most 2|h| (h rounded up to a
// unit of x), and x starts at `lower`; a step down as well as up.
double AbscissaBound(double lower, double h, std::int64_t terms) {
  return std::fabs(lower) + 2.0 * static_cast<double>(terms) * std::fabs(h) * (1.0 + 0x1p-40);
}

// A block of x whose products lie below the normal range: in integers of their unit
// (BlockSums.h). Apart from the loop, whose registers it would otherwise share.
[[gnu::noinline]] void LinearBelowNormal(double& x, double h, int count, double& s) {
  double xs[kBlockSize];
  BlockAbscissas(x, h, xs, count);
  if (!ProductSumBelowNormal(s, xs, h, count))
    for (int i = 0; i < count; ++i) s = s + xs[i] * h;
}

// After a block of x that went the loop's way, so many more go the same way untried: where
// products are exact ties come at a steady rate (dyadic limits and steps), block after block.
constexpr int kUntriedAfterTheLoop = 15;

// x, up to the next poll at once, else a block at a time: the abscissas and products made and
// summed at once (BlockSums.h), the loop's way where that cannot be sure of every rounding.
TPassSum Linear(const TPassTask& task) {
  const double h = task.h;
  const std::int64_t terms = task.terms;
  double s = 0.0;
  double x = task.lower;
  int untried = 0;
  bool inBlocks = false;  // till the next poll: the run to it could not be summed at once
  for (std::int64_t done = 0; done < terms;) {
    if (x + h == x) return RestAtStandingAbscissa(s, x, x * h, done, task);
    const std::int64_t run = std::min(terms - done, kTermsPerPoll - done % kTermsPerPoll);
    if (!inBlocks && untried == 0 && run > kBlockSize) {
      if (LinearSumAtOnce(x, h, static_cast<int>(run), s)) {
        done += run;
        Poll(task, done);
        continue;
      }
      inBlocks = true;
    }
    const int count = static_cast<int>(std::min<std::int64_t>(terms - done, kBlockSize));
    if (untried > 0 || !LinearSumAtOnce(x, h, count, s)) {
      untried = untried > 0 ? untried - 1 : kUntriedAfterTheLoop;
      if (std::fabs(h) * AbscissaBound(x, h, count) < 0x1p-1022) {
        LinearBelowNormal(x, h, count, s);
      } else {
        for (int i = 0; i < count; ++i) {
          s = s + x * h;
          x = x + h;
        }
      }
    }
    done += count;
    if (done % kTermsPerPoll == 0 || done == terms) {
      Poll(task, done);
      inBlocks = false;
    }
  }
  return {s, x};
}

// From here on IntegrandCos and IntegrandSin are 0 (ExactTrig.h).
constexpr double kTrigIsZero = 0x1p63;

// The rest of a pass from term `done` on, where the abscissa has passed kTrigIsZero and moves
// away from 0: every term is 0·h, which changes s once at most (a zero's sign), and x is h
// added again and again (BlockSums.h).
TPassSum RestBeyondTheIntegrands(double s, double x, std::int64_t done, const TPassTask& task) {
  s = s + 0.0 * task.h;
  x = RepeatedSum(x, task.h, task.terms - done);
  Poll(task, task.terms);
  return {s, x};
}

// Cosine or sine, a block at a time: the abscissas, then their values all at once
// (vectorized), then the products and their sum, each step in parallel and bit for bit the
// loop's (BlockSums.h). A pass whose abscissas keep to their step sums its cosines or sines
// as they are made (FastTrig.h), the abscissas themselves never needed; a block that would
// leave the step goes the usual way.
template <class Values>
TPassSum Blocks(Values values, TTrigBlocks* rotations, const TPassTask& task) {
  const double h = task.h;
  const std::int64_t terms = task.terms;
  double xs[kBlockSize], ys[kBlockSize];
  double s = 0.0;
  double x = task.lower;
  for (std::int64_t done = 0; done < terms;) {
    if (x + h == x) {
      values(&x, ys, 1);
      return RestAtStandingAbscissa(s, x, ys[0] * h, done, task);
    }
    if (std::fabs(x) >= kTrigIsZero && (x > 0) == (h > 0))
      return RestBeyondTheIntegrands(s, x, done, task);
    const int count = static_cast<int>(std::min<std::int64_t>(terms - done, kBlockSize));
    if (rotations == nullptr || !rotations->Sum(x, count, s)) {
      BlockAbscissas(x, h, xs, count);
      values(xs, ys, count);
      s = ProductSum(s, ys, h, count);
    }
    done += count;
    if (done % kTermsPerPoll == 0 || done == terms) Poll(task, done);
  }
  return {s, x};
}

// Abscissas this close to 0 have cos x = 1 and sin x = x as the integrands round them: sin x = x
// in the 64-bit rounding already (x³/6 below half its unit), and cos x, 1 − x²/2 within 2^-61
// of 1, rounded to 64 bits stays above the midpoint 1 − 2^-54 and gives the double 1
// (scripts/check-bounds.py): the values are known without making them. Every pass whose step is
// subnormal lies here, where making them would cost tens of cycles a term in subnormal arithmetic.
constexpr double kCosineIsOne = 0x1p-30;
constexpr double kSineIsX = 0x1p-33;

// Cosines of abscissas that all lie within kCosineIsOne: every term is 1·h = h, so the sum and
// the abscissa are both one addition repeated.
TPassSum CosineOfOne(const TPassTask& task) {
  const TPassSum sum{RepeatedSum(0.0, task.h, task.terms),
                     RepeatedSum(task.lower, task.h, task.terms)};
  Poll(task, task.terms);
  return sum;
}

// How many terms pay for a table: a pass's, or those a binade of x holds where its step rounds.
std::int64_t TermsForATable(const TPassTask& task, double reach) {
  const bool far = std::fabs(task.h) >= kFarStep && reach >= kFarAbscissa;
  return far ? kRotatedFarTerms : kRotatedTerms;
}

// The fast cosine or sine, rotated where the table pays.
TPassSum Trigonometric(bool sine, const TPassTask& task, double reach) {
  const std::int64_t least = TermsForATable(task, reach);
  TTrigBlocks block(sine, task.terms >= least ? task.h : 0.0, static_cast<int>(least));
  return Blocks([&](const double* x, double* y, int count) { block(x, y, count); },
                block.Rotates() ? &block : nullptr, task);
}

}  // namespace

TPassSum RectanglePass(TIntegrand f, const TPassTask& task) {
  const double reach = AbscissaBound(task.lower, task.h, task.terms);
  switch (f.Form()) {
    case TIntegrandForm::X:
      return Linear(task);
    case TIntegrandForm::Cosine:
      return reach <= kCosineIsOne ? CosineOfOne(task) : Trigonometric(false, task, reach);
    case TIntegrandForm::Sine:  // sin x = x near 0: the x pass
      return reach <= kSineIsX ? Linear(task) : Trigonometric(true, task, reach);
    case TIntegrandForm::Function:
      break;
  }
  return Serial(f, task);
}
