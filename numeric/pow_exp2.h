// numeric/pow_exp2.h - 2^z for a double-double z, rounded to double.
//
// z = k/64 + t with k the integer nearest 64 z.hi, |t| <= 1/128 + 2^-43;
// z.hi - k/64 is exact, t = that + z.lo as a double-double. Then
//   2^z = 2^(k div 64) * 2^((k mod 64)/64) * (1 + p(t)),
// the middle factor a double-double table entry, p(t) = 2^t - 1 =
// ln2 t + c2 t^2 + ... + c7 t^7: the first term in double-double, the rest
// (at most 2^-16) in double, truncation below 2^-75. The product lands in
// [0.99, 2) and is rounded once by round_scaled (subnormal results too).
// Relative error before that rounding below 2^-66: the result is within
// 0.5 + 2^-13 ulp of 2^z. The caller adds its own error of z and learns
// whether the rounding is certain.
#pragma once

#include "numeric/double_double.h"
#include "numeric/fp_bits.h"
#include "numeric/pow_round.h"

namespace numeric::detail {

#include "numeric/pow_exp2_table.inc"

// 2^(z.hi + z.lo) rounded to double. *decided tells whether every value
// within err of the double-double before rounding (err in units of its
// binade, 2^f) rounds to the result.
inline double exp2_dd(DD z, double err, bool* decided) {
    *decided = true;
    if (z.hi >= 1025.0) return double_of(kExponentMask);
    if (z.hi <= -1080.0) return 0.0;
    double kf = (z.hi * 64.0 + 0x1.8p52) - 0x1.8p52;
    int k = int(kf);
    DD t = two_sum(z.hi - kf * 0x1p-6, z.lo);

    DD lead = dd_mul(kLn2, t);
    double th = t.hi;
    const double* c = kExp2Coefficients;
    double rest = c[5];
    rest = c[4] + th * rest;
    rest = c[3] + th * rest;
    rest = c[2] + th * rest;
    rest = c[1] + th * rest;
    rest = c[0] + th * rest;
    rest = (th * th) * rest;
    DD p = fast_two_sum(lead.hi, lead.lo + rest);

    int biased = k + 64 * 2048;  // positive, so / and % are floor division
    const DD& entry = kExp2Table[biased % 64];
    int f = biased / 64 - 2048;
    DD s = dd_mul(entry, p);
    DD u = two_sum(entry.hi, s.hi);
    DD v = fast_two_sum(u.hi, u.lo + (s.lo + entry.lo));
    int adjust = exponent_of(v.hi);  // -1 or 0
    double scale = pow2(-adjust);
    return round_scaled(v.hi * scale, v.lo * scale, f + adjust, err, decided);
}

}  // namespace numeric::detail
