// gridlin/reference.h - literal reference for cell location and
// multilinear interpolation, used to check the kernels bit for bit.
//
// Written to be obviously right rather than fast: positions and cells are
// 1-based as the host counts them, every step is spelled out in the stated
// order, one routine serves every D, and nothing is hoisted out of the point
// loops (each node array at each point is a fresh evaluation).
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
    if (c < 1.0 || std::isnan(u)) c = 1.0;       // lower limit first
    if (c > static_cast<double>(n - 1)) c = static_cast<double>(n - 1);
    const int32_t i = static_cast<int32_t>(c);   // converted only once limited
    const double t = (x - node(i)) / (node(i + 1) - node(i));
    Location result;
    result.cell = i;
    result.w0 = 1.0 - t;
    result.w1 = t;
    return result;
}

// Value of the node array V at the point x[0 .. D-1]; dimension d of the
// grid is n[d - 1] nodes long with grid vector g[d - 1].
inline double multilinear_point(int D, const int32_t* n, const double* const* g,
                                const double* x, const double* V) {
    Location loc[5];
    for (int d = 1; d <= D; ++d) loc[d - 1] = locate_cell(n[d - 1], g[d - 1], x[d - 1]);
    auto weight_of = [&loc](int d, int c) { return c == 0 ? loc[d - 1].w0 : loc[d - 1].w1; };

    double acc = +0.0;
    for (int corner = 0; corner < (1 << D); ++corner) {
        int c[6] = {0, 0, 0, 0, 0, 0};  // c[d] for d = 1..D, c[1] fastest
        for (int d = 1; d <= D; ++d) c[d] = (corner >> (d - 1)) & 1;

        double weight = weight_of(1, c[1]) * weight_of(2, c[2]);
        for (int d = 3; d <= D; ++d) weight = weight * weight_of(d, c[d]);

        // (j_1 - 1) + n_1 * ((j_2 - 1) + n_2 * (... + n_{D-1} * (j_D - 1)))
        int64_t position = 0;
        for (int d = D; d >= 1; --d) {
            const int64_t j = loc[d - 1].cell + c[d];
            position = (j - 1) + static_cast<int64_t>(n[d - 1]) * position;
        }
        const double term = weight * V[position];
        acc = acc + term;
    }
    return acc;
}

// Same arguments as gridlin::multilinear_batch: s holds the D - M scalar
// coordinates, q[0] (m[0] values) and, for M = 2, q[1] (m[1] values) the
// query vectors, V[0 .. K-1] the node arrays and R[0 .. K-1] the results.
inline void multilinear_batch(int D, int M, int K, const int32_t* n,
                              const double* const* g, const double* s,
                              const int32_t* m, const double* const* q,
                              const double* const* V, double* const* R) {
    double x[5];
    for (int d = 1; d <= D - M; ++d) x[d - 1] = s[d - 1];
    if (M == 1) {
        for (int32_t p = 1; p <= m[0]; ++p) {
            x[D - 1] = q[0][p - 1];
            for (int k = 1; k <= K; ++k)
                R[k - 1][p - 1] = multilinear_point(D, n, g, x, V[k - 1]);
        }
    } else {
        for (int32_t qb = 1; qb <= m[1]; ++qb) {
            for (int32_t p = 1; p <= m[0]; ++p) {
                x[D - 2] = q[0][p - 1];
                x[D - 1] = q[1][qb - 1];
                const int64_t position = (p - 1) + static_cast<int64_t>(m[0]) * (qb - 1);
                for (int k = 1; k <= K; ++k)
                    R[k - 1][position] = multilinear_point(D, n, g, x, V[k - 1]);
            }
        }
    }
}

}  // namespace gridlin_reference
