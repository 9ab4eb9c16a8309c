// numeric/distinct_powers.h - one pow per distinct exponent of a table.
//
// numeric::pow is pure, so pow(x, e) for each distinct exponent e (distinct by
// bit pattern: -0.0 and +0.0 stay apart, as do NaNs of different bits), looked
// up by every term that has that exponent, gives the same values as one pow
// per term. Nothing else is shared: how the terms are summed is up to the
// caller.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "numeric/fp_bits.h"
#include "numeric/pow.h"

namespace numeric {

// Indexes the leading rows x cols block of E (column-major, leading dimension
// ld): unique receives its distinct exponents sorted by bit pattern and
// slot[i + j * rows] the position in unique of E[i + j * ld], as a double.
// Both hold rows * cols doubles. Returns the number of distinct exponents.
inline std::size_t index_exponents(const double* E, std::size_t ld, int32_t rows, int32_t cols,
                                   double* unique, double* slot) {
    using detail::bits_of;
    const auto bits_less = [](double a, double b) { return bits_of(a) < bits_of(b); };
    const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    for (int32_t j = 0; j < cols; ++j)
        for (int32_t i = 0; i < rows; ++i)
            unique[i + static_cast<std::size_t>(j) * rows] =
                E[i + static_cast<std::size_t>(j) * ld];
    std::sort(unique, unique + count, bits_less);
    double* const unique_end = std::unique(
        unique, unique + count, [](double a, double b) { return bits_of(a) == bits_of(b); });
    for (int32_t j = 0; j < cols; ++j)
        for (int32_t i = 0; i < rows; ++i) {
            const double e = E[i + static_cast<std::size_t>(j) * ld];
            slot[i + static_cast<std::size_t>(j) * rows] =
                static_cast<double>(std::lower_bound(unique, unique_end, e, bits_less) - unique);
        }
    return static_cast<std::size_t>(unique_end - unique);
}

// powers[u] = pow(x, unique[u]) for the `distinct` exponents indexed above.
inline void distinct_powers(double x, const double* unique, std::size_t distinct, double* powers) {
    for (std::size_t u = 0; u < distinct; ++u) powers[u] = numeric::pow(x, unique[u]);
}

}  // namespace numeric
