// numeric/pow.h - the project's own double-precision power function.
//
// Every module of every build takes its powers here instead of from the C
// library, whose pow differs in the last bit between platforms.
//
// Accuracy: correctly rounded (to nearest, ties to even) for every integer
// exponent; within 1 ulp otherwise.
// Special cases: exactly those of C99 Annex F pow.
// Arithmetic: IEEE double and integer bit operations only: no long double,
// no fused multiply-add, no call into the C library's transcendentals.
#pragma once

namespace numeric {

double pow(double x, double y);

}  // namespace numeric
