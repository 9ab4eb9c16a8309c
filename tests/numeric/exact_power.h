// tests/numeric/exact_power.h - the literal reference for x^n, n an integer.
//
// x = +-M 2^s with M an integer; x^n is formed exactly: M^n by repeated
// big-integer multiplication (n >= 0), or 2^(-s|n|) / M^|n| by long division
// to 62 quotient bits plus a remainder flag (n < 0). The exact value is then
// rounded once to the nearest double, ties to even, with overflow to inf and
// gradual underflow. Slow and obviously right; used only to check
// numeric::pow bit for bit.
#pragma once

namespace exact_power {

// x finite and nonzero, n any integer with |n| <= 100000.
double reference_pow(double x, long n);

}  // namespace exact_power
