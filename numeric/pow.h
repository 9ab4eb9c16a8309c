// numeric/pow.h - the project's own double-precision power function.
//
// Every module of every build takes its powers here instead of from the C
// library, whose pow differs in the last bit between platforms.
//
// Accuracy: correctly rounded (to nearest, ties to even) for every integer
// exponent, subnormal results included; within 1 ulp otherwise (0.51 ulp).
// Special cases: exactly those of C99 Annex F pow.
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
