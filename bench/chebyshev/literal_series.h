// bench/chebyshev/literal_series.h - the baseline that series evaluation is
// measured against: the stated algorithm written plainly, with the one change
// that any straightforward implementation makes: the basis vectors of the
// scalar coordinates are formed once per call instead of at every point.
//
// Everything else is literal: each query coordinate's basis is evaluated with
// a pow call for every term (column j outer, row i inner, from +0.0), each
// series is summed on its own from +0.0 with i_1 innermost, and the product of
// a term is formed left to right.
//
// With numeric::pow the results are the kernel's, bit for bit. With the C
// library's pow (LibraryPow) it is the baseline as usually written; its powers,
// and so its last bits, may differ from numeric::pow's.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "numeric/pow.h"
#include "orthoeval/reference.h"

namespace literal_series {

struct NumericPow {
    double operator()(double x, double y) const { return numeric::pow(x, y); }
};
struct LibraryPow {
    double operator()(double x, double y) const { return std::pow(x, y); }
};

// B(1..n) at t from the leading n x n block of tables with r rows.
template <class Pow>
void basis_values(double t, int32_t n, const double* C, const double* E, int32_t r,
                  std::vector<double>& B) {
    const Pow pow;
    B.assign(n, +0.0);
    for (int32_t j = 0; j < n; ++j)
        for (int32_t i = 0; i < n; ++i) {
            const int64_t at = i + static_cast<int64_t>(j) * r;
            const double term = C[at] * pow(t, E[at]);
            B[i] = term + B[i];
        }
}

// Sum over the index space of W (i_1 fastest) from +0.0; B[d] is the basis
// vector of dimension d. Plain nested loops for D = 2 and 3, an odometer over
// the indices otherwise.
inline double series_sum(int dims, const int32_t* n, const std::vector<double>* B,
                         const double* W) {
    double s = +0.0;
    if (dims == 2) {
        for (int32_t i2 = 0; i2 < n[1]; ++i2)
            for (int32_t i1 = 0; i1 < n[0]; ++i1)
                s = s + (W[i1 + static_cast<int64_t>(n[0]) * i2] * B[0][i1]) * B[1][i2];
        return s;
    }
    if (dims == 3) {
        for (int32_t i3 = 0; i3 < n[2]; ++i3)
            for (int32_t i2 = 0; i2 < n[1]; ++i2)
                for (int32_t i1 = 0; i1 < n[0]; ++i1) {
                    const int64_t at =
                        i1 + static_cast<int64_t>(n[0]) * (i2 + static_cast<int64_t>(n[1]) * i3);
                    s = s + ((W[at] * B[0][i1]) * B[1][i2]) * B[2][i3];
                }
        return s;
    }
    int64_t count = 1;
    for (int d = 0; d < dims; ++d) count *= n[d];
    int32_t i[5] = {0, 0, 0, 0, 0};
    for (int64_t flat = 0; flat < count; ++flat) {
        double term = W[flat];
        for (int d = 0; d < dims; ++d) term = term * B[d][i[d]];
        s = s + term;
        for (int d = 0; d < dims && ++i[d] == n[d]; ++d) i[d] = 0;
    }
    return s;
}

// Same arguments as orthoeval::series_eval_grid, without scratch.
template <class Pow>
void series_eval_grid(int dims, int queries, int series, double* const* R, const int32_t* m,
                      const double* s, const double* const* q, const double* intervals, int32_t r,
                      int32_t /*c*/, const int32_t* n, const double* C, const double* E,
                      const double* const* W) {
    using orthoeval_reference::interval_map;
    std::vector<double> B[5];
    auto basis = [&](int d, double x) {
        basis_values<Pow>(interval_map(x, intervals[2 * d], intervals[2 * d + 1]), n[d], C, E, r,
                          B[d]);
    };
    const int scalars = dims - queries;
    for (int d = 0; d < scalars; ++d) basis(d, s[d]);  // once per call
    if (queries == 1) {
        for (int32_t j = 0; j < m[0]; ++j) {
            basis(dims - 1, q[0][j]);
            for (int k = 0; k < series; ++k) R[k][j] = series_sum(dims, n, B, W[k]);
        }
        return;
    }
    for (int32_t b = 0; b < m[1]; ++b)
        for (int32_t a = 0; a < m[0]; ++a) {
            basis(dims - 2, q[0][a]);
            basis(dims - 1, q[1][b]);
            for (int k = 0; k < series; ++k)
                R[k][a + static_cast<int64_t>(b) * m[0]] = series_sum(dims, n, B, W[k]);
        }
}

// Same arguments as orthoeval::series_eval_array, without scratch: every
// coordinate is a point's own, so every basis is formed at every point.
template <class Pow>
void series_eval_array(int dims, int series, double* const* R, int64_t points,
                       const double* const* X, const double* intervals, int32_t r, int32_t /*c*/,
                       const int32_t* n, const double* C, const double* E, const double* const* W) {
    using orthoeval_reference::interval_map;
    std::vector<double> B[5];
    for (int64_t e = 0; e < points; ++e) {
        for (int d = 0; d < dims; ++d)
            basis_values<Pow>(interval_map(X[d][e], intervals[2 * d], intervals[2 * d + 1]), n[d],
                              C, E, r, B[d]);
        for (int k = 0; k < series; ++k) R[k][e] = series_sum(dims, n, B, W[k]);
    }
}

}  // namespace literal_series
