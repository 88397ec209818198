#pragma once

#include <array>
#include <cstddef>

// What the passes know of an integrand beyond its values (RectanglePass.cpp): x's products and
// sums in closed form, the fast cosine and sine a block at a time with their rotations; for any
// other function, nothing: the plain loop.
enum class TIntegrandForm { Function, X, Cosine, Sine };

// An integrand: its value at an abscissa, and its form. Any plain function of the abscissa is
// one, of the form Function; the three below are the window's.
class TIntegrand {
 public:
  using TValue = double (*)(double);

  constexpr TIntegrand() = default;
  constexpr TIntegrand(std::nullptr_t) {}
  constexpr TIntegrand(TValue value) : value_(value) {}
  constexpr TIntegrand(TValue value, TIntegrandForm form) : value_(value), form_(form) {}

  double operator()(double x) const { return value_(x); }
  TIntegrandForm Form() const { return form_; }

  friend constexpr bool operator==(TIntegrand, TIntegrand) = default;

 private:
  TValue value_ = nullptr;
  TIntegrandForm form_ = TIntegrandForm::Function;
};

// The values one at a time. cos x and sin x rounded to nearest to 64 significant bits, then to
// nearest double; 0 for |x| >= 2^63. The same bits on every platform (ExactTrig.h).
double XValue(double x);
double CosValue(double x);
double SinValue(double x);

inline constexpr TIntegrand IntegrandX{XValue, TIntegrandForm::X};
inline constexpr TIntegrand IntegrandCos{CosValue, TIntegrandForm::Cosine};
inline constexpr TIntegrand IntegrandSin{SinValue, TIntegrandForm::Sine};

// Indexed by the item chosen in the window's integrand group.
inline constexpr std::array<TIntegrand, 3> Integrands = {IntegrandX, IntegrandCos, IntegrandSin};
