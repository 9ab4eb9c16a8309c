// orthoeval/series_lanes.cpp - the point loops of both forms of series
// evaluation, one body for every path (numeric/lane_paths.h), blocks of
// `lanes` points at a time.
//
// Order of operations: that of orthoeval/series.cpp, lane by lane. Each lane
// is one point; its basis values come from orthoeval/basis_tables.h, its sums
// from orthoeval/grid_lane_sums.h (grid form) or numeric/tensor_lane_sums.h
// (array form). Where one pass of Vec covers a block (4-wide vectors), the grid
// form with one query vector sums two blocks at once, for the add latency.
//
// Compiled once per path (orthoeval/CMakeLists.txt, numeric/lane_paths.h).
#include <cstddef>
#include <cstdint>

#include "numeric/lane_block.h"
#include "numeric/lane_types.h"
#include "numeric/tensor_lane_sums.h"
#include "orthoeval/basis_lanes.h"
#include "orthoeval/grid_lane_sums.h"
#include "orthoeval/series_points.h"

LANE_BEGIN(orthoeval)

using numeric::lanes;
using numeric::vectors;

namespace {

// Points of a block that lie before `end`.
LANE_INLINE int block_points(std::int64_t end, std::int64_t first) {
    return end - first < lanes ? static_cast<int>(end - first) : lanes;
}

}  // namespace

template <int D, int M>
void grid_points(const Prepared& p, const GridPoints& c) {
    const int32_t count_u = c.m[0];
    const int32_t count_v = M == 2 ? c.m[1] : 1;
    const int32_t* n = c.n;
    constexpr int last = D - 1;
    const DimTables& last_dim = p.dim[last];
    const double* last_interval = c.intervals + 2 * last;
    double acc[lanes];
    if constexpr (M == 1) {
        const std::int64_t inner = c.weights / n[last];
        // Block starts are 64-bit: the last block's successor may pass 2^31 - 1.
        std::int64_t first = c.first ? c.first[0] - c.first[0] % (2 * lanes) : 0;
        if constexpr (vectors * width == lanes) {
            // Two blocks at a time while there are two.
            DimTables second = last_dim;
            second.basis = p.second_basis;
            double acc_b[lanes];
            for (; count_u - first > lanes; first += 2 * lanes) {
                const int used_b = block_points(count_u, first + lanes);
                block_basis(last_dim, c.q[0] + first, lanes, last_interval, p.block);
                block_basis(second, c.q[0] + first + lanes, used_b, last_interval, p.block);
                for (int k = 0; k < c.series; ++k) {
                    prefix_sums_pair(inner, n[last], c.P[k], last_dim.basis, second.basis, acc,
                                     acc_b);
                    for (int l = 0; l < lanes; ++l) c.R[k][first + l] = acc[l];
                    for (int l = 0; l < used_b; ++l) c.R[k][first + lanes + l] = acc_b[l];
                }
            }
        }
        for (; first < count_u; first += lanes) {
            const int used = block_points(count_u, first);
            block_basis(last_dim, c.q[0] + first, used, last_interval, p.block);
            for (int k = 0; k < c.series; ++k) {
                prefix_sums(inner, n[last], c.P[k], last_dim.basis, acc);
                for (int l = 0; l < used; ++l) c.R[k][first + l] = acc[l];
            }
        }
        return;
    }

    // Two query vectors: lanes run along the second (dimension D, results
    // N1 apart); the first (dimension D - 1) is taken one value at a time.
    constexpr int middle = D - 2;
    const DimTables& middle_dim = p.dim[middle];
    const std::int64_t inner = c.weights / (static_cast<std::int64_t>(n[middle]) * n[last]);
    // The first's basis vectors come a block of values at a time, as lane
    // table columns.
    const int32_t first_a = c.first ? c.first[0] - c.first[0] % lanes : 0;
    const int32_t first_v = c.first ? c.first[1] - c.first[1] % lanes : 0;
    for (std::int64_t first = first_v; first < count_v; first += lanes) {
        const int used = block_points(count_v, first);
        block_basis(last_dim, c.q[1] + first, used, last_interval, p.block);
        for (int32_t a = first_a; a < count_u; ++a) {
            const int column = a % lanes;
            if (column == 0)
                block_basis(middle_dim, c.q[0] + a, block_points(count_u, a),
                            c.intervals + 2 * middle, p.block);
            const double* middle_basis = middle_dim.basis + column;
            for (int k = 0; k < c.series; ++k) {
                prefix_middle_sums(inner, n[middle], n[last], c.P[k], middle_basis, last_dim.basis,
                                   acc);
                double* out = c.R[k] + a + static_cast<std::int64_t>(count_u) * first;
                for (int l = 0; l < used; ++l) out[static_cast<std::int64_t>(count_u) * l] = acc[l];
            }
        }
    }
}

// Array form: every dimension has a lane table, so each series is a plain
// tensor sum of its weights over the lanes.
template <int D>
void array_points(const Prepared& p, const ArrayPoints& c) {
    double acc[lanes];
    for (std::int64_t first = 0; first < c.points; first += lanes) {
        const int used = block_points(c.points, first);
        for (int d = 0; d < D; ++d)
            block_basis(p.dim[d], c.X[d] + first, used, c.intervals + 2 * d, p.block);
        for (int k = 0; k < c.series; ++k) {
            numeric::in_lanes::LANE_PATH::tensor_sums<D>(c.n, c.W[k], p.basis, acc);
            for (int l = 0; l < used; ++l) c.R[k][first + l] = acc[l];
        }
    }
}

// One configuration per object (orthoeval/CMakeLists.txt): ORTHOEVAL_D
// dimensions, ORTHOEVAL_FORM query vectors (1 or 2) or 0 for the array form.
#if ORTHOEVAL_FORM == 0
template void array_points<ORTHOEVAL_D>(const Prepared&, const ArrayPoints&);
#else
template void grid_points<ORTHOEVAL_D, ORTHOEVAL_FORM>(const Prepared&, const GridPoints&);
#endif

LANE_END
