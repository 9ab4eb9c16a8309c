// orthoeval/series.h - evaluation of K tensor-product series in power-form
// bases (D = 2..5, K = 1..4).
//
// interval_map:  t = ((x - lo) * 2.0) / (hi - lo) - 1.0, no clamping.
// basis values:  B(i) = sum over j = 1..n, from +0.0, of C(i,j) * pow(t, E(i,j)),
//                leading n x n block of tables with r rows (column-major).
// series value:  s_k = sum, i_D outermost .. i_1 innermost, from +0.0, of
//                ((W_k(i) * B_1(i_1)) * B_2(i_2)) ... * B_D(i_D).
// pow is numeric::pow. No fused multiply-add, no reordered sum.
//
// Sizes are trusted: n_d <= r and n_d <= c, tables hold r * c values, weight
// arrays n_1 * ... * n_D values, coordinate inputs their point counts.
#pragma once
#include <cstddef>
#include <cstdint>

#include "numeric/kernel_limits.h"

namespace orthoeval {

using numeric::max_dims;
constexpr int max_series = numeric::max_arrays;

double interval_map(double x, double lo, double hi);

// Doubles of scratch that series_eval_grid / series_eval_array need for the
// coefficient counts n[0..dims-1] and up to `series` series (the caller
// provides it; kernels allocate nothing). SIZE_MAX when the size in bytes
// would not fit a size_t: the caller must refuse the call then.
std::size_t series_scratch_size(int dims, const int32_t* n, int series = max_series);

// The kernels take D (2..5) and the number of query vectors M (1..2) as
// template parameters, fixed when a module is compiled (defined in
// orthoeval/series_points.h); the entries with them as arguments (tests and
// tools, orthoeval/series_any.cpp) evaluate nothing for other counts.

// Grid form. s: the dims - queries scalar coordinates; q[0..queries-1] the query
// vectors with lengths m[..]. queries = 1: R[k][j]; queries = 2: R[k][a + m[0] * b].
// intervals: lo_1, hi_1, lo_2, hi_2, ...
// first, when given: the first value of each query vector evaluated (a whole
// call starts at 0). Tests start near the end of a vector of 2^31 - 1 values,
// to run the loops' last steps without everything before them; evaluation
// starts at the block that holds that value, as a whole call reaches it.
template <int D, int M>
void series_eval_grid(int series, double* const* R, const int32_t* m, const double* s,
                      const double* const* q, const double* intervals, int32_t r, int32_t c,
                      const int32_t* n, const double* C, const double* E, const double* const* W,
                      double* scratch, const int32_t* first = nullptr);
void series_eval_grid(int dims, int queries, int series, double* const* R, const int32_t* m,
                      const double* s, const double* const* q, const double* intervals, int32_t r,
                      int32_t c, const int32_t* n, const double* C, const double* E,
                      const double* const* W, double* scratch, const int32_t* first = nullptr);

// Array form: point e (0 <= e < points) is (X[0][e], ..., X[dims-1][e]); R[k][e].
template <int D>
void series_eval_array(int series, double* const* R, int64_t points, const double* const* X,
                       const double* intervals, int32_t r, int32_t c, const int32_t* n,
                       const double* C, const double* E, const double* const* W, double* scratch);
void series_eval_array(int dims, int series, double* const* R, int64_t points,
                       const double* const* X, const double* intervals, int32_t r, int32_t c,
                       const int32_t* n, const double* C, const double* E, const double* const* W,
                       double* scratch);

}  // namespace orthoeval
