#pragma once

// The fast cosine and sine's per-instruction-set variants (FastTrig.cpp, and TrigRotations.cpp
// for the passes that keep to their step), widest first: the one in use, and beside it those
// the tests run one by one (tests/support/FastTrigHooks.cpp).

#include <cstdint>
#include <span>

#include "integration/DoubleDouble.h"
#include "integration/FastTrig.h"
#include "integration/InstructionSets.h"

namespace integration::detail {

// The rotations' part of a variant (TrigRotations.cpp).
struct TTrigRotationVariant {
  // A rotated block's values where the rotation decides them, NaN elsewhere.
  void (*values)(const TTrigSteps& steps, int count, TDoubleDouble a, TDoubleDouble b, double* y);
  // A rotated block's values summed as they are made: s after them, x past them.
  double (*block)(const TTrigSteps& steps, bool sine, TTrigCarry& carry, double& x, int count,
                  double s);
};

// The baseline's where the set has none of its own.
TTrigRotationVariant RotationVariant(TInstructionSet set);

struct TTrigVariant {
  const char* name;
  // A block's fast part: y[i] where the fast test decides it, NaN elsewhere; returns how many
  // are left undecided.
  int (*block)(const double* x, double* y, int count, std::uint64_t shift, TTrigOrigin& origin);
  // A block's values: the fast part, then the second try and the exact path for the rest.
  void (*values)(const double* x, double* y, int count, std::uint64_t shift, TTrigOrigin& origin,
                 double (*exact)(double));
  TTrigRotationVariant rotations;
  TInstructionSet set;
};

std::span<const TTrigVariant> TrigVariants();
// The one in use: the widest the processor runs.
const TTrigVariant& FastestTrigVariant();

}  // namespace integration::detail
