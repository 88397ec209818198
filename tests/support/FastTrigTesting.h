#pragma once

#include <string>
#include <vector>

// The fast cosine and sine's parts one by one, for the tests (integration/FastTrig.h); defined
// in FastTrigHooks.cpp, over the fast path's pieces and its variants (integration/TrigVariants.h).

// The fast part alone: y[i] is IntegrandCos(x[i]) (IntegrandSin) where the double-double value
// decides the rounding, and NaN where the caller must fall back.
void CosineBlockFastOnly(const double* x, double* y, int count);
void SineBlockFastOnly(const double* x, double* y, int count);
// The double-double value behind the fast path, before the decision; false where the fast
// path never answers (out of its range, or at a zero of the result), so that its error bound
// need not hold there. Its error against a more precise cosine is what the decision allows.
bool FastTrigDoubleDouble(double x, bool sine, double& hi, double& lo);

// The vector widths this processor can run, widest (the one in use) first, and the fast part
// in one of them: each decides only exact values, and nearly all of them.
std::vector<std::string> FastTrigVariants();
void FastTrigBlockWith(const std::string& variant, bool sine, const double* x, double* y,
                       int count);

// The rotations' fast part alone, in one vector width: y[i] the value at x0 + i·step where the
// rotation decides it, NaN elsewhere, blocks of kBlockSize as a pass makes them (all NaN from
// the first block whose abscissas would not keep to the step).
void FastTrigRotatedWith(const std::string& variant, bool sine, double step, double x0, double* y,
                         int count);
