// gridlinr/block_sums.h - the corner sums of a block of points that run along
// one axis, their cells already found.
//
// Order of operations (the stated one, per point; no fused multiply-add):
//   t = (x - g[i]) / (g[i+1] - g[i]),  w0 = 1 - t,  w1 = t;
//   corner weight = lead[j] * w      (one query vector: the axis is the last)
//                 = (lead[j] * w) * w_last   (two: the last axis is fixed per row)
//   acc = +0.0, then acc = acc + weight * V(corner) in corner order.
// lead holds the corner weights of the dimensions before the axis, formed
// once per call. The lane paths (gridlinr/block_sums_lanes.cpp) run `width`
// points side by side, each in this order, so all give the same bits.
#pragma once
#include <cstddef>
#include <cstdint>

#include "gridlin/corner_weights.h"
#include "gridlin/locate_cell.h"
#include "numeric/lane_paths.h"

namespace gridlinr {

struct BlockSums {
    const double* g;            // grid vector of the axis the points run along
    const double* lead;         // corner weights of the dimensions before it
    gridlin::CellWeights last;  // two query vectors: the last dimension's, fixed for the row
    size_t base;                // offset of the lowest corner of the other dimensions
    size_t stride;              // node-array stride of the axis
    const size_t* corner;       // offsets of the cell's corners from its lowest node
    const double* const* V;     // the K node arrays of the sums (a template parameter)
    double* const* R;           // the block's results at R[k][out + j]
    size_t out;
};

// Points first .. count-1 of the block, one at a time, in K node arrays.
template <int Lead, bool Fixed, int K>
void sum_points(const BlockSums& b, int32_t first, int32_t count, const double* x,
                const int32_t* cell) {
    constexpr int corners = Fixed ? 4 * Lead : 2 * Lead;
    for (int32_t j = first; j < count; ++j) {
        const double lo = b.g[cell[j]];
        const double t = (x[j] - lo) / (b.g[cell[j] + 1] - lo);
        double weight[corners];
        if constexpr (Fixed) {
            double with_axis[2 * Lead];
            gridlin::append_dimension<Lead>(b.lead, gridlin::CellWeights{cell[j], 1.0 - t, t},
                                            with_axis);
            gridlin::append_dimension<2 * Lead>(with_axis, b.last, weight);
        } else {
            gridlin::append_dimension<Lead>(b.lead, gridlin::CellWeights{cell[j], 1.0 - t, t},
                                            weight);
        }
        const size_t at = b.base + static_cast<size_t>(cell[j]) * b.stride;
        for (int k = 0; k < K; ++k) {
            const double* v = b.V[k] + at;
            double acc = 0.0;
            for (int c = 0; c < corners; ++c) acc = acc + weight[c] * v[b.corner[c]];
            b.R[k][b.out + static_cast<size_t>(j)] = acc;
        }
    }
}

// The count points of a block in K node arrays on each lane path: as many
// whole vectors as fit in lanes, the rest with sum_points. Instantiated for
// the configurations of config/modules.table (gridlinr/CMakeLists.txt).
#define GRIDLINR_BLOCK_SUMS(path)                                                            \
    namespace path {                                                                         \
    template <int Lead, bool Fixed, int K>                                                   \
    void sum_block(const BlockSums& b, int32_t count, const double* x, const int32_t* cell); \
    }
LANE_ALL_PATHS(GRIDLINR_BLOCK_SUMS)
#undef GRIDLINR_BLOCK_SUMS

}  // namespace gridlinr
