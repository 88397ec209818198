#pragma once

// The integrands' definition computed by MPFR, the oracle of the exact and fast paths: the
// correctly rounded 64-bit cos x (sin x), then rounded to double. Host tests only.
#include <mpfr.h>

#include <cmath>
#include <string>

namespace mpfr_reference {

class TReference {
 public:
  TReference() {
    mpfr_inits2(64, value_, nullptr);
    mpfr_init2(argument_, 53);
  }
  ~TReference() { mpfr_clears(value_, argument_, nullptr); }
  TReference(const TReference&) = delete;
  TReference& operator=(const TReference&) = delete;

  double Trig(double x, bool sine) {
    if (std::isnan(x)) return x;
    if (std::fabs(x) >= 0x1p63) return 0.0;
    mpfr_set_d(argument_, x, MPFR_RNDN);
    if (sine)
      mpfr_sin(value_, argument_, MPFR_RNDN);
    else
      mpfr_cos(value_, argument_, MPFR_RNDN);
    return mpfr_get_d(value_, MPFR_RNDN);
  }

  // The text's value rounded to 64 bits within the extended format's range, then to double;
  // false where it lies beyond that range.
  bool Text(const std::string& text, double& result) {
    const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    mpfr_set_emin(-16444);
    mpfr_set_emax(16384);
    const int inexact = mpfr_strtofr(value_, text.c_str(), nullptr, 10, MPFR_RNDN);
    mpfr_subnormalize(value_, inexact, MPFR_RNDN);
    const bool inRange = !mpfr_inf_p(value_);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    result = mpfr_get_d(value_, MPFR_RNDN);
    return inRange;
  }

 private:
  mpfr_t value_, argument_;
};

}  // namespace mpfr_reference
