// orthocoef/reference.h - literal reference for the projection
// kernel, used to check it bit for bit.
//
// Written to be obviously right rather than fast: indices are 1-based, every
// basis value is computed afresh at every use with numeric::pow for every one
// of the T terms, and each weight is summed over the node tuples in storage
// order (p_1 fastest) from +0.0, then multiplied by its scale factor.
#pragma once
#include <cstdint>

#include "numeric/pow.h"

namespace orthocoef_reference {

// P_i(x) from the T x T tables, all T terms.
inline double basis_polynomial(int32_t i, double x, int32_t T, const double* C, const double* E) {
    double sum = +0.0;
    for (int32_t t = 1; t <= T; ++t) {
        const int64_t at = (i - 1) + static_cast<int64_t>(T) * (t - 1);
        const double term = C[at] * numeric::pow(x, E[at]);
        sum = sum + term;
    }
    return sum;
}

// Same arguments as orthocoef::project_weights, without scratch.
inline void project_weights(int dims, int arrays, double* const* W, const int32_t* n,
                            const int32_t* m, int32_t T, const double* const* F, const double* C,
                            const double* E, const double* X) {
    auto abscissa = [&](int d, int32_t p) {
        return X[(m[d - 1] - 1) + static_cast<int64_t>(T) * (p - 1)];
    };
    auto scale = [&](int d, int32_t i) {
        const double md = static_cast<double>(m[d - 1]);
        return i == 1 ? 1.0 / md : 2.0 / md;
    };
    int64_t weights = 1, nodes = 1;
    for (int d = 1; d <= dims; ++d) {
        weights *= n[d - 1];
        nodes *= m[d - 1];
    }
    for (int64_t w = 0; w < weights; ++w) {
        int32_t i[6];  // i[d], 1-based, i[1] fastest
        int64_t rest = w;
        for (int d = 1; d <= dims; ++d) {
            i[d] = static_cast<int32_t>(rest % n[d - 1]) + 1;
            rest /= n[d - 1];
        }
        double S[4] = {+0.0, +0.0, +0.0, +0.0};
        for (int64_t node = 0; node < nodes; ++node) {
            int32_t p[6];
            int64_t left = node;
            for (int d = 1; d <= dims; ++d) {
                p[d] = static_cast<int32_t>(left % m[d - 1]) + 1;
                left /= m[d - 1];
            }
            double v[6];
            for (int d = 1; d <= dims; ++d)
                v[d] = basis_polynomial(i[d], abscissa(d, p[d]), T, C, E);
            for (int k = 1; k <= arrays; ++k) {
                double term = F[k - 1][node];
                for (int d = 1; d <= dims; ++d) term = term * v[d];
                S[k - 1] = S[k - 1] + term;
            }
        }
        double c = scale(1, i[1]);
        for (int d = 2; d <= dims; ++d) c = c * scale(d, i[d]);
        for (int k = 1; k <= arrays; ++k) W[k - 1][w] = S[k - 1] * c;
    }
}

}  // namespace orthocoef_reference
