// numeric/integer_powers.cpp - pow(x, 0), ..., pow(x, count - 1) in one pass.
//
// The same correctly rounded results as separate numeric::pow calls, by
// construction: with |x| = m 2^e, m^k = m^(k-1) * m in double-double, each
// product erring by at most 4u^2 (u = 2^-53), so m^k is within 4k u^2
// relative for k <= 900 (below 2^-94.1), inside the bound round_scaled is
// asked with (2^-90 on [1, 2), as in pow_integer). A power that bound does
// not decide comes from the exact path (pow_integer_exact); powers beyond
// k = 900, and every x that is zero, infinite or NaN, from numeric::pow.
#include "numeric/double_double.h"
#include "numeric/fp_bits.h"
#include "numeric/pow.h"
#include "numeric/pow_exact.h"
#include "numeric/pow_round.h"

namespace numeric {

void integer_powers(double x, int count, double* out) {
    using namespace detail;
    if (count <= 0) return;
    out[0] = 1.0;
    std::uint64_t ax = bits_of(x) & ~kSignBit;
    if (ax == 0 || ax >= kExponentMask) {
        for (int k = 1; k < count; ++k) out[k] = numeric::pow(x, double(k));
        return;
    }
    bool negative = x < 0;
    int e;
    double m = split_exponent(double_of(ax), &e);
    DD ms = split(m);
    DD r = {1.0, 0.0};
    for (int k = 1; k < count; ++k) {
        if (k > 900) {
            out[k] = numeric::pow(x, double(k));
            continue;
        }
        r = dd_mul_double(r, m, ms);
        int eh = exponent_of(r.hi);
        double s = pow2(-eh);
        bool decided;
        double v = round_scaled(r.hi * s, r.lo * s, eh + std::int64_t(e) * k, 0x1p-90, &decided);
        if (!decided) v = pow_integer_exact(m, e, k);
        out[k] = (negative && (k & 1)) ? -v : v;
    }
}

}  // namespace numeric
