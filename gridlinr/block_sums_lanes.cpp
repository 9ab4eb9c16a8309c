// gridlinr/block_sums_lanes.cpp - the corner sums of gridlinr/block_sums.h
// `width` points per vector (the order stated there, lane by lane), compiled
// once per lane path (numeric/lane_paths.h).
#include <cstddef>
#include <cstdint>

#include "gridlinr/block_sums.h"
#include "gridlinr/configurations.h"
#include "numeric/lane_types.h"

// Each pass finds the weights of `width` points once and reuses them for all K node arrays. Points
// left after the last whole vector go through sum_points, which keeps the same order of
// operations.
LANE_BEGIN(gridlinr)

template <int Lead, bool Fixed, int K>
void sum_block(const BlockSums& b, int32_t count, const double* x, const int32_t* cell) {
    constexpr int corners = Fixed ? 4 * Lead : 2 * Lead;
    // With width 4 and count 10, done is 8 and points 8 and 9 are left over; a count below width
    // skips the vector loop.
    const int32_t done = count - count % width;
    for (int32_t j = 0; j < done; j += width) {
        size_t node[width], at[width];
        for (int l = 0; l < width; ++l) {
            node[l] = static_cast<size_t>(cell[j + l]);
            at[l] = b.base + node[l] * b.stride;
        }
        Vec lo, hi;
        load_pairs(b.g, node, lo, hi);
        const Vec t = (load(x + j) - lo) / (hi - lo);
        const Vec w[2] = {1.0 - t, t};
        Vec weight[corners];
        for (int c = 0; c < corners; ++c) {
            // With Lead 2 and Fixed, corner 5 takes lead[1], w[0] and then last.w1.
            weight[c] = b.lead[c % Lead] * w[(c / Lead) & 1];
            if constexpr (Fixed) weight[c] = weight[c] * (c < 2 * Lead ? b.last.w0 : b.last.w1);
        }
        for (int k = 0; k < K; ++k) {
            Vec acc = Vec{};
            for (int c = 0; c < corners; c += 2) {  // corners c and c + 1 are neighbours
                Vec even, odd;
                // Only corner[c] is read, so corner[c + 1] must equal corner[c] + 1.
                load_pairs(b.V[k] + b.corner[c], at, even, odd);
                // Adding the pair together first would round differently from sum_points.
                acc = acc + weight[c] * even;
                acc = acc + weight[c + 1] * odd;
            }
            store(b.R[k] + b.out + static_cast<size_t>(j), acc);
        }
    }
    sum_points<Lead, Fixed, K>(b, done, count, x, cell);
}

#define GRIDLINR_SUM_BLOCK(lead, fixed, k)                                            \
    template void sum_block<lead, fixed, k>(const BlockSums&, int32_t, const double*, \
                                            const int32_t*);
// The template body is in this source file, so other files can link only to configurations
// instantiated here.
GRIDLINR_EVERY_BLOCK_SUM(GRIDLINR_SUM_BLOCK)
#undef GRIDLINR_SUM_BLOCK

LANE_END
