// gridlinr/reference.h - the literal reference of interpolation on grids of
// any spacing: the cell by a scan of every node, then gridlin's corner sum
// (gridlin/reference.h) in the stated order.
//
// Obviously right rather than fast: 1-based as the host counts, the cell of x
// is the last node j in 1..n-1 at or below x (at or above on a decreasing
// grid), 1 when there is none (below the grid, NaN); the weights are
// t = (x - g(i)) / (g(i+1) - g(i)), w0 = 1 - t, w1 = t.
#pragma once
#include <cstdint>

#include "gridlin/reference.h"

namespace gridlinr_reference {

using Location = gridlin_reference::Location;

inline Location locate_cell(int32_t n, const double* g, double x) {
    auto node = [g](int64_t i) { return g[i - 1]; };
    const bool increasing = node(2) > node(1);
    int32_t i = 1;
    for (int32_t j = 2; j <= n - 1; ++j)
        if (increasing ? node(j) <= x : node(j) >= x) i = j;
    const double t = (x - node(i)) / (node(i + 1) - node(i));
    return Location{i, 1.0 - t, t};
}

inline double multilinear_point(int D, const int32_t* n, const double* const* g, const double* x,
                                const double* V) {
    Location at[5];
    for (int d = 0; d < D; ++d) at[d] = locate_cell(n[d], g[d], x[d]);
    return gridlin_reference::corner_sum(D, n, at, V);
}

// Same arguments and result layout as gridlin::multilinear_batch.
inline void multilinear_batch(int D, int M, int K, const int32_t* n, const double* const* g,
                              const double* s, const int32_t* m, const double* const* q,
                              const double* const* V, double* const* R) {
    gridlin_reference::batch_of(multilinear_point, D, M, K, n, g, s, m, q, V, R);
}

}  // namespace gridlinr_reference
