// gridlin/reference.h - the literal reference of multilinear interpolation:
// cell location, then the corner sum, in the stated order. The tests, the
// golden maker and the benchmarks all use it; grids of any spacing locate
// their cells by search (gridlinr/reference.h) and share the corner sum.
//
// Literal: every point and every node array is a fresh evaluation, one
// routine serves every D, and nothing is hoisted out of the point loops.
// Each coordinate is located by the stated steps: u = floor((x - g(1)) / h)
// with h = g(2) - g(1), the cell c = u + 1 limited to 1 (first, and for NaN)
// and n - 1, then t = (x - g(c)) / (g(c+1) - g(c)), w0 = 1 - t, w1 = t. The
// corners are visited with dimension 1 fastest; corner c's weight is formed
// left to right, ((w_1 * w_2) * w_3) ..., and each term weight * V(corner) is
// added to a sum from +0.0. Cells are 1-based as the host counts them.
#pragma once
#include <cmath>
#include <cstdint>

namespace gridlin_reference {

struct Location {
    int32_t cell;  // 1-based: the cell spans nodes cell and cell + 1
    double w0;     // weight of node cell
    double w1;     // weight of node cell + 1
};

// g points at g(1); g(i) is g[i - 1].
inline Location locate_cell(int32_t n, const double* g, double x) {
    auto node = [g](int64_t i) { return g[i - 1]; };
    const double h = node(2) - node(1);
    const double u = std::floor((x - node(1)) / h);
    double c = u + 1.0;
    if (c < 1.0 || std::isnan(u)) c = 1.0;  // lower limit first
    if (c > static_cast<double>(n - 1)) c = static_cast<double>(n - 1);
    const int32_t i = static_cast<int32_t>(c);  // converted only once limited
    const double t = (x - node(i)) / (node(i + 1) - node(i));
    return Location{i, 1.0 - t, t};
}

// The corner sum over the located cells of a point: dimension d (0-based)
// has n[d] nodes and its cell at[d].
inline double corner_sum(int D, const int32_t* n, const Location* at, const double* V) {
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

// Value of the node array V at the point x[0 .. D-1]; dimension d (0-based)
// of the grid is n[d] nodes long with grid vector g[d].
inline double multilinear_point(int D, const int32_t* n, const double* const* g, const double* x,
                                const double* V) {
    Location at[5];
    for (int d = 0; d < D; ++d) at[d] = locate_cell(n[d], g[d], x[d]);
    return corner_sum(D, n, at, V);
}

// The batch of a grid form, by `point` (a multilinear_point): s holds the
// D - M scalar coordinates, q[0] (m[0] values) and, for M = 2, q[1] (m[1]
// values) the query vectors, V[0 .. K-1] the node arrays and R[0 .. K-1] the
// results, m[0] x m[1] column-major.
template <class Point>
void batch_of(Point point, int D, int M, int K, const int32_t* n, const double* const* g,
              const double* s, const int32_t* m, const double* const* q, const double* const* V,
              double* const* R) {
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
                R[k][p + static_cast<int64_t>(m[0]) * b] = point(D, n, g, x, V[k]);
        }
}

// Same arguments and result layout as gridlin::multilinear_batch.
inline void multilinear_batch(int D, int M, int K, const int32_t* n, const double* const* g,
                              const double* s, const int32_t* m, const double* const* q,
                              const double* const* V, double* const* R) {
    batch_of(multilinear_point, D, M, K, n, g, s, m, q, V, R);
}

}  // namespace gridlin_reference
