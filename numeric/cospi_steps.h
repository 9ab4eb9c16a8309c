// numeric/cospi_steps.h - the steps of cospi (internal to numeric/; the
// tests check each on its own).
#pragma once
#include <cstdint>

namespace numeric::detail {

// The accurate step: cos(pi t) (sine false) or sin(pi t) (sine true),
// correctly rounded, for t = n / (d 2^s) in (0, 1/4]: n < 2^53,
// 1 <= d <= 2^34, 0 <= s <= 1200.
double cospi_accurate(std::uint64_t n, std::uint64_t d, int s, bool sine);

// The fast step's value of cos(pi x) before its rounding, hi + lo, for
// finite x with |x| < 2^53 that is not a multiple of 1/2.
void cospi_unrounded(double x, double* hi, double* lo);

}  // namespace numeric::detail
