#include "integration/RectanglePass.h"

#include <algorithm>

#include "integration/FastTrig.h"

namespace {

// Abscissas and values of one block (FastTrig.h) live on the stack: 4 KiB a pass.
static_assert(kTermsPerPoll % kBlockSize == 0);

// From this many terms on, a pass whose abscissas keep to their step builds its table of
// rotations (FastTrig.h): 5 to 8 µs, a few hundredths of such a pass.
constexpr std::int64_t kRotatedTerms = std::int64_t{1} << 16;

// Between two polls: the caller stops when another pass has made this one useless, then asks
// the observer.
void Poll(int pass, std::int64_t done, TPassObserver* observer,
          const std::atomic<int>* lastWanted) {
  if (lastWanted != nullptr && pass > lastWanted->load(std::memory_order_relaxed))
    throw EPassDropped();
  if (observer != nullptr && observer->StopRequested(pass, done)) throw EAbort();
}

// One term after the other; `value` is the integrand, inlined where the compiler can see it
// (for f(x) = x only the two dependent additions are left).
template <class Value>
TPassSum Serial(Value value, double lower, double h, std::int64_t terms, int pass,
                TPassObserver* observer, const std::atomic<int>* lastWanted) {
  double s = 0.0;
  double x = lower;
  for (std::int64_t done = 0; done < terms;) {
    const std::int64_t end = std::min(terms, done + kTermsPerPoll);
    for (; done < end; ++done) {
      s = s + value(x) * h;  // S ← S + f(x)·h, each operation rounded to double
      x = x + h;             // never lower + i·h: the abscissa's rounding is part of the result
    }
    Poll(pass, done, observer, lastWanted);
  }
  return {s, x};
}

// A pass whose abscissas keep to their step: each block's values summed as they are made
// (FastTrig.h), the abscissas themselves never needed; a block that would leave the step goes
// the usual way.
TPassSum Rotated(TTrigBlocks& block, double lower, double h, std::int64_t terms, int pass,
                 TPassObserver* observer, const std::atomic<int>* lastWanted) {
  double xs[kBlockSize], ys[kBlockSize];
  double s = 0.0;
  double x = lower;
  for (std::int64_t done = 0; done < terms;) {
    const int count = static_cast<int>(std::min<std::int64_t>(terms - done, kBlockSize));
    if (!block.Sum(x, count, s)) {
      for (int i = 0; i < count; ++i) {
        xs[i] = x;
        x = x + h;
      }
      block(xs, ys, count);
      for (int i = 0; i < count; ++i) s = s + ys[i] * h;
    }
    done += count;
    if (done % kTermsPerPoll == 0 || done == terms) Poll(pass, done, observer, lastWanted);
  }
  return {s, x};
}

// Cosine or sine: the abscissas of a block first, then their values all at once (vectorized),
// then the sum in order. The sum of one block runs beside the abscissas of the next, so the
// two dependent chains overlap.
TPassSum Trigonometric(TTrigBlocks block, double lower, double h, std::int64_t terms, int pass,
                       TPassObserver* observer, const std::atomic<int>* lastWanted) {
  if (block.Rotates()) return Rotated(block, lower, h, terms, pass, observer, lastWanted);
  double xs[kBlockSize], ys[kBlockSize];
  double s = 0.0;
  double x = lower;
  int count = static_cast<int>(std::min<std::int64_t>(terms, kBlockSize));
  for (int i = 0; i < count; ++i) {
    xs[i] = x;
    x = x + h;
  }
  for (std::int64_t done = 0; done < terms;) {
    block(xs, ys, count);
    done += count;
    const int next = static_cast<int>(std::min<std::int64_t>(terms - done, kBlockSize));
    const int both = std::min(count, next);
    for (int i = 0; i < both; ++i) {
      s = s + ys[i] * h;
      xs[i] = x;
      x = x + h;
    }
    for (int i = both; i < count; ++i) s = s + ys[i] * h;
    for (int i = both; i < next; ++i) {
      xs[i] = x;
      x = x + h;
    }
    count = next;
    if (done % kTermsPerPoll == 0 || done == terms) Poll(pass, done, observer, lastWanted);
  }
  return {s, x};
}

}  // namespace

TPassSum RectanglePass(TIntegrand f, double lower, double h, std::int64_t terms, int pass,
                       TPassObserver* observer, const std::atomic<int>* lastWanted) {
  if (f == IntegrandX)
    return Serial([](double x) { return x; }, lower, h, terms, pass, observer, lastWanted);
  if (f == IntegrandCos)
    return Trigonometric(TTrigBlocks(false, terms >= kRotatedTerms ? h : 0.0), lower, h, terms,
                         pass, observer, lastWanted);
  if (f == IntegrandSin)
    return Trigonometric(TTrigBlocks(true, terms >= kRotatedTerms ? h : 0.0), lower, h, terms, pass,
                         observer, lastWanted);
  return Serial(f, lower, h, terms, pass, observer, lastWanted);
}
