// numeric/pow_accurate.h - the accurate step of x^y for non-integer y
// (internal to numeric/).
//
// Bound: at most kMaxAccuratePrecision = 4096 bits, every number in a fixed
// array on the stack (about 12 KB at that precision), nothing on the heap.
// Attempts at 128, 256, ... 4096 bits; an enclosure 2^-4000 relative wide
// decides every pair not that close to a rounding boundary. Were a pair that
// close (none is known: among the about 2^126 pairs, the closest is expected
// near 2^-180), its result would still be one of the two doubles around x^y.
#pragma once

namespace numeric::detail {

constexpr int kMaxAccuratePrecision = 4096;

// x^y correctly rounded (ties cannot occur), for finite x > 0, finite
// non-integer y, when x^y is neither a double nor the midpoint of two (see
// pow_exact_root.h), by multi-word fixed-point arithmetic with a proved
// enclosure whose precision doubles until it decides (see pow_accurate.cpp).
double pow_accurate(double x, double y);

// One attempt at about `precision` bits (a multiple of 32, at most
// kMaxAccuratePrecision; larger values are taken as that): true, with
// *result, when the enclosure decides.
bool pow_accurate_attempt(double x, double y, int precision, double* result);

}  // namespace numeric::detail
