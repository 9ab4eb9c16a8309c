// numeric/pow_log2.h - log2 as a double-double, for non-integer powers.
//
// m in [1, 2) is first brought into [1/sqrt2, sqrt2] (e adjusted), so that
// x near 1 always has e == 0 and its logarithm keeps its relative accuracy.
// With i the integer nearest (m - 1) * 512 and c = RN(1 / (1 + i/512)) from
// the table (c == 1 for i == 0), r = m c - 1 is exact as a double-double
// (Dekker's product; p - 1 is exact by Sterbenz) and |r| < 2^-9.5. Then
//   log2(x) = e + (-log2 c) + ln(1 + r) / ln2,
// ln(1 + r) = r - r^2/2 + r^3 (1/3 - r/4 + ... + r^6/9): the first two terms
// in double-double, the rest in double (relative size 2^-20.6, truncation
// 2^-88). Sums with the table and with e cancel by at most a factor of about
// 2 (for i != 0, |ln m| >= 2^-10.5 while |ln(1 + r)| <= 2^-9.5).
// Relative error below 2^-69.
#pragma once

#include "numeric/double_double.h"

namespace numeric::detail {

struct Log2Row {
    double c;
    double hi;
    double lo;
};

#include "numeric/pow_log2_table.inc"

constexpr double kSqrt2 = 0x1.6a09e667f3bcdp+0;  // RN(sqrt 2)

// log2(m) + e for m in [1, 2).
inline DD log2_dd(double m, int e) {
    if (m > kSqrt2) {
        m *= 0.5;
        ++e;
    }
    double t = (m - 1.0) * 512.0;
    int i = int((t + 0x1.8p52) - 0x1.8p52);
    const Log2Row& row = kLog2Table[i + kLog2TableOffset];
    DD p = two_prod(m, row.c);
    DD r = fast_two_sum(p.hi - 1.0, p.lo);

    double rh = r.hi;
    DD sq = two_square(rh);
    double poly = 1.0 / 9.0;
    poly = -1.0 / 8.0 + rh * poly;
    poly = 1.0 / 7.0 + rh * poly;
    poly = -1.0 / 6.0 + rh * poly;
    poly = 1.0 / 5.0 + rh * poly;
    poly = -1.0 / 4.0 + rh * poly;
    poly = 1.0 / 3.0 + rh * poly;
    double cubic = (sq.hi * rh) * poly;
    DD a = two_sum(rh, -0.5 * sq.hi);
    double low = ((a.lo + r.lo) - (0.5 * sq.lo + rh * r.lo)) + cubic;
    DD ln1p = fast_two_sum(a.hi, low);

    DD q = dd_mul(ln1p, kInvLn2);
    DD s = two_sum(row.hi, q.hi);
    DD log2m = fast_two_sum(s.hi, s.lo + (row.lo + q.lo));
    if (e == 0) return log2m;
    DD w = two_sum(double(e), log2m.hi);
    return fast_two_sum(w.hi, w.lo + log2m.lo);
}

}  // namespace numeric::detail
