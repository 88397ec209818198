#pragma once

// A pass's two chains of rounded additions, computed in parallel and bit for bit as the loop
// computes them one addition after the other. Assumes round-to-nearest.

// s ← s + t[i] for i < count, in order, each addition rounded to double: the loop's result.
double BlockSum(double s, const double* t, int count);

// The same, where the block's additions stay within s's binade and meet no tie (below): true,
// and s holds the sum; false, and s is unchanged, where the loop must decide.
bool ExactBlockSum(double& s, const double* t, int count);

// The abscissas x, x + h, (x + h) + h, ... of a pass, count of them, each addition rounded as
// the loop does it; x moves past them.
void BlockAbscissas(double& x, double h, double* xs, int count);

// The step d the abscissas x, x + h, ... take while x and count more of them stay within x's
// binade and h meets no tie, h rounded to the binade's unit: the abscissas are then x + i·d
// exactly. NaN where they leave it or h meets a tie.
double BinadeStep(double x, double h, int count);

// The same where they stay within x's binade and the step meets no tie: true; false, with
// nothing written, where the loop must make them.
bool ExactBlockAbscissas(double& x, double h, double* xs, int count);
