// numeric/pow.h - the project's own double-precision power function.
//
// Every module of every build takes its powers here instead of from the C
// library, whose pow differs in the last bit between platforms.
//
// Accuracy: correctly rounded (to nearest, ties to even) for every pair of
// doubles, subnormal results and overflow included, so the result is the one
// every correctly rounded pow gives. The slow steps work in fixed arrays on
// the stack (no heap memory, so a power cannot fail) and decide within 4096
// bits: a power nearer than 2^-4000 relative to a rounding boundary (none is
// known, none is expected) would come out as one of the two doubles around it. Special cases:
// exactly those of C99 Annex F pow. Method (u = 2^-53; pow.cpp, pow_integer.h, pow_exact_root.h,
// pow_accurate.cpp):
// - integer y: double-double powering within 2^-92.7 relative (|y| <= 900),
//   a rounding test, else exact multi-word arithmetic;
// - other y, fast step: 2^(y log2 x) in double-double; log2 x within 2^-69
//   relative, y log2 x within 2^-68.98, 2^z within 2^-66: before its one
//   rounding the value is within 2^-65 1.0039 + |y log2 x| 2^-69 1.4375
//   relative, and a rounding test with that bound returns it only when
//   certain (about 0.06% of typical pairs, 1% of pairs across the whole
//   range are not);
// - exact step: when x = r^(2^q) exactly for y = N / 2^q (the only pairs
//   where x^y can be a double or a midpoint between two), r^N as an integer
//   power, ties included;
// - accurate step: multi-word fixed point with a proved enclosure, first
//   about 2^-150 relative wide, narrowed (precision doubled) until both ends
//   round alike; x^y is irrational there, so this ends.
// Arithmetic: IEEE double and integer bit operations only: no long double,
// no fused multiply-add, no call into the C library's transcendentals. The
// default floating-point environment is assumed (round to nearest, no
// flush-to-zero of subnormals).
#pragma once

namespace numeric {

double pow(double x, double y);

// out[k] = numeric::pow(x, k) for k = 0 .. count - 1, bit for bit, in one
// pass (faster than separate calls). Nothing is written when count <= 0.
void integer_powers(double x, int count, double* out);

}  // namespace numeric
