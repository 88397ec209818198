#pragma once

#include <cstdint>
#include <memory>

// Block evaluation of IntegrandCos and IntegrandSin, bit for bit equal to the exact path
// (ExactTrig.h) and many times faster: most values come from a double-double evaluation whose
// rounding is proven to agree with the exact result, nearly all the rest from a second, more
// precise one, the few left from the exact path. How: TrigReduction.h, which maps the pieces.
// Assumes round-to-nearest, the default floating-point environment.

// The abscissas of a pass go through the fast path this many at a time: the blocks a pass
// makes, the pieces a longer block is split into, the reach of the rotations' table.
inline constexpr int kBlockSize = 512;

// A large abscissa's reduction, shared by the abscissas near it: x = at + d with
// at = row·π/512 + t0h + t0l modulo 2π. All zero while there is none.
struct TTrigOrigin {
  double at = 0.0, t0h = 0.0, t0l = 0.0;
  std::uint64_t row = 0;
};

// cos and sin of the last block's end as double-doubles, within err (as a complex number):
// the next block's first abscissa, x, when the abscissas keep to their step.
struct TTrigAnchor {
  double x = 0.0, ch = 0.0, cl = 0.0, sh = 0.0, sl = 0.0;
  double err = 0.0;  // 0: none
};

// What a pass carries from block to block: the reduced origin, and the anchor where its
// abscissas keep to a step.
struct TTrigCarry {
  TTrigOrigin origin;
  TTrigAnchor anchor;
};

// The rotations by 0, step, 2·step, ... of a pass whose abscissas keep to a common step.
struct TTrigSteps;

// The blocks of one pass, in order: the reduced origin carries over from block to block while
// it reaches, so a pass over a short interval far out pays for one exact reduction. The same
// values as CosineBlock (SineBlock) for any blocks.
// Given the pass's step h (0: none), Sum adds up blocks whose abscissas are x0, x0 + h, ...
// exactly, as a pass whose limits and step have few significant bits makes them, at the same
// cost at every magnitude: each value is its block's first one rotated by a multiple of the
// step, from a table built once the pass keeps to it (worth it for passes of termsForATable).
// Where x + h rounds, the abscissas keep to another step within each binade of x (h rounded to
// the binade's unit, BlockSums.h): the table is built for that step, anew in each binade
// that holds termsForATable more of the pass's terms.
class TTrigBlocks {
 public:
  explicit TTrigBlocks(bool sine, double step = 0.0, int termsForATable = 1 << 13);
  void operator()(const double* x, double* y, int count);

  // Whether a step was given: Sum may then answer.
  bool Rotates() const { return step_ != 0.0; }
  // For a pass that keeps to the step h given: s ← s + f(x)·h for x = x, x + h, ..., count of
  // them (at most kBlockSize), in order and each operation rounded as the pass's loop does it,
  // and x advanced past them; false, and nothing changed, where they would not keep to the step.
  bool Sum(double& x, int count, double& s);

 private:
  // Whether the block of count abscissas from x keeps to a step the table holds, built anew
  // where it pays.
  bool KeepsToAStep(double x, int count);

  bool sine_;
  double step_;
  int termsForATable_;
  std::shared_ptr<const TTrigSteps> steps_;
  TTrigCarry carry_;
};

// y[i] = IntegrandCos(x[i]) for i < count.
void CosineBlock(const double* x, double* y, int count);
// y[i] = IntegrandSin(x[i]) for i < count.
void SineBlock(const double* x, double* y, int count);
