// cheb/transform.h - Chebyshev coefficients of values at first-kind points,
// axis by axis (D = 1..5): the discrete cosine transform of the second kind.
//
// F is n_1 x ... x n_D (column-major), F(k_1, ..., k_D) the value at the
// points (x_1(k_1), ..., x_D(k_D)), x_d(k) = cos(pi (2k + 1) / (2 n_d)) on
// [-1, 1] (k from 0). C, of the same shape, holds the coefficients of the
// interpolating series sum C(j_1, ..., j_D) T_j1(t_1) ... T_jD(t_D).
//
// Order of operations (u = 2^-53; every operation rounded to double, no
// fused multiply-add, nothing reassociated):
// - axis 1 first, then 2, ..., D, each on the previous axis's results; along
//   axis d every line (other indices fixed) is transformed alone:
//     c_j = X_j * s_j,  s_0 = 1.0 / n,  s_j = 2.0 / n (a quotient each),
//   X = dct(n, f) below, n = n_d, f the line's values;
// - dct(n, f), X_j = sum_k f_k cos(pi j (2k + 1) / (2n)), j, k = 0..n-1:
//   direct sums when n is odd or n < 16 (the switch point):
//     X_j = sum over k = 0, 1, ..., n-1 from +0.0 of f_k * w((j (2k+1)) mod 4n),
//     w(m) = cospi_ratio(m, 2n); the product rounded, then the sum;
//   otherwise (n even, n >= 16) the even-odd split, M = n / 2:
//     g_k = f_k + f_(n-1-k),  h_k = (f_k - f_(n-1-k)) * v_k,  k = 0..M-1,
//     v_k = 2.0 * cospi_ratio(2k + 1, 2n) (exact doubling);
//     G = dct(M, g), Z = dct(M, h)  (by the same rule, recursively);
//     X_2m = G_m;  Y_0 = Z_0 * 0.5,  Y_m = Z_m - Y_(m-1) (m = 1..M-1, in
//     that order);  X_(2m+1) = Y_m.
//   (2 cos a cos(2ma) = cos((2m+1)a) + cos((2m-1)a) turns the odd half into
//   a transform of the same kind.)
// Cosines: numeric::cospi_ratio, correctly rounded; for n dividing 4096 they
// are read from a table of its values (the same bits).
// Error: with the values' largest magnitude |F|, every coefficient is within
//   u |F| sum_d 2^d (2 n_d + 6)
// of the exact transform of F (bound of cheb/accuracy.md's analysis: one
// axis of direct sums errs by (n + 3) u times the mean |f| times s_j, the
// split adds at most n u |f| through the Y recursion, and each axis at most
// doubles the magnitude of what it passes on).
#pragma once
#include <cstddef>
#include <cstdint>

#include "cheb/dims.h"

namespace cheb {

constexpr int32_t split_point = 16;

// Doubles of scratch chebfit needs for extents n_1 .. n_D (each >= 1);
// SIZE_MAX when its bytes would not fit a size_t.
std::size_t fit_scratch_size(int dims, const int32_t* n);

// C = the coefficients of F (F and C n_1 x ... x n_D, distinct arrays).
void chebfit(int dims, const int32_t* n, const double* F, double* C, double* scratch);

}  // namespace cheb
