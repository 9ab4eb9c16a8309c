// gridlin/multilinear.h - multilinear interpolation of K gridded functions on a
// D-dimensional rectangular grid (D = 2..5, K = 1..4).
//
// Order of operations (fixes every bit): corners visited with dimension 1
// fastest; corner weight ((w_1 * w_2) * w_3) ...; term = weight * V(corner);
// sum from +0.0 in corner order. No fused multiply-add. A NaN or Inf at any
// corner of the located cell reaches the result even when its weight is 0.
//
// Sizes are trusted: every grid has n_d >= 2 nodes, every node array holds
// n_1 * ... * n_D values, and that product fits a signed 32-bit integer.
#pragma once
#include <cstddef>
#include <cstdint>

#include "gridlin/batch_paths.h"
#include "numeric/kernel_limits.h"

namespace gridlin {

using numeric::max_arrays;
using numeric::max_dims;

// The value of node array V at point x[0..dims-1].
double multilinear_point(int dims, const int32_t* n, const double* const* g, const double* x,
                         const double* V);

// Evaluates arrays node arrays at every query point and writes one result per
// point into each R[k].
//   s: the dims - queries scalar coordinates (coordinates 1 .. dims - queries);
//   queries = 1: q[0] holds m[0] values of the last coordinate, R[k][p];
//   queries = 2: q[0] (m[0] values) and q[1] (m[1] values) span the query grid,
//                R[k][p + m[0] * j], p fastest.
// A query length below 1 evaluates nothing and leaves R untouched.
// The same for one module's configuration, fixed when it is compiled: D
// dimensions, M query vectors, and the first `arrays` of up to K node arrays.
// Only this configuration's code reaches the module.
template <int D, int K, int M>
void multilinear_batch(int arrays, const int32_t* n, const double* const* g, const double* s,
                       const int32_t* m, const double* const* q, const double* const* V,
                       double* const* R) {
    batch_on_path<D, K, M>(numeric::lane_path(),
                           BatchCall{arrays, n, g, s, m, q, V, R, QueryStart()});
}

// The same with node arrays that all share `strides` (gridlin/node_layout.h)
// instead of column-major ones: the same values, the same bits.
template <int D, int K, int M>
void multilinear_batch_strided(int arrays, const int32_t* n, const double* const* g,
                               const double* s, const int32_t* m, const double* const* q,
                               const double* const* V, double* const* R, const size_t* strides) {
    batch_strided_on_lane_path<D, K, M>(
        BatchCall{arrays, n, g, s, m, q, V, R, QueryStart(), strides});
}

// Any configuration, chosen at run time (for tests, tools and benchmarks),
// from `start` on (gridlin/batch_paths.h).
void multilinear_batch(int dims, int queries, int arrays, const int32_t* n, const double* const* g,
                       const double* s, const int32_t* m, const double* const* q,
                       const double* const* V, double* const* R,
                       const QueryStart& start = QueryStart());

// The cells and weights of x[0 .. count-1] on the grid (n, g), located by the
// lane code as the batch kernels do, lanes and remainder alike: the same as
// locate_cell. For tests: cells are not visible in the results when the
// weights are NaN, but a wrong cell reads outside the grid.
void locate_cells(int32_t n, const double* g, int32_t count, const double* x, CellWeights* out);

}  // namespace gridlin
