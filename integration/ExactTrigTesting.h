#pragma once

// The exact cosine and sine's inside, for the tests (ExactTrig.h).

// The widest precision needed to decide x (64-bit limbs of the fixed-point evaluation), so that
// cases which need more than the first attempt can be told apart.
int ExactTrigLimbsNeeded(double x, bool sine);
