// bench/chebyshev/literal_projection.h - the baseline that the projection is
// measured against: the stated algorithm for D = 3 written as plain nested
// loops, the way one would write it by hand.
//
// The basis values P_i(a_d(p)) are tabulated once per call with the literal
// polynomial of tests/reference (each value depends only on i, d and p, so the
// table holds exactly the values the algorithm uses). Then, for each weight
// (i_3 outermost, i_1 innermost), the node tuples are visited p_1 fastest and
// each term ((F(p) * v_1) * v_2) * v_3 is added to a sum from +0.0; the sum is
// multiplied by ((s_1 * s_2) * s_3). Bit for bit the reference's results.
#pragma once
#include <cstdint>
#include <vector>

#include "orthocoef/reference.h"

namespace literal_projection {

// The sums of one weight tuple, K node arrays at once (K fixed, so that the
// sums live in registers as a hand-written loop keeps them).
template <int K>
void weight_sums(int32_t i1, int32_t i2, int32_t i3, const std::vector<double>* v, const int32_t* n,
                 const int32_t* m, const double* const* F, double* S) {
    double sum[K];
    for (int k = 0; k < K; ++k) sum[k] = +0.0;
    const int64_t m1 = m[0], m2 = m[1];
    for (int32_t p3 = 0; p3 < m[2]; ++p3) {
        const double v3 = v[2][i3 + static_cast<int64_t>(n[2]) * p3];
        for (int32_t p2 = 0; p2 < m[1]; ++p2) {
            const double v2 = v[1][i2 + static_cast<int64_t>(n[1]) * p2];
            for (int32_t p1 = 0; p1 < m[0]; ++p1) {
                const double v1 = v[0][i1 + static_cast<int64_t>(n[0]) * p1];
                const int64_t node = p1 + m1 * (p2 + m2 * p3);
                for (int k = 0; k < K; ++k) sum[k] = sum[k] + ((F[k][node] * v1) * v2) * v3;
            }
        }
    }
    for (int k = 0; k < K; ++k) S[k] = sum[k];
}

// Same arguments as orthocoef::project_weights with dims = 3, without scratch.
inline void project_weights_3d(int arrays, double* const* W, const int32_t* n, const int32_t* m,
                               int32_t T, const double* const* F, const double* C, const double* E,
                               const double* X) {
    // v[d][(i - 1) + n_d * (p - 1)] = P_i(X(m_d, p))
    std::vector<double> v[3], scale[3];
    for (int d = 0; d < 3; ++d) {
        v[d].resize(static_cast<std::size_t>(n[d]) * m[d]);
        for (int32_t p = 1; p <= m[d]; ++p) {
            const double a = X[(m[d] - 1) + static_cast<int64_t>(T) * (p - 1)];
            for (int32_t i = 1; i <= n[d]; ++i)
                v[d][(i - 1) + static_cast<std::size_t>(n[d]) * (p - 1)] =
                    orthocoef_reference::basis_polynomial(i, a, T, C, E);
        }
        const double md = static_cast<double>(m[d]);
        scale[d].assign(n[d], 2.0 / md);
        if (n[d] > 0) scale[d][0] = 1.0 / md;
    }
    for (int32_t i3 = 0; i3 < n[2]; ++i3)
        for (int32_t i2 = 0; i2 < n[1]; ++i2)
            for (int32_t i1 = 0; i1 < n[0]; ++i1) {
                double S[4];
                switch (arrays) {
                    case 1: weight_sums<1>(i1, i2, i3, v, n, m, F, S); break;
                    case 2: weight_sums<2>(i1, i2, i3, v, n, m, F, S); break;
                    case 3: weight_sums<3>(i1, i2, i3, v, n, m, F, S); break;
                    default: weight_sums<4>(i1, i2, i3, v, n, m, F, S); break;
                }
                const double c = (scale[0][i1] * scale[1][i2]) * scale[2][i3];
                const int64_t w =
                    i1 + static_cast<int64_t>(n[0]) * (i2 + static_cast<int64_t>(n[1]) * i3);
                for (int k = 0; k < arrays; ++k) W[k][w] = S[k] * c;
            }
}

}  // namespace literal_projection
