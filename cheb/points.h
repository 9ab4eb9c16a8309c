// cheb/points.h - the n first-kind Chebyshev points on [a, b].
//
// x_k = (a + b) * 0.5 + ((b - a) * 0.5) * c_k, k = 0..n-1, in that order,
// c_k = numeric::cospi_ratio(2k + 1, 2n) = cos(pi (2k + 1) / (2n)) correctly
// rounded: from near b down to near a, symmetric about the middle when
// a = -b, the middle one of an odd n exactly (a + b) * 0.5.
#pragma once
#include <cstdint>

namespace cheb {

void chebpoints(int32_t n, double a, double b, double* x);

}  // namespace cheb
