#!/usr/bin/env python3
"""Replays, in interval arithmetic, the error bounds the fast cosine and sine rely on.

Each bound that the code's comments derive and the code then relies on (the decision's E, the
second try's, the wide runs', the rotations', the slack of the sums at once, the closed forms
near 0) is worked out here from the constants as the sources hold them, every quantity an
interval (mpmath's iv) that surely contains it, and compared with the figure the comment states
and the constant the code uses. A bound that does not hold fails the run.

Usage: check-bounds.py [SOURCE_DIR]   (the project's root; default: this script's parent)
Needs Python 3 with mpmath (Debian package python3-mpmath).
"""

import re
import sys
from fractions import Fraction
from math import factorial as int_factorial
from pathlib import Path

from mpmath import iv, mpf

iv.prec = 300

ROOT = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
failures = []


def constants(*files):
    """The `constexpr double kName = <hex float>;` of the given sources, as exact intervals."""
    found = {}
    for name in files:
        text = (ROOT / name).read_text(encoding="utf-8")
        for m in re.finditer(r"constexpr double (k\w+) = (0x[0-9a-fA-F.p+-]+|[0-9.]+);", text):
            found[m.group(1)] = exact(float.fromhex(m.group(2)) if m.group(2).startswith("0x")
                                      else float(m.group(2)))
        for m in re.finditer(r"constexpr double (k\w+)\[\] = \{([^}]*)\};", text):
            found[m.group(1)] = [exact(float.fromhex(v) if v.startswith("0x") else float(v))
                                 for v in (t.strip() for t in m.group(2).split(",")) if v]
    return found


def exact(x):
    return iv.mpf(mpf(x))


def two(e):
    """2^e as an interval (e may be fractional, as the comments write bounds)."""
    return iv.mpf(2) ** iv.mpf(e)


def log2(x):
    return iv.log(x) / iv.log(2)


def below(what, value, limit):
    """value < limit for every point of both intervals."""
    ok = value.b < limit.a
    status = "ok  " if ok else "FAIL"
    print(f"{status} {what}: {float(value.b):.6g} (2^{float(log2(value).b):.3f}) "
          f"< {float(limit.a):.6g} (2^{float(log2(limit).a):.3f})")
    if not ok:
        failures.append(what)


def at_most(what, value, limit):
    ok = value.b <= limit.a
    status = "ok  " if ok else "FAIL"
    print(f"{status} {what}: {float(value.b):.6g} <= {float(limit.a):.6g}")
    if not ok:
        failures.append(what)


def factorial(n):
    f = 1
    for k in range(2, n + 1):
        f *= k
    return iv.mpf(f)


c = constants("integration/TrigReduction.h", "integration/FastTrig.cpp",
              "integration/TrigSteps.h", "integration/TrigRotations.h",
              "integration/BlockSumLanes.h", "integration/BlockSumAsMade.h",
              "integration/RectanglePass.cpp", "integration/DoubleDouble.h")
pi = iv.pi
u53 = two(-53)  # a rounding to double moves a value by at most 2^-53 of it

print("# The Taylor coefficients (TrigReduction.h, kInvFactorial)")
for n, coefficient in enumerate(c["kInvFactorial"]):
    want = float(Fraction(1, int_factorial(n)))  # correctly rounded
    at_most(f"kInvFactorial[{n}] is 1/{n}! rounded to nearest", abs(coefficient - exact(want)),
            iv.mpf(0))
below("kInvFactorial[3] + kInvSixLow is 1/6 within 2^-106",
      abs(c["kInvFactorial"][3] + c["kInvSixLow"] - iv.mpf(1) / 6), two(-106))


def coefficient_error(indices, t):
    """What the rounded coefficients move a polynomial Σ c_k t^k by, at |t| <= t."""
    return sum((abs(c["kInvFactorial"][k] - iv.mpf(1) / factorial(k)) * t ** k
                for k in indices), iv.mpf(0))


def smallest_cosine(a_min, tau):
    """|A·cos t − B·sin t| over |A| >= a_min, A² + B² = 1, |t| <= tau: the value's least size
    away from the zeros, as a share of |A| (the share grows with |A|, so a_min is the worst)."""
    return (a_min * iv.cos(tau) - iv.sin(tau)) / a_min


def fast_value(row, tau, a_min, q_indices, q_bound, all_bound, share, cos_bound):
    """The roundings' part of a fast value's error, as a share of |A| and then of |cos x|: the
    steps common to a row and a wide run. Returns the least |cos x| away from the zeros."""
    # The rounded coefficients move the polynomials as one more rounding would, of |A|'s size.
    coefficients = (coefficient_error(q_indices, tau) + coefficient_error([3, 5, 7], tau)) / a_min
    below(f"the coefficients' own rounding below 2^{all_bound - 6} |A|", coefficients,
          two(all_bound - 6))
    below(f"seven roundings of 2^-53·|A|·2^{q_bound} and the coefficients', |A|·2^{all_bound}",
          7 * u53 * two(q_bound) + coefficients, two(all_bound))
    least = smallest_cosine(a_min, tau)
    below(f"away from the zeros (|A| >= {row}) |cos x| > |A|/{share}", 1 / least, iv.mpf(share))
    below(f"|A|·2^{all_bound} below 2^{cos_bound} |cos x|", two(all_bound) * iv.mpf(share),
          two(cos_bound))
    return a_min * least


print("# The fast value in one row (TrigReduction.h)")
tau = pi / 1024 * (1 + two(-28))
below("τ = π/1024 (1 + 2^-28) < 2^-8.34", tau, two(-8.34))
left_out = tau ** 8 / factorial(8) + tau ** 9 / factorial(9)
below("left out of q (to t⁶) and t·p (to t⁷) < 2^-82", left_out, two(-82))
q_max = tau ** 2 / 2
below("q <= τ²/2 < 2^-17.69", q_max, two(-17.69))
# |A| >= sin(π/512) away from the zeros of the result.
cos_min = fast_value("sin(π/512)", tau, iv.sin(pi / 512), [4, 6], -17.69, -67.8, "2.00004",
                     -66.7)
absolute = left_out + two(-94) + two(-105)  # with t's 2^-94 and the table's 2^-106 twice
# E is taken from |r|; |rl| < 2^-16 |r| keeps r within 2^-15 of the value.
below("the fast value within 2^-66 of |r|: 2^-66.7 |cos x| and the absolute parts",
      (two(-66.7) + absolute / cos_min) * (1 + two(-15)), two(-66))
fast_e = 2 * two(-66) + two(-64) + u53 * (2 * two(-16) + c["kBoundPerBinade"])
at_most("kBoundPerBinade >= 2^-65 + 2^-64 + the rounding of rl ± E (of r's binade)", fast_e,
        c["kBoundPerBinade"])
below("kLarge / (π/512) < 2^22: n·kStep1 and n·kStep2 exact", c["kLarge"] / (pi / 512),
      two(22))
below("kOriginReach / (π/512) < 2^24 from the origin", c["kOriginReach"] / (pi / 512), two(24))
below("kRowsBelowLarge > kLarge / (π/512)", c["kLarge"] / (pi / 512), c["kRowsBelowLarge"])
at_most("kRowHalf >= π/1024: a row's lanes lie within it", pi / 1024, c["kRowHalf"])
below("kInvStep is 512/π within 2^-50 of it", abs(c["kInvStep"] * pi / 512 - 1), two(-50))

print("# The wide runs (FastTrig.cpp)")
tau_w = pi / 256 * (1 + two(-30))
below("τ' = π/256 (1 + 2^-30) < 2^-6.34", tau_w, two(-6.34))
q_w = tau_w ** 2 / 2
below("q <= τ'²/2 < 2^-13.69", q_w, two(-13.69))
below("q's t¹⁰/10! < 2^-85", tau_w ** 10 / factorial(10), two(-85))
below("t·p's t⁹/9! < 2^-75.6", tau_w ** 9 / factorial(9), two(-75.6))
cos_min_w = fast_value("sin(π/128)", tau_w, iv.sin(pi / 128), [4, 6, 8], -13.69, -63.8,
                       "2.0005", -62.7)
rest_w = tau_w ** 10 / factorial(10) + tau_w ** 9 / factorial(9) + two(-94) + two(-105)
below("the rest below 2^-68 of |cos x|", rest_w / cos_min_w, two(-68))
below("the wide value within 2^-62 of |r| (|rl| < 2^-12 |r|)",
      (two(-62.7) + two(-68)) * (1 + two(-11)), two(-62))
wide_e = 2 * two(-62) + two(-64) + u53 * (2 * two(-12) + c["kWideBoundPerBinade"])
at_most("kWideBoundPerBinade >= 2^-61 + 2^-64 + the rounding of rl ± E", wide_e,
        c["kWideBoundPerBinade"])
at_most("kWideHalf >= π/256", pi / 256, c["kWideHalf"])
below("kInvWideStep is 128/π within 2^-50 of it", abs(c["kInvWideStep"] * pi / 128 - 1),
      two(-50))

print("# The second try (TrigReduction.h)")
u_max = tau ** 2 * (1 + two(-50))
below("1 − cos t's left-out u⁵/10! < 2^-100", u_max ** 5 / factorial(10), two(-100))
below("sin t's left-out t·u⁵/11! < 2^-100", tau * u_max ** 5 / factorial(11), two(-100))
below("away from the zeros A·cos t − B·sin t >= 2^-8.4", 1 / cos_min, two(8.4))
below("2^-87 absolute is below 2^-78 of |cos x|", two(-87) / cos_min, two(-78))
at_most("kAccurateErrorPerBinade >= 2^-78 of |v| < 2^(e+1): of the binade",
        2 * two(-78), c["kAccurateErrorPerBinade"])
accurate_e = c["kAccurateErrorPerBinade"] + two(-64) + u53 * (u53 * 2 + c[
    "kAccurateBoundPerBinade"])
at_most("kAccurateBoundPerBinade >= the evaluation's + 2^-64 + the rounding of vl ± E",
        accurate_e, c["kAccurateBoundPerBinade"])

print("# The rotations (TrigSteps.h, TrigRotations.h)")
below("a direct z or w within 2^-86: 2^-87 for cos and for sin", two(-87) * iv.sqrt(2),
      c["kDirectError"] * (1 + two(-60)))
below("w as a product of two within kStepsError", 2 * c["kDirectError"] + two(-99),
      c["kStepsError"])
value_error = two(-98) + c["kAnchorDrift"] + c["kStepsError"]
below("a value within 2^-80.8: its own 2^-98, the anchor's and the table's", value_error,
      two(-80.8))
rotated_room = u53 * (two(-49) + c["kRotatedAbsolute"] + c["kRotatedPerValue"])
at_most("kRotatedAbsolute >= 2^-80.8 and the rounding of rl ± E (|rl| <= 2^-49)",
        two(-80.8) + rotated_room, c["kRotatedAbsolute"])
at_most("kRotatedPerValue >= 2^-64 (1 + 2^-20): the rounding to 64 bits, E's own roundings",
        two(-64) * (1 + two(-20)), c["kRotatedPerValue"])
made = 4 * u53 + 3 * u53 + two(-80.8)
below("a value made in double within 7.01·2^-53 of cos x", made, iv.mpf("7.01") * u53)
below("the loop's products and the lanes' within 10.01·2^-53·|h| < kCheapSlack·|h|",
      made + u53 + 2 * u53, c["kCheapSlack"])
# A refined value, in units of 2^-53: the rotation's 2^-80.8, a.l·cl + b.l·sl left out (2^-105),
# the low sum's four roundings (2^-102), the two outer roundings of values below 2.
refined = (two(-80.8) + two(-105) + two(-102)) / u53 + 2
below("a refined value within 2.001 units of cos x", refined, iv.mpf("2.001"))
below("the loop's y within 2.501, with its own rounding", refined + iv.mpf("0.5"),
      iv.mpf("2.501"))
at_most("kRefinedSlack >= 3 units: fl(y·h) = y·h for h a power of two",
        iv.mpf("2.501") * u53, c["kRefinedSlack"])
at_most("kRefinedRoundedSlack >= 4 units: fl(y·h) within one more elsewhere",
        iv.mpf("3.501") * u53, c["kRefinedRoundedSlack"])
at_most("kSubnormalSlack >= 2^-1075/u for u >= 2^-1022: below the normal range",
        two(-1075) / two(-1022), c["kSubnormalSlack"])

print("# The sums at once (BlockSumLanes.h)")
# 2^53 itself, which the largest rounds to, continues the bits' count of the integers below it.
at_most("|t/u| < kLargestTerm keeps t/u + kShifter within [2^52, 2^53]",
        c["kShifter"] + c["kLargestTerm"], two(53))
at_most("... and above 2^52", two(52), c["kShifter"] - c["kLargestTerm"])

print("# The closed forms near 0 (RectanglePass.cpp)")
x = c["kCosineIsOne"]
# cos x >= 1 − x²/2 rounded to 64 bits stays above 1 − 2^-54 (the midpoint below 1 in the
# double), so the double is 1; 64 bits below 1 are 2^-64 apart.
below("cos x for |x| <= kCosineIsOne rounds to 1: 1 − x²/2 − 2^-65 above 1 − 2^-54",
      1 - two(-54), 1 - x ** 2 / 2 - two(-65))
x = c["kSineIsX"]
below("sin x for |x| <= kSineIsX rounds to x in 64 bits: x²/6 below 2^-65",
      x ** 2 / 6, two(-65))

if failures:
    print(f"{len(failures)} bound(s) do not hold:", file=sys.stderr)
    for f in failures:
        print("  " + f, file=sys.stderr)
    sys.exit(1)
print("every bound holds")
