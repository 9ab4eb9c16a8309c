// orthoeval/reference.h - literal reference for the series
// evaluation kernel, used to check it bit for bit.
//
// Written to be obviously right rather than fast: indices are 1-based as the
// host counts them, every point is evaluated from scratch (scalar coordinates
// included), every term calls numeric::pow, and each series is summed on its
// own in the stated order (i_D outermost, i_1 innermost, from +0.0).
#pragma once
#include <cstdint>
#include <vector>

#include "numeric/pow.h"

namespace orthoeval_reference {

inline double interval_map(double x, double lo, double hi) {
    const double shifted = x - lo;
    const double doubled = shifted * 2.0;
    const double width = hi - lo;
    const double scaled = doubled / width;
    return scaled - 1.0;
}

// B(1..n) of a table with r rows; B[i - 1] holds B(i).
inline std::vector<double> basis_values(double t, int32_t n, const double* C, const double* E,
                                        int32_t r) {
    auto element = [r](const double* table, int32_t i, int32_t j) {
        return table[(i - 1) + static_cast<int64_t>(j - 1) * r];
    };
    std::vector<double> B(n, +0.0);
    for (int32_t j = 1; j <= n; ++j) {
        for (int32_t i = 1; i <= n; ++i) {
            const double term = element(C, i, j) * numeric::pow(t, element(E, i, j));
            B[i - 1] = term + B[i - 1];
        }
    }
    return B;
}

// Value of series W at one point x[0 .. dims-1].
inline double series_at(int dims, const double* x, const double* intervals, int32_t r,
                        const int32_t* n, const double* C, const double* E, const double* W) {
    std::vector<std::vector<double>> B(dims);
    for (int d = 1; d <= dims; ++d) {
        const double t = interval_map(x[d - 1], intervals[2 * (d - 1)], intervals[2 * (d - 1) + 1]);
        B[d - 1] = basis_values(t, n[d - 1], C, E, r);
    }
    int64_t count = 1;
    for (int d = 1; d <= dims; ++d) count *= n[d - 1];
    double s = +0.0;
    // Flat position of (i_1, .., i_D) is the visiting order: i_1 fastest, i_D slowest.
    for (int64_t flat = 0; flat < count; ++flat) {
        int64_t rest = flat;
        double term = W[flat];
        for (int d = 1; d <= dims; ++d) {
            const int64_t i = rest % n[d - 1] + 1;
            rest /= n[d - 1];
            term = term * B[d - 1][i - 1];
        }
        s = s + term;
    }
    return s;
}

// Same arguments as orthoeval::series_eval_grid, without scratch.
inline void series_eval_grid(int dims, int queries, int series, double* const* R, const int32_t* m,
                             const double* s, const double* const* q, const double* intervals,
                             int32_t r, int32_t /*c*/, const int32_t* n, const double* C,
                             const double* E, const double* const* W) {
    const int scalars = dims - queries;
    double x[5];
    for (int d = 1; d <= scalars; ++d) x[d - 1] = s[d - 1];
    if (queries == 1) {
        for (int32_t j = 1; j <= m[0]; ++j) {
            x[dims - 1] = q[0][j - 1];
            for (int k = 1; k <= series; ++k)
                R[k - 1][j - 1] = series_at(dims, x, intervals, r, n, C, E, W[k - 1]);
        }
        return;
    }
    for (int32_t b = 1; b <= m[1]; ++b) {
        for (int32_t a = 1; a <= m[0]; ++a) {
            x[dims - 2] = q[0][a - 1];
            x[dims - 1] = q[1][b - 1];
            for (int k = 1; k <= series; ++k)
                R[k - 1][(a - 1) + static_cast<int64_t>(b - 1) * m[0]] =
                    series_at(dims, x, intervals, r, n, C, E, W[k - 1]);
        }
    }
}

// Same arguments as orthoeval::series_eval_array, without scratch.
inline void series_eval_array(int dims, int series, double* const* R, int64_t points,
                              const double* const* X, const double* intervals, int32_t r,
                              int32_t /*c*/, const int32_t* n, const double* C, const double* E,
                              const double* const* W) {
    double x[5];
    for (int64_t e = 1; e <= points; ++e) {
        for (int d = 1; d <= dims; ++d) x[d - 1] = X[d - 1][e - 1];
        for (int k = 1; k <= series; ++k)
            R[k - 1][e - 1] = series_at(dims, x, intervals, r, n, C, E, W[k - 1]);
    }
}

}  // namespace orthoeval_reference
