// tests/reference/chebyshev_tables.h - power-form Chebyshev tables for tests
// and demos: coefficient table C, exponent table E and abscissa table X, each
// T x T and column-major (element (i, j) at (i - 1) + (j - 1) * T).
//
// C(i, j) is the coefficient of t^(j - 1) in Ch_(i-1), built from
// Ch_(k+1) = 2 t Ch_k - Ch_(k-1) in exact integer arithmetic (exact in doubles
// while the coefficients stay below 2^53, that is for T up to about 50).
// E(i, j) = j - 1. Row m of X holds the m zeros of Ch_m, cos(pi (p - 0.5) / m)
// for p = 1..m, and 0 in the unread columns.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

namespace chebyshev_tables {

inline std::vector<double> coefficient_table(int32_t T) {
    std::vector<double> C(static_cast<std::size_t>(T) * T, 0.0);
    auto at = [T](int32_t i, int32_t j) { return (i - 1) + static_cast<std::size_t>(j - 1) * T; };
    if (T >= 1) C[at(1, 1)] = 1.0;      // Ch_0 = 1
    if (T >= 2) C[at(2, 2)] = 1.0;      // Ch_1 = t
    for (int32_t i = 3; i <= T; ++i) {  // row i is Ch_(i-1)
        for (int32_t j = 1; j <= T; ++j) {
            const double from_shift = j >= 2 ? 2.0 * C[at(i - 1, j - 1)] : 0.0;
            C[at(i, j)] = from_shift - C[at(i - 2, j)];
        }
    }
    return C;
}

inline std::vector<double> exponent_table(int32_t T) {
    std::vector<double> E(static_cast<std::size_t>(T) * T);
    for (int32_t j = 1; j <= T; ++j)
        for (int32_t i = 1; i <= T; ++i)
            E[(i - 1) + static_cast<std::size_t>(j - 1) * T] = static_cast<double>(j - 1);
    return E;
}

inline std::vector<double> abscissa_table(int32_t T) {
    const double pi = 3.14159265358979323846;
    std::vector<double> X(static_cast<std::size_t>(T) * T, 0.0);
    for (int32_t m = 1; m <= T; ++m)
        for (int32_t p = 1; p <= m; ++p)
            X[(m - 1) + static_cast<std::size_t>(p - 1) * T] = std::cos(pi * (p - 0.5) / m);
    return X;
}

}  // namespace chebyshev_tables
