// gridlinr/searched_batch.h - multilinear interpolation on grids of any
// spacing (D = 2..5, K = 1..4, M = 1 or 2 query vectors).
//
// Order of operations (fixes every bit; no fused multiply-add), as in gridlin:
//   each coordinate is located by search (gridlinr/searched_axis.h);
//   corners are visited with dimension 1 fastest, dimension D slowest;
//   corner weight = ((w_1[c_1] * w_2[c_2]) * w_3[c_3]) ... left to right;
//   term = weight * V(corner); acc starts at +0.0 and acc = acc + term.
// Special cases: every corner contributes, so a NaN or Inf node value at any
// corner of the located cell reaches the result even when its weight is 0;
// an all -0.0 sum comes back +0.0.
//
// Same arguments and result layout as gridlin::multilinear_batch. The scalar
// coordinates are located once per call, their weight products (the first
// factors of every corner weight, rounded identically) formed once; each
// query point is located once for all node arrays. Points are summed side
// by side in the lanes of numeric::lane_path(), with the same bits.
//
// Sizes are trusted: n_d >= 2, strictly monotone grids, node arrays of
// n_1 * ... * n_D values.
#pragma once
#include <cstdint>

namespace gridlinr {

// One module's configuration, fixed when it is compiled: D dimensions, M
// query vectors, the first `arrays` of up to K node arrays. Instantiated for
// the gridlinr configurations of config/modules.table.
template <int D, int K, int M>
void searched_batch(int arrays, const int32_t* n, const double* const* g, const double* s,
                    const int32_t* m, const double* const* q, const double* const* V,
                    double* const* R);

// Any configuration of the table chosen at run time (tests and tools), node
// arrays as many at a time as the table's configuration of these dims and
// queries with the most holds; one the table lacks evaluates nothing.
void searched_batch(int dims, int queries, int arrays, const int32_t* n, const double* const* g,
                    const double* s, const int32_t* m, const double* const* q,
                    const double* const* V, double* const* R);

}  // namespace gridlinr
