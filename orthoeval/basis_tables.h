// orthoeval/basis_tables.h - the basis values of one dimension of a series:
// its coefficient and exponent blocks prepared once per call, then B(i) at
// one coordinate or, in the lanes, for a block of points.
//
// Order of operations (fixes every bit, given numeric::pow):
//   t    = ((x - lo) * 2.0) / (hi - lo) - 1.0, no clamping;
//   B(i) = C(i,1)*pow(t,E(i,1)) + ... + C(i,n)*pow(t,E(i,n)), from +0.0, j ascending,
//          each step term + sum.
// What is shared without changing a rounding: one pow per distinct exponent
// (by bit pattern) at a coordinate (the exponents are indexed once per call,
// in orthoeval/series.cpp); with small non-negative integer exponents
// the powers of a block in one pass (numeric/lane_integer_powers.h), and then
// terms whose coefficient is zero left out where every power is finite (see
// lane_kept_basis_body). Each lane is its own point, whatever the width.
//
// Here the scalar part, shared by the set-up and every path; the lanes'
// part is orthoeval/basis_lanes.h.
#pragma once
#include <cstddef>
#include <cstdint>

#include "numeric/distinct_powers.h"
#include "numeric/lane_block.h"
#include "numeric/pow.h"
#include "orthoeval/series_points.h"

namespace orthoeval {

using numeric::lanes;

// t of a coordinate (interval_map, inlined in the loops).
inline double map_to_interval(double x, double lo, double hi) {
    return ((x - lo) * 2.0) / (hi - lo) - 1.0;
}

// Rows of a block's power table: a dimension whose powers take more rows
// is evaluated one point at a time.
constexpr int max_power_rows = numeric::lane_power_rows;

// Rows of this dimension's power table.
inline int32_t power_rows(const DimTables& dim) {
    return dim.power_count > 0 ? dim.power_count : dim.distinct;
}

// The power table at one coordinate: powers[row] (room for power_rows(dim),
// at least max_power_rows).
inline void point_powers(const DimTables& dim, double t, double* powers) {
    if (dim.power_count > 0)
        numeric::integer_powers(t, dim.power_count, powers);
    else
        numeric::distinct_powers(t, dim.U, static_cast<std::size_t>(dim.distinct), powers);
}

// B(i) for one coordinate, written to out[i * stride]. `powers` holds room for
// the power table (see point_powers).
inline void basis_from_tables(const DimTables& dim, double t, double* powers, double* out,
                              int stride) {
    point_powers(dim, t, powers);
    const int32_t n = dim.n;
    for (int32_t i = 0; i < n; ++i) out[i * stride] = 0.0;
    for (int32_t j = 0; j < n; ++j) {
        const double* c_col = dim.C + static_cast<std::size_t>(j) * n;
        const double* slot_col = dim.exponent_slot + static_cast<std::size_t>(j) * n;
        for (int32_t i = 0; i < n; ++i) {
            const double term = c_col[i] * powers[static_cast<int32_t>(slot_col[i])];
            out[i * stride] = term + out[i * stride];
        }
    }
}

}  // namespace orthoeval
