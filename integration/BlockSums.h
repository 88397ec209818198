#pragma once

#include <cstdint>

// A pass's two chains of rounded additions, computed in parallel and bit for bit as the loop
// computes them one addition after the other. Assumes round-to-nearest.

// s ← s + y[i]·h for i < count, in order, each operation rounded: the loop over values made
// ahead, |y[i]| <= 1 (cosines and sines).
double ProductSum(double s, const double* y, double h, int count);
// The same where the loop's roundings are sure: true; false, and s unchanged, elsewhere.
bool ProductSumAtOnce(double& s, const double* y, double h, int count);

// s ← s + y[i]·h for i < count, in order, each operation rounded, where every product lies
// below the normal range and s is below 2^-100: in integers of 2^-1074, without the subnormal
// arithmetic that costs the hardware tens of cycles an operation. True; false, and s unchanged,
// elsewhere.
bool ProductSumBelowNormal(double& s, const double* y, double h, int count);

// The x pass's block: s ← s + x·h, then x ← x + h, count times, each operation rounded as the
// loop does it, the abscissas made and summed at once: true; false, and nothing changed, where
// the loop must do it. Products on a grid of 2^-12 of s's unit (dyadic limits and steps) take a
// closed form, ties and all, at a cost that does not grow with count.
bool LinearSumAtOnce(double& x, double h, int count, double& s);

// s ← s + t, count times, each addition rounded: the loop's result, in a few steps for each
// binade s passes through. For a pass whose abscissa no longer moves (x + h = x), its term
// f(x)·h the same ever after.
double RepeatedSum(double s, double t, std::int64_t count);

// The abscissas x, x + h, (x + h) + h, ... of a pass, count of them, each addition rounded as
// the loop does it; x moves past them.
void BlockAbscissas(double& x, double h, double* xs, int count);

// The step d the abscissas x, x + h, ... take while x and count more of them stay within x's
// binade, h rounded to the binade's unit: the abscissas are then x + i·d exactly, a tie's d its
// even neighbour from an even significand (StepsByNearest, as RepeatedSum). NaN where they
// leave the binade, or a tie starts from an odd significand (the loop's first step makes it
// even).
double BinadeStep(double x, double h, int count);

// The same where they stay within x's binade and the step meets no tie: true; false, with
// nothing written, where the loop must make them.
bool AbscissasAtOnce(double& x, double h, double* xs, int count);
