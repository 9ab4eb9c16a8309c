// numeric/pow.cpp - numeric::pow: special cases and the choice of method.
//
// Special cases, exactly as C99 Annex F:
//   pow(x, +-0) = 1 for every x, NaN too; pow(+1, y) = 1 for every y, NaN too;
//   otherwise a NaN operand gives NaN (x + y, which quiets it);
//   pow(-1, +-inf) = 1; pow(x, -inf) = +inf for |x| < 1, +0 for |x| > 1;
//   pow(x, +inf) = +0 for |x| < 1, +inf for |x| > 1;
//   pow(+-0, y) = +-inf for odd integer y < 0, +inf for other y < 0,
//                 +-0 for odd integer y > 0, +0 for other y > 0;
//   pow(-inf, y) = -0 for odd integer y < 0, +0 for other y < 0,
//                  -inf for odd integer y > 0, +inf for other y > 0;
//   pow(+inf, y) = +0 for y < 0, +inf for y > 0;
//   pow(x, y) = NaN for finite x < 0 and finite non-integer y.
// Every double with |y| >= 2^53 is an even integer.
//
// Finite nonzero x, integer y: |x|^n correctly rounded (pow_integer), the
// sign of x kept for odd n. |n| >= 2^63 cannot give a finite nonzero result
// unless |x| == 1: otherwise |log2 |x|| >= 1.44 * 2^-53, which times 2^63
// exceeds 1475, far beyond the exponent range.
// Finite x > 0, non-integer y, in three steps:
// - fast: 2^(y log2 x) with both steps in double-double (log2_dd, exp2_dd).
//   log2 x errs by below 2^-69 relative (near x = 1 no table term enters, so
//   this holds for |y| near 2^52 with x near 1 too), the product with y by
//   4u^2 = 2^-104 more: |z - y log2 x| <= 2^-68.98 |z|. 2^z comes out of
//   exp2_dd's double-double within 2^-66 relative, and 2^(z - z') - 1 is
//   within 1.0001 ln2 |z - z'|: the value before rounding, h + l in [1, 2),
//   is within 2^-65 1.001 + |z| 2^-69 1.406 units of its binade, bounded by
//   err = 2^-65 1.0039 + |z.hi| 2^-69 1.4375 (when y is so small that the
//   product's low part underflows, its absolute error below 2^-1070 is far
//   inside the first term's margin). round_scaled returns the double only
//   when every value within err rounds to it, which leaves undecided about
//   2^-12 of the pairs with |z| <= 1 (2^-9 at |z| = 1000);
// - exact: the undecided pairs with an exact root of x (pow_exact_root),
//   the only ones where x^y can be a double or a midpoint between two;
// - accurate: the others, by multi-word fixed point with a proved enclosure,
//   refined until it decides (pow_accurate), first at about 2^-150 relative.
// The result is x^y correctly rounded, ties to even.
#include "numeric/pow.h"

#include "numeric/fp_bits.h"
#include "numeric/pow_accurate.h"
#include "numeric/pow_exact_root.h"
#include "numeric/pow_exp2.h"
#include "numeric/pow_integer.h"
#include "numeric/pow_log2.h"
#include "numeric/pow_phases.h"

#if defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ != 0
#error "numeric::pow needs double arithmetic without extended precision (SSE2 on 32-bit x86)"
#endif

namespace numeric {

namespace {

using namespace detail;

enum class Parity { kNotInteger, kOdd, kEven };

// y finite, nonzero.
Parity parity_of(std::uint64_t abs_bits) {
    int exponent = int(abs_bits >> 52) - 1023;
    if (exponent < 0) return Parity::kNotInteger;
    if (exponent > 52) return Parity::kEven;
    std::uint64_t one = std::uint64_t(1) << (52 - exponent);  // weight of 1 in the significand
    if (abs_bits & (one - 1)) return Parity::kNotInteger;
    std::uint64_t significand = (abs_bits & kMantissaMask) | (std::uint64_t(1) << 52);
    return (significand & one) ? Parity::kOdd : Parity::kEven;
}

// The integer value of y from its bits (|y| an integer below 2^63); a cast
// would go through the x87 unit on 32-bit x86.
std::int64_t integer_of(std::uint64_t abs_bits, bool negative) {
    int exponent = int(abs_bits >> 52) - 1023;
    std::uint64_t significand = (abs_bits & kMantissaMask) | (std::uint64_t(1) << 52);
    std::uint64_t magnitude =
        exponent <= 52 ? significand >> (52 - exponent) : significand << (exponent - 52);
    return negative ? -std::int64_t(magnitude) : std::int64_t(magnitude);
}

double positive_non_integer_power(double a, double y) {
    bool decided;
    double r = pow_fast_phase(a, y, &decided);
    if (decided) return r;
    if (power_of_exact_root(a, y, &r)) return r;
    return pow_accurate(a, y);
}

}  // namespace

namespace detail {

double pow_fast_phase(double a, double y, bool* decided) {
    int e;
    double m = split_exponent(a, &e);
    DD log2a = log2_dd(m, e);
    DD z = dd_mul_double(log2a, y, split(y));
    double err = 0x1.01p-65 + magnitude(z.hi) * 0x1.7p-69;
    return exp2_dd(z, err, decided);
}

}  // namespace detail

double pow(double x, double y) {
    const double inf = double_of(kExponentMask);
    std::uint64_t xb = bits_of(x);
    std::uint64_t yb = bits_of(y);
    std::uint64_t ax = xb & ~kSignBit;
    std::uint64_t ay = yb & ~kSignBit;
    if (ay == 0) return 1.0;
    if (xb == bits_of(1.0)) return 1.0;
    if (ax > kExponentMask || ay > kExponentMask) return x + y;
    bool x_negative = (xb & kSignBit) != 0;
    bool y_negative = (yb & kSignBit) != 0;
    double abs_x = x_negative ? -x : x;
    if (ay == kExponentMask) {
        if (abs_x == 1.0) return 1.0;
        return (abs_x > 1.0) != y_negative ? inf : 0.0;
    }
    Parity parity = parity_of(ay);
    bool negate = x_negative && parity == Parity::kOdd;
    if (ax == 0) {
        double r = y_negative ? inf : 0.0;
        return negate ? -r : r;
    }
    if (ax == kExponentMask) {
        double r = y_negative ? 0.0 : inf;
        return negate ? -r : r;
    }
    if (parity == Parity::kNotInteger) {
        // The processor's own invalid-operation NaN (0/0), as every other NaN the
        // modules make: with one NaN pattern in play, which operand a later sum
        // or product passes on cannot show in the bits.
        if (x_negative) return (x - x) / (x - x);
        return positive_non_integer_power(x, y);
    }
    double r;
    if (abs_x == 1.0) {
        r = 1.0;
    } else if (ay >= bits_of(0x1p63)) {
        r = (abs_x > 1.0) != y_negative ? inf : 0.0;
    } else {
        int e;
        double m = split_exponent(abs_x, &e);
        r = pow_integer(m, e, integer_of(ay, y_negative));
    }
    return negate ? -r : r;
}

}  // namespace numeric
