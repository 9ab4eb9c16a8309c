// orthoeval/basis_lanes.h - the basis values of one dimension for a block of
// points, in the lanes: the order of orthoeval/basis_tables.h, each lane its
// own point, whatever the width. Lane code (numeric/lane_paths.h): in
// orthoeval::<path>.
#pragma once
#include <cstddef>
#include <cstdint>

#include "numeric/distinct_powers.h"
#include "numeric/lane_block.h"
#include "numeric/lane_integer_powers.h"
#include "numeric/lane_types.h"
#include "orthoeval/basis_tables.h"
#include "orthoeval/series_points.h"

LANE_BEGIN(orthoeval)
namespace {  // each body its own copy, inlined as the compiler sees fit

using numeric::vectors;

// basis[i * lanes + l] = B(i) at lane l from the power table, each lane summed
// as basis_from_tables does (j ascending from +0.0, term + sum).
LANE_INLINE void lane_basis_body(const DimTables& dim, const double* table, int first) {
    constexpr int per = width;
    const int32_t n = dim.n;
    for (int32_t i = 0; i < n; ++i) {
        Vec acc[vectors] = {};
        for (int32_t j = 0; j < n; ++j) {
            const std::size_t at = static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * n;
            const double c = dim.C[at];
            const double* row = table + static_cast<int32_t>(dim.exponent_slot[at]) * lanes + first;
            for (int v = 0; v < vectors; ++v) acc[v] = c * load(row + v * per) + acc[v];
        }
        double* out = dim.basis + static_cast<std::size_t>(i) * lanes + first;
        for (int v = 0; v < vectors; ++v) store(out + v * per, acc[v]);
    }
}

// The same sums over the kept terms only, when every power in the table is
// finite: a dropped term is then (+-0) * p = +-0, and x + (+-0) == x for every
// sum x met here (it starts at +0.0 and never becomes -0.0, as a sum of round
// to nearest is -0.0 only when both operands are).
LANE_INLINE void lane_kept_basis_body(const DimTables& dim, const double* table, int first) {
    constexpr int per = width;
    const int32_t n = dim.n;
    static_assert(vectors == 4, "four accumulators, named so they stay in registers");
    for (int32_t i = 0; i < n; ++i) {
        Vec a0 = Vec{}, a1 = Vec{}, a2 = Vec{}, a3 = Vec{};
        const double* c = dim.kept_C + static_cast<std::size_t>(i) * n;
        const double* offset = dim.kept_offset + static_cast<std::size_t>(i) * n;
        const int32_t kept = static_cast<int32_t>(dim.row_length[i]);
        for (int32_t f = 0; f < kept; ++f) {
            const double* row = table + static_cast<int32_t>(offset[f]) + first;
            const double cf = c[f];
            a0 = cf * load(row) + a0;
            a1 = cf * load(row + per) + a1;
            a2 = cf * load(row + 2 * per) + a2;
            a3 = cf * load(row + 3 * per) + a3;
        }
        double* out = dim.basis + static_cast<std::size_t>(i) * lanes + first;
        store(out, a0);
        store(out + per, a1);
        store(out + 2 * per, a2);
        store(out + 3 * per, a3);
    }
}

// Every pass of a block: one with 4-wide vectors (avx2), two with 2-wide ones.
void lane_kept_basis(const DimTables& dim, const double* table) {
    for (int first = 0; first < lanes; first += vectors * width)
        lane_kept_basis_body(dim, table, first);
}

void lane_basis(const DimTables& dim, const double* table) {
    for (int first = 0; first < lanes; first += vectors * width) lane_basis_body(dim, table, first);
}

// t = map_to_interval(x, lo, hi) for a block of lanes, the same operations
// in the lanes.
LANE_INLINE void lane_map_body(const double* x, double lo, double hi, double* t, int first) {
    constexpr int per = width;
    const double width = hi - lo;
    for (int v = 0; v < vectors; ++v)
        store(t + first + v * per, ((load(x + first + v * per) - lo) * 2.0) / width - 1.0);
}

void lane_map(const double* x, double lo, double hi, double* t) {
    for (int first = 0; first < lanes; first += vectors * width) lane_map_body(x, lo, hi, t, first);
}

// Lane table of one dimension for a block of `used` points with coordinates
// x[0 .. used-1]; lanes past `used` repeat the last point's values.
void block_basis(const DimTables& dim, const double* x, int used, const double* interval,
                 const BlockScratch& work) {
    const int32_t rows = power_rows(dim);
    if (rows > max_power_rows) {
        for (int l = 0; l < used; ++l)
            basis_from_tables(dim, map_to_interval(x[l], interval[0], interval[1]), work.powers,
                              dim.basis + l, lanes);
        for (int32_t i = 0; i < dim.n; ++i) {
            double* row = dim.basis + static_cast<std::size_t>(i) * lanes;
            for (int l = used; l < lanes; ++l) row[l] = row[used - 1];
        }
        return;
    }
    double t[lanes];
    if (used == lanes) {
        lane_map(x, interval[0], interval[1], t);
    } else {
        for (int l = 0; l < used; ++l) t[l] = map_to_interval(x[l], interval[0], interval[1]);
        for (int l = used; l < lanes; ++l) t[l] = t[used - 1];
    }
    if (dim.power_count > 0) {
        if (numeric::in_lanes::LANE_PATH::lane_integer_powers(t, dim.power_count, work.table)) {
            lane_kept_basis(dim, work.table);
            return;
        }
    } else {
        for (int l = 0; l < lanes; ++l) {
            numeric::distinct_powers(t[l], dim.U, static_cast<std::size_t>(dim.distinct),
                                     work.powers);
            for (int32_t u = 0; u < rows; ++u)
                work.table[static_cast<std::size_t>(u) * lanes + l] = work.powers[u];
        }
    }
    lane_basis(dim, work.table);
}

}  // namespace
LANE_END
