// cheb/clenshaw.h - Chebyshev series sum C(j_1, ..., j_D) T_j1(t_1) ...
// T_jD(t_D) at scattered points (chebval) and on tensor grids (chebgrid),
// D = 1..5, C n_1 x ... x n_D (column-major, every n_d >= 1).
//
// Order of operations (every operation rounded to double, no fused
// multiply-add, nothing reassociated):
// - interval map of axis d: t = ((x - a_d) * 2.0) / (b_d - a_d) - 1.0, in
//   that order; no clamping (outside [a, b] the series is extrapolated);
// - Clenshaw's recurrence along one axis, coefficients c_0 .. c_(n-1) at t:
//     b = b' = +0.0; t2 = 2.0 * t (exact);
//     for j = n-1 down to 1:  b, b' = (c_j + t2 * b) - b', b
//     value = (c_0 + t * b) - b'
//   (for n = 1: (c_0 + t * 0.0) - 0.0);
// - axis 1 innermost: for every (j_2, ..., j_D) the recurrence along axis 1
//   of C(:, j_2, ..., j_D) at t_1 gives one value; those values, an
//   n_2 x ... x n_D array, are summed along axis 2 at t_2 the same way, and
//   so on up to axis D.
// chebgrid does exactly that for every point of the grid, computing each
// intermediate value once for all the points that share it (axis by axis:
// the cost is separable); chebval for every point on its own. So both give
// the same bits at the same point.
// Error: for points in their intervals, within
//   8 u sum_j |C(j)| sum_d (j_d + 1)^2,  u = 2^-53, j_d counted from 0,
// of the exact series at the exact mapped point (Clenshaw's rounding errors
// act as perturbations of the coefficients, which |T_j| <= 1 does not grow;
// the map's error moves t by 3u, which |T_j'| <= j^2 turns into j^2 3u).
// Vectorised across independent points only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "cheb/dims.h"

namespace cheb {

// R(p) for p = 0..N-1: the series at (X[0][p], ..., X[D-1][p]); a and b the
// interval ends of the D axes.
void chebval(int dims, const int32_t* n, const double* C, const double* a, const double* b,
             int64_t N, const double* const* X, double* R);

// Doubles of scratch chebgrid needs (SIZE_MAX when its bytes would not fit).
std::size_t grid_scratch_size(int dims, const int32_t* n, const int32_t* m);

// R, m_1 x ... x m_D: the series at (X[0][a_1], ..., X[D-1][a_D]).
void chebgrid(int dims, const int32_t* n, const double* C, const double* a, const double* b,
              const int32_t* m, const double* const* X, double* R, double* scratch);

}  // namespace cheb
