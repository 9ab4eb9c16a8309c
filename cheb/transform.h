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
//     X_j = sum over k = 0, 1, ..., n-1 from +0.0 of f_k * cospi_ratio(j (2k+1), 2n),
//     the product rounded, then the sum;
//   otherwise (n even, n >= 16) through a complex transform of h = n / 2
//   values (complex products (a.re b.re - a.im b.im, a.re b.im + a.im b.re),
//   sums componentwise; r(k, N) = e^(-2 pi i k / N) = (cospi_ratio(2k, N),
//   -cospi_ratio(N - 4k, 2N))):
//     v_k = f_2k, v_(n-1-k) = f_(2k+1) (k < h);  w_k = (v_2k, v_(2k+1));
//     W = fft(w): for N even, E = fft(w_0, w_2, ...), O = fft(w_1, w_3, ...),
//       W_k = E_k + r(k, N) O_k, W_(k+N/2) = E_k - r(k, N) O_k (k < N/2);
//       for N odd, W_j = sum over k = 0..N-1 from (+0, +0) of w_k r(jk mod N, N);
//     for j = 0..n-1: a = W_(j mod h), b = W_((h - j mod h) mod h),
//       e = ((a.re + b.re) * 0.5, (a.im - b.im) * 0.5),
//       o = ((a.im + b.im) * 0.5, (a.re - b.re) * -0.5)
//       (E_j and O_j = (W_j - conj W_(h-j)) / 2i; no value is negated, so a
//       NaN keeps its sign whatever the order of a sum's operands),
//       V = e + r(j, n) o,
//       X_j = cospi_ratio(j, 2n) * V.re + cospi_ratio(n - j, 2n) * V.im.
// Cosines: numeric::cospi_ratio, correctly rounded, so every one is the same
// double however its angle is written; for n dividing 4096 they are read
// from a table of its values.
// Error: every coefficient is within E_d u max|F| of the exact transform of F,
// u = 2^-53, E the sum over the axes of 2^d e(n_d), e(n) = 2n + 6 for direct
// sums (the sum of n rounded products, each cosine within u/2, then the
// scale) and e(n) = 15 log2(n) + 6L + 20 for the complex transform, L the
// odd size its halving ends in (each radix-2 level adds at most 5u relative
// in the 2-norm, the odd sums of L terms 2Lu, and with the scale 2/n the
// 2-norm bounds each coefficient); each axis at most doubles the largest
// magnitude it passes on (|c_j| <= 2 max|f|). The committed mpmath cases
// check this bound, and show errors near u max|F| in practice.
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
