// numeric/pow_accurate.h - the accurate step of x^y for non-integer y
// (internal to numeric/).
#pragma once

namespace numeric::detail {

// x^y correctly rounded (ties cannot occur), for finite x > 0, finite
// non-integer y, when x^y is neither a double nor the midpoint of two (see
// pow_exact_root.h), by multi-word fixed-point arithmetic with a proved
// enclosure whose precision doubles until it decides (see pow_accurate.cpp).
double pow_accurate(double x, double y);

// One attempt at about `precision` bits (a multiple of 32): true, with
// *result, when the enclosure decides.
bool pow_accurate_attempt(double x, double y, int precision, double* result);

}  // namespace numeric::detail
