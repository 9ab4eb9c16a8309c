// numeric/cospi.h - the project's own cos(pi x), correctly rounded.
//
// Every cosine a module uses (Chebyshev points, transform tables) comes from
// here instead of the C library, whose cos differs in the last bit between
// platforms.
//
// Accuracy: correctly rounded (to nearest, ties to even) for every argument;
// cos(pi x) is never a midpoint between two doubles, and it is a double only
// at multiples of 1/3 (0, +-1/2, +-1), which come out exactly.
// Special cases: NaN and +-inf give NaN; cospi(x) = cospi(-x); every x with
// |x| >= 2^53 is an even integer (result 1); odd multiples of 1/2 give +0.
// Method (u = 2^-53; cospi.cpp, cospi_accurate.cpp):
// - reduction, exact: s = |x| mod 2, k = nearest integer to 2s, t = s - k/2
//   in [-1/4, 1/4]; cos(pi x) is cos(pi t), -sin(pi t), -cos(pi t) or
//   sin(pi t) for k mod 4 = 0, 1, 2, 3. For cospi_ratio(p, q) the same in
//   integers: t = (2p' - kq) / 2q with p' = p mod 2q, carried as the
//   double-double RN(t) + RN(residual / 2q) (relative error below u^2);
// - fast step: the Taylor series of cos(pi t) and sin(pi t) / t in z = t^2,
//   to z^13 (truncation below 2^-107 relative), Horner's scheme in
//   double-double from z^8 down and in double for z^9 .. z^13 (terms below
//   2^-58 relative); sin(pi t) as t times its series. The value before its
//   one rounding is within 2^-98 relative (the analysis in cospi.cpp gives
//   below 40 u^2 = 2^-100.7; the committed cases check 2^-100);
// - rounding test: the double is returned when both ends of that enclosure,
//   widened to 2^-97, round to it (all but about 2^-44 of arguments);
// - accurate step: multi-word fixed point with a proved enclosure, from 128
//   fraction bits, doubled until both ends round alike (at most 2048 bits;
//   no argument met so far needs a second attempt).
// Arithmetic: IEEE double and integer operations only: no long double, no
// fused multiply-add, no C library call. The default floating-point
// environment is assumed (round to nearest).
#pragma once
#include <cstdint>

namespace numeric {

double cospi(double x);

// cos(pi p / q) correctly rounded, for the exact rational p / q:
// 1 <= q <= 2^33, any p. Chebyshev points and transform tables are such
// ratios, which a double argument p / q would round first.
double cospi_ratio(std::int64_t p, std::int64_t q);

}  // namespace numeric
