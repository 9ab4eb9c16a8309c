// numeric/pow_round.h - rounding a scaled double-double to double.
//
// v = (h + l) * 2^f with h in [1, 2), h == RN(h + l), |l| <= 2^-53.
// - f >= 1024: v >= (1 - 2^-54) 2^1024, which rounds to +inf (a tie there
//   goes to the even side, 2^1024).
// - -1022 <= f <= 1023: the result is h * 2^f, an exact scaling. The value
//   rounds to it if it lies strictly inside h's rounding interval, whose
//   half-width is 2^-53 (2^-54 below h == 1, whatever the sign of l).
// - f < -1022: the result lies on the subnormal grid 2^-1074. In that unit v
//   is hs + ls (hs = h 2^(f+1074) < 2^52, both scalings exact); r is the
//   integer nearest hs and d = hs - r is exact, so v = r + (d + ls) and only
//   the fraction w = d + ls (|w| <= 1, rounding error <= 2^-54) is rounded.
//   One rounding from h + l: no double rounding at the subnormal boundary.
// - f < -1100: v < 2^-1099, which rounds to +0.
#pragma once

#include <cstdint>

#include "numeric/fp_bits.h"

namespace numeric::detail {

inline double magnitude(double a) { return a < 0 ? -a : a; }

// Rounds v = (h + l) * 2^f to the nearest double (see above). err bounds
// |true value - (h + l)| in units of 2^f; *decided tells whether every value
// within err of h + l rounds to the returned double (never on an exact tie,
// which only the exact path may settle).
inline double round_scaled(double h, double l, std::int64_t f, double err, bool* decided) {
    const double inf = double_of(kExponentMask);
    if (f >= 1024) {
        // Inf unless the value may fall below (1 - 2^-54) 2^1024; h > 1 puts
        // h + l at least 2^-53 above 1.
        *decided = f > 1024 || (h > 1.0 ? err < 0x1p-53 : l - err > -0x1p-54);
        return inf;
    }
    if (f >= -1022) {
        // The interval [l - err, l + err] must stay inside h's rounding interval,
        // whose lower half is only 2^-54 wide at h == 1. Monotone rounding:
        // fl(l + err) < 2^-53 implies l + err < 2^-53, and likewise below.
        double below = h == 1.0 ? 0x1p-54 : 0x1p-53;
        *decided = l + err < 0x1p-53 && l - err > -below;
        return h * pow2(int(f));
    }
    if (f < -1100) {
        *decided = true;
        return 0.0;
    }
    double scale = pow2(int(f) + 1074);
    double hs = h * scale;
    double ls = l * scale;
    double r = (hs + 0x1p52) - 0x1p52;  // nearest integer, ties to even
    double d = hs - r;
    double w = d + ls;
    double step = 0.0;
    if (w > 0.5) {
        step = 1.0;
    } else if (w < -0.5) {
        step = -1.0;
    } else if (w == 0.5 || w == -0.5) {  // a tie: to the even neighbour
        double up = r + (w > 0 ? 1.0 : -1.0);
        double half = up * 0.5;
        if ((half + 0x1p52) - 0x1p52 == half) step = w > 0 ? 1.0 : -1.0;
    }
    double margin = magnitude(magnitude(w) - 0.5);
    *decided = margin > err * scale + 0x1p-53;
    return (r + step) * 0x1p-1074;
}

}  // namespace numeric::detail
