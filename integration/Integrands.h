#pragma once

#include <array>

// An integrand: a plain function of the abscissa, passed by its address.
using TIntegrand = double (*)(double);

double IntegrandX(double x);
// Cosine and sine in extended precision, rounded to double; 0 for |x| >= 2^63.
double IntegrandCos(double x);
double IntegrandSin(double x);

// Indexed by the item chosen in the window's integrand group.
inline constexpr std::array<TIntegrand, 3> Integrands = {IntegrandX, IntegrandCos, IntegrandSin};
