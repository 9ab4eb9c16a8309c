// numeric/pow_integer.h - |x|^n for integer n, correctly rounded.
//
// Method: |x| = m 2^e with m in [1, 2). For 1 <= |n| <= 900, m^|n| is formed
// by left-to-right binary powering in double-double (squarings, and products
// with the double m), then inverted in double-double when n < 0. Every
// intermediate lies in [2^-901, 2^900], so Dekker's products are exact and
// nothing overflows or underflows; the scale 2^(e n) is applied only when
// rounding (round_scaled), which also rounds subnormal results once.
//
// Error bound (relative, u = 2^-53). An error made by a step is raised to the
// power 2^s by the s squarings after it: with L steps (one per bit of |n|
// after the leading one: a squaring, then perhaps a product with m), the
// errors of step i carry weight 2^(L-i).
// - |n| < 64 (power_small): the pair (h, l) is not renormalised between
//   steps. Its spread rho = |l|/h obeys rho' <= 2 rho + u for a squaring and
//   rho' <= rho + u for a product, so rho <= (2^(i+1) - 3)u within step i. A
//   squaring errs by at most u^2 + 6u rho (h^2 = p + e is exact; fl(2h + l),
//   its product with l and the last sum round once each), a product by
//   u^2 + 2u rho: at most 10 * 2^i u^2 for step i, and 10 L 2^L u^2 <= 1600u^2
//   over the at most five steps.
// - 64 <= |n| <= 900 (power_large): renormalised after every step, a squaring
//   errs by at most 7u^2 and a product by 4u^2 (double_double.h); the weights
//   of each kind sum to 2^L - 1 < |n|: below 11 |n| u^2 <= 9900u^2.
// The reciprocal adds 12u^2, and second-order terms are 2^-90 times smaller:
// below 9913u^2 < 2^-92.7 in all cases. Scaled to h in [1, 2) that is an
// absolute error below 2^-91.6; round_scaled is asked with err = 2^-90.
//
// Rounding test and fallback: when the value is closer than that to a
// rounding boundary (about 2^-37 of the cases, plus every exact midpoint,
// such as 0.375^34) and for |n| > 900, the result comes from
// pow_integer_exact, which decides with exact multi-word arithmetic.
#pragma once

#include <cstdint>

#include "numeric/double_double.h"
#include "numeric/fp_bits.h"
#include "numeric/pow_exact.h"
#include "numeric/pow_round.h"

namespace numeric::detail {

constexpr std::uint64_t kMaxDoubleDoubleExponent = 900;
constexpr double kDoubleDoubleError = 0x1p-90;

// Exponents below 2^32 fit a 32-bit word (cheaper on 32-bit x86).
inline int top_bit(std::uint32_t k) {  // k > 0
#if defined(__GNUC__)
    return 31 - __builtin_clz(k);
#else
    int b = 0;
    while (k >>= 1) ++b;
    return b;
#endif
}

// m^k for k < 64, the pair (h, l) left unnormalised between steps so that
// the chain of high parts (one product per step) does not wait for the low parts.
inline DD power_small(double m, std::uint32_t k) {
    DD ms = split(m);
    double h = m;
    double l = 0.0;
    for (int bit = top_bit(k) - 1; bit >= 0; --bit) {
        DD sq = two_square(h);
        l = sq.lo + ((h + h) + l) * l;
        h = sq.hi;
        if ((k >> bit) & 1) {
            DD pr = two_prod(h, split(h), m, ms);
            l = pr.lo + l * m;
            h = pr.hi;
        }
    }
    return fast_two_sum(h, l);
}

// m^k for k <= 900, normalised after every step.
inline DD power_large(double m, std::uint32_t k) {
    DD ms = split(m);
    DD r = {m, 0.0};
    for (int bit = top_bit(k) - 1; bit >= 0; --bit) {
        r = dd_square(r);
        if ((k >> bit) & 1) r = dd_mul_double(r, m, ms);
    }
    return r;
}

// |x|^n correctly rounded, for |x| = m 2^e (m in [1, 2)), integer n != 0,
// |n| < 2^63.
inline double pow_integer(double m, int e, std::int64_t n) {
    std::uint64_t k = n < 0 ? 0 - std::uint64_t(n) : std::uint64_t(n);
    if (k <= kMaxDoubleDoubleExponent) {
        std::uint32_t k32 = std::uint32_t(k);
        DD r = k32 < 64 ? power_small(m, k32) : power_large(m, k32);
        if (n < 0) r = dd_reciprocal(r);
        int eh = exponent_of(r.hi);
        double s = pow2(-eh);
        bool decided;
        double v = round_scaled(r.hi * s, r.lo * s, eh + std::int64_t(e) * n, kDoubleDoubleError,
                                &decided);
        if (decided) return v;
    }
    return pow_integer_exact(m, e, n);
}

}  // namespace numeric::detail
