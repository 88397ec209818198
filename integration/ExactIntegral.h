#pragma once

#include "integration/Integrands.h"

// The integral of f from lower to upper (x²/2, sin x or −cos x taken between the limits),
// rounded once to the nearest double, also where the two ends nearly cancel; NaN for an
// integrand not in the table and where a limit is not finite (for sin and cos, from 2^63 on).
double ExactIntegral(TIntegrand f, double lower, double upper);
