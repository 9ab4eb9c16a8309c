// numeric/double_double.h - double-double building blocks (internal to numeric/).
//
// A double-double (hi, lo) stands for the unevaluated sum hi + lo. Every
// result below is normalised: hi == RN(hi + lo), hence |lo| <= u |hi|, with
// u = 2^-53. Products are exact by Dekker's algorithm with Veltkamp's split
// (no fused multiply-add), valid while nothing overflows (|operands| < 2^995)
// and the exact product's low part does not underflow (the sum of the
// operands' exponents stays above -969).
//
// Relative error bounds, for normalised inputs (proofs in the comments):
//   dd_square      7 u^2
//   dd_mul_double  4 u^2   (double-double times a double)
//   dd_mul         9 u^2   (double-double times double-double)
//   dd_reciprocal 12 u^2
#pragma once

namespace numeric::detail {

struct DD {
    double hi;
    double lo;
};

// a + b == s + t exactly (Knuth), any finite a, b.
inline DD two_sum(double a, double b) {
    double s = a + b;
    double bb = s - a;
    double t = (a - (s - bb)) + (b - bb);
    return {s, t};
}

// a + b == s + t exactly when a == 0 or exponent(a) >= exponent(b).
inline DD fast_two_sum(double a, double b) {
    double s = a + b;
    double t = b - (s - a);
    return {s, t};
}

// a == hi + lo, both halves with at most 26 significant bits (Veltkamp).
inline DD split(double a) {
    const double c = 134217729.0;  // 2^27 + 1
    double p = c * a;
    double hi = p - (p - a);
    return {hi, a - hi};
}

// a * b == p + e exactly (Dekker), given the splits of a and b. Every partial
// product is exact and so is every sum, in this order.
inline DD two_prod(double a, DD as, double b, DD bs) {
    double p = a * b;
    double e = (((as.hi * bs.hi - p) + as.hi * bs.lo) + as.lo * bs.hi) + as.lo * bs.lo;
    return {p, e};
}

inline DD two_prod(double a, double b) { return two_prod(a, split(a), b, split(b)); }

// a * a == p + e exactly.
inline DD two_square(double a) {
    DD s = split(a);
    double p = a * a;
    double e = ((s.hi * s.hi - p) + 2.0 * (s.hi * s.lo)) + s.lo * s.lo;
    return {p, e};
}

// (h + l)^2 = h^2 + 2hl + l^2. h^2 = p + e exactly; fl(2h * l) errs by at most
// 2u^2 h^2, fl(e + 2hl) (|e + 2hl| <= 3u h^2) by 3u^2 h^2, and l^2 <= u^2 h^2 is
// dropped: 6u^2 h^2 plus higher order terms, below 7u^2 (h + l)^2.
inline DD dd_square(DD x) {
    DD p = two_square(x.hi);
    double t = p.lo + (x.hi + x.hi) * x.lo;
    return fast_two_sum(p.hi, t);
}

// (h + l) * b with b's split given: fl(l * b) errs by u^2 |hb|, the sum
// fl(e + lb) (|e + lb| <= 2u |hb|) by 2u^2 |hb|: below 4u^2 |(h + l) b|.
inline DD dd_mul_double(DD x, double b, DD bs) {
    DD p = two_prod(x.hi, split(x.hi), b, bs);
    double t = p.lo + x.lo * b;
    return fast_two_sum(p.hi, t);
}

// (ah + al)(bh + bl): ah bh exact; fl(ah bl), fl(al bh) err by u^2 |ah bh|
// each, al bl (<= u^2 |ah bh|) is dropped, the two sums err by 2u^2 and
// 3u^2 |ah bh| at most: 8u^2 |ah bh|, below 9u^2 |a b|.
inline DD dd_mul(DD a, DD b) {
    DD p = two_prod(a.hi, b.hi);
    double t = p.lo + (a.hi * b.lo + a.lo * b.hi);
    return fast_two_sum(p.hi, t);
}

// 1 / (h + l). q1 = fl(1/h) = (1 + d)/h with |d| <= u; q1 h = p + e exactly
// and 1 - q1 h = -d is exact (Sterbenz, and it fits in 53 bits), so the only
// rounding in the residual r = 1 - q1 (h + l) is in fl(l q1) and the last
// subtraction: 3u^2. 1/(h + l) = q1 (1 + r + r^2 + ...); the result q1 + fl(q1 r)
// adds the rounding of q1 r (2u^2) and drops q1 r^2 and beyond (4u^2):
// 9u^2 q1, below 10u^2 / (h + l); 12u^2 is the bound used.
inline DD dd_reciprocal(DD x) {
    double q1 = 1.0 / x.hi;
    DD p = two_prod(q1, x.hi);
    double r = ((1.0 - p.hi) - p.lo) - x.lo * q1;
    return fast_two_sum(q1, r * q1);
}

}  // namespace numeric::detail
