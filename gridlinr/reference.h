// gridlinr/reference.h - literal reference for interpolation
// on grids of any spacing: the cell by a scan of every node, then the weights
// and the corner sum in the stated order.
//
// Obviously right rather than fast: 1-based as the host counts, the cell of x
// is the last node j in 1..n-1 at or below x (at or above on a decreasing
// grid), 1 when there is none (below the grid, NaN); the weights are
// t = (x - g(i)) / (g(i+1) - g(i)), w0 = 1 - t, w1 = t; corner c's weight is
// ((w_1 * w_2) * w_3) ... with c_1 fastest, summed from +0.0 in corner order.
#pragma once
#include <cstdint>

namespace gridlinr_reference {

struct Location {
    int32_t cell;  // 1-based: nodes cell and cell + 1
    double w0, w1;
};

inline Location locate_cell(int32_t n, const double* g, double x) {
    auto node = [g](int64_t i) { return g[i - 1]; };
    const bool increasing = node(2) > node(1);
    int32_t i = 1;
    for (int32_t j = 2; j <= n - 1; ++j)
        if (increasing ? node(j) <= x : node(j) >= x) i = j;
    const double t = (x - node(i)) / (node(i + 1) - node(i));
    return Location{i, 1.0 - t, t};
}

inline double multilinear_point(int D, const int32_t* n, const double* const* g,
                                const double* x, const double* V) {
    Location at[5];
    for (int d = 0; d < D; ++d) at[d] = locate_cell(n[d], g[d], x[d]);
    double acc = +0.0;
    for (int corner = 0; corner < (1 << D); ++corner) {
        double weight = 0;
        int64_t position = 0, stride = 1;
        for (int d = 0; d < D; ++d) {
            const int upper = (corner >> d) & 1;
            const double w = upper ? at[d].w1 : at[d].w0;
            weight = d == 0 ? w : weight * w;
            position += (at[d].cell - 1 + upper) * stride;
            stride *= n[d];
        }
        acc = acc + weight * V[position];
    }
    return acc;
}

// Same arguments and result layout as gridlin::multilinear_batch.
inline void multilinear_batch(int D, int M, int K, const int32_t* n, const double* const* g,
                              const double* s, const int32_t* m, const double* const* q,
                              const double* const* V, double* const* R) {
    double x[5];
    for (int d = 0; d < D - M; ++d) x[d] = s[d];
    const int32_t m2 = M == 2 ? m[1] : 1;
    for (int32_t b = 0; b < m2; ++b)
        for (int32_t p = 0; p < m[0]; ++p) {
            if (M == 2) {
                x[D - 2] = q[0][p];
                x[D - 1] = q[1][b];
            } else {
                x[D - 1] = q[0][p];
            }
            for (int k = 0; k < K; ++k)
                R[k][p + static_cast<int64_t>(m[0]) * b] = multilinear_point(D, n, g, x, V[k]);
        }
}

}  // namespace gridlinr_reference
