// numeric/cospi.cpp - numeric::cospi and cospi_ratio: reduction, fast step,
// rounding test (the accurate step is cospi_accurate.cpp).
//
// Error of the fast step, relative, u = 2^-53 (double_double.h's bounds):
// z = t^2 by dd_square within 7u^2 (and for a ratio t itself within u^2,
// 2u^2 more in z); each Horner step p z + c_k rounds within 9u^2 (dd_mul)
// and 3u^2 of |c_k| + |p z| (dd_add), and |p z| <= 0.31 |c_k|, so a step adds
// at most 16u^2 of its result, and an error already in p is damped by
// |p z| / |c_k + p z| <= 0.45 on the way down: below 16u^2 / 0.55 = 29u^2
// in all. The coefficients' own rounding adds u^2, the terms z^9 .. z^13
// taken in double below 2^-58 u, truncation after z^13 below 2^-107, z's
// error 0.45 (7 + 2)u^2, and for the sine the final product with t 9u^2
// (and t's error u^2): below 40u^2 = 2^-100.7 in every case.
#include "numeric/cospi.h"

#include "numeric/cospi_steps.h"
#include "numeric/double_double.h"
#include "numeric/fp_bits.h"

#if defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ != 0
#error "numeric::cospi needs double arithmetic without extended precision (SSE2 on 32-bit x86)"
#endif

namespace numeric {

namespace detail {

#include "numeric/cospi_table.inc"

namespace {

// a + b, both double-doubles with |b| small against |a| or of one sign.
inline DD dd_add(DD a, DD b) {
    DD s = two_sum(a.hi, b.hi);
    double e = (a.lo + b.lo) + s.lo;
    return fast_two_sum(s.hi, e);
}

// The series of cos(pi t) (coefficients kCosCoefficients) or of
// sin(pi t) / t, at z = t^2.
inline DD series(const DD* c, DD z) {
    double p = c[13].hi;
    for (int k = 12; k >= 9; --k) p = p * z.hi + c[k].hi;
    DD q = {p, 0.0};
    for (int k = 8; k >= 0; --k) q = dd_add(dd_mul(q, z), c[k]);
    return q;
}

// Whether every value within 2^-97 relative of hi + lo rounds alike; that
// double in *out.
inline bool rounds_alike(DD v, double* out) {
    double e = (v.hi < 0 ? -v.hi : v.hi) * 0x1p-97;
    double a = v.hi + (v.lo - e);
    double b = v.hi + (v.lo + e);
    *out = a;
    return a == b;
}

// cos(pi t) or sin(pi t), t = th + tl in [-1/4, 1/4], nonzero; the fast
// step, or false.
inline bool fast_step(double th, double tl, bool sine, double* out) {
    DD t = {th, tl};
    DD z = dd_square(t);
    if (!sine) return rounds_alike(series(kCosCoefficients, z), out);
    return rounds_alike(dd_mul(t, series(kSinCoefficients, z)), out);
}

// |x| as n 2^-s, n < 2^53 (x finite, nonzero, normal or not).
inline void integer_scaled(double x, std::uint64_t* n, int* s) {
    std::uint64_t b = bits_of(x) & ~kSignBit;
    int biased = int(b >> 52);
    std::uint64_t m = b & kMantissaMask;
    if (biased) m |= std::uint64_t(1) << 52;
    *n = m;
    *s = 1075 - (biased ? biased : 1);
}

// The integer value of a nonnegative integral double below 2^54, from its
// bits (a cast goes through the x87 unit on 32-bit x86).
inline std::uint64_t whole(double r) {
    if (r == 0.0) return 0;
    std::uint64_t b = bits_of(r);
    int exponent = int(b >> 52) - 1023;
    std::uint64_t m = (b & kMantissaMask) | (std::uint64_t(1) << 52);
    return exponent <= 52 ? m >> (52 - exponent) : m << (exponent - 52);
}

// The quadrant's function of t: cos, -sin, -cos, sin (quadrant 0..3).
inline double finish(double value, int quadrant) {
    return (quadrant == 1 || quadrant == 2) ? -value : value;
}

// a = |x| < 2^53 as r/2 + t: r = 2a rounded to an integer (ties to even;
// either choice keeps |t| <= 1/4), t = a - r/2 exactly (Sterbenz, or r = 0).
inline double reduce(double a, int* quadrant) {
    double twice = a + a;
    double r = twice < 0x1p52 ? (twice + 0x1p52) - 0x1p52 : twice;
    *quadrant = int(whole(r) & 3);
    return a - 0.5 * r;
}

}  // namespace

void cospi_unrounded(double x, double* hi, double* lo) {
    int quadrant;
    double t = reduce(x < 0 ? -x : x, &quadrant);
    DD z = dd_square(DD{t, 0.0});
    DD v = (quadrant & 1) ? dd_mul(DD{t, 0.0}, series(kSinCoefficients, z))
                          : series(kCosCoefficients, z);
    *hi = finish(v.hi, quadrant);
    *lo = finish(v.lo, quadrant);
}

}  // namespace detail

double cospi(double x) {
    using namespace detail;
    double a = x < 0 ? -x : x;
    if (!(a < 0x1p53)) return a == a && a != 1.0 / 0.0 ? 1.0 : x - x;  // NaN for NaN, inf
    int quadrant;
    double t = reduce(a, &quadrant);
    bool sine = quadrant & 1;
    if (t == 0.0) return sine ? 0.0 : finish(1.0, quadrant);
    double v;
    if (!fast_step(t, 0.0, sine, &v)) {
        std::uint64_t n;
        int s;
        integer_scaled(t, &n, &s);
        v = cospi_accurate(n, 1, s, sine);
        if (t < 0 && sine) v = -v;
    }
    return finish(v, quadrant);
}

double cospi_ratio(std::int64_t p, std::int64_t q) {
    using namespace detail;
    // p' = |p| mod 2q, folded into [0, q] (cos is even and 2-periodic).
    const std::int64_t m = 2 * q;
    std::int64_t r = p % m;
    if (r < 0) r += m;
    if (r > q) r = m - r;
    // k = nearest integer to 2r / q (half up); t = (2r - kq) / 2q in [-1/4, 1/4].
    const std::int64_t k = (4 * r + q) / (2 * q);
    const std::int64_t num = 2 * r - k * q;
    const std::int64_t den = 2 * q;
    const int quadrant = int(k & 3);
    const bool sine = quadrant & 1;
    if (num == 0) return sine ? 0.0 : finish(1.0, quadrant);
    // t as RN(num / den) + RN(residual / den); num, den and the residual are
    // exact doubles (below 2^36), and so is num - th den (two_prod).
    const double dn = double(num), dd = double(den);
    const double th = dn / dd;
    const DD p2 = two_prod(th, dd);
    const double tl = ((dn - p2.hi) - p2.lo) / dd;
    double v;
    if (!fast_step(th, tl, sine, &v)) {
        const std::uint64_t n = std::uint64_t(num < 0 ? -num : num);
        v = cospi_accurate(n, std::uint64_t(den), 0, sine);
        if (num < 0 && sine) v = -v;
    }
    return finish(v, quadrant);
}

}  // namespace numeric
