#pragma once

#include <array>

// An integrand: a plain function of the abscissa, passed by its address.
using TIntegrand = double (*)(double);

double IntegrandX(double x);
// cos x and sin x rounded to nearest to 64 significant bits, then to nearest double; 0 for
// |x| >= 2^63. The same bits on every platform (ExactTrig.h).
double IntegrandCos(double x);
double IntegrandSin(double x);

// Indexed by the item chosen in the window's integrand group.
inline constexpr std::array<TIntegrand, 3> Integrands = {IntegrandX, IntegrandCos, IntegrandSin};
