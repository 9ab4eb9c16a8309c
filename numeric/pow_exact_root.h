// numeric/pow_exact_root.h - x^y for a non-integer y when x has an exact root.
//
// A non-integer double y is N / 2^q with N odd and q >= 1. If x = M 2^s
// (M odd) is the 2^q-th power of a double r = a 2^(s / 2^q) (M = a^(2^q),
// s divisible by 2^q), then x^y = r^N exactly, and pow_integer rounds that
// correctly, ties included. These are all the pairs where x^y can be a double
// or the midpoint of two: such an x^y is rational, and since gcd(N, 2^q) = 1
// (u N + v 2^q = 1), x^(1/2^q) = (x^y)^u x^v is rational too, hence dyadic.
// When x has no such root, x^y is irrational: no rounding boundary, so enough
// accuracy decides it.
//
// Bounds: M < 2^53 limits a^(2^q) to 2^53, so q <= 5 unless a = 1; for a = 1
// (x a power of two) 2^q divides s, |s| <= 1074, so q <= 10.
#pragma once

#include <cstdint>

#include "numeric/fp_bits.h"
#include "numeric/pow_integer.h"

namespace numeric::detail {

// floor(sqrt(a)) by Newton's iteration on integers (a < 2^53).
inline std::uint64_t integer_sqrt(std::uint64_t a) {
    if (a < 2) return a;
    std::uint64_t r = std::uint64_t(1) << 27;  // above sqrt(a) for every a < 2^54
    for (;;) {
        std::uint64_t next = (r + a / r) / 2;
        if (next >= r) return r;
        r = next;
    }
}

// Odd significand and exponent: v = odd * 2^shift, for finite v != 0.
inline std::uint64_t odd_part(std::uint64_t abs_bits, int* shift) {
    int biased = int(abs_bits >> 52);
    std::uint64_t significand = abs_bits & kMantissaMask;
    if (biased) significand |= std::uint64_t(1) << 52;
    int s = (biased ? biased : 1) - 1075;
    while (!(significand & 1)) {
        significand >>= 1;
        ++s;
    }
    *shift = s;
    return significand;
}

// For finite x > 0 and finite non-integer y: when x is a 2^q-th power (see
// above), sets *result to x^y correctly rounded and returns true.
inline bool power_of_exact_root(double x, double y, double* result) {
    int t;
    std::uint64_t n_odd = odd_part(bits_of(y) & ~kSignBit, &t);
    int q = -t;  // >= 1: y is not an integer
    if (q > 10) return false;
    int s;
    std::uint64_t a = odd_part(bits_of(x), &s);
    std::int64_t step = std::int64_t(1) << q;
    if (s % step != 0) return false;
    for (int i = 0; i < q; ++i) {
        std::uint64_t r = integer_sqrt(a);
        if (r * r != a) return false;
        a = r;
    }
    // r = a 2^(s / 2^q) = m 2^e with m in [1, 2).
    int bits = 0;
    while ((a >> bits) > 1) ++bits;
    double m = double(a) * pow2(-bits);
    int e = int(s / step) + bits;
    std::int64_t n = (bits_of(y) & kSignBit) ? -std::int64_t(n_odd) : std::int64_t(n_odd);
    *result = pow_integer(m, e, n);
    return true;
}

}  // namespace numeric::detail
