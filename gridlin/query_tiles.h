// gridlin/query_tiles.h - the order in which the vector kernels visit a query
// grid, chosen for the caches.
//
// With two query vectors a and b, the values of a go in chunks (each located
// once into a stack buffer) and the values of b in tiles: every chunk is
// evaluated against one tile of b, then the next tile follows and the chunks
// are located again. One value b(q) reads, in each node array, a part between
// the lowest and the highest corner that a reaches (for D = 2 two neighbouring
// columns of the node array, between the lowest and the highest row of a).
// A tile holds as many values of b as keep those parts within a budget near
// the second-level cache, so that a node line loaded for one chunk is still
// there for the next chunk; small node arrays make one tile of all of b.
//
// While a tile is evaluated, the cache lines of the next tile's parts are
// requested (prefetched) a few per step, so that a node array far bigger than
// the caches is read near the memory's bandwidth rather than at its latency.
// That is only done where each part is dense, at most one line per value of a
// (the requested lines are then mostly ones a will use). Neither the order nor
// the requests change a value: every point is computed on its own.
//
// Scalar code, shared by the lane paths.
#pragma once
#include <cstddef>
#include <cstdint>

#include "gridlin/grid_axis.h"
#include "numeric/lane_paths.h"

namespace gridlin {

class QueryTiles {
public:
    static constexpr size_t line_doubles = 8;     // a 64-byte cache line
    static constexpr size_t budget_lines = 4096;  // 256 KB of node values per tile
    static constexpr int32_t min_tiled = 8;       // values of b below which b is one tile

    // a: m_a values on axis_a, reaching positions base + cell * stride_a of
    // the node arrays, each position plus at most reach (the highest corner's
    // offset); b: m_b values on axis_b, adding cell * stride_b; the arrays
    // node arrays hold nodes values each; a point reads pairs_per_point pairs
    // of neighbouring values in each.
    QueryTiles(const GridAxis& axis_a, int32_t m_a, const double* a, size_t base, size_t stride_a,
               size_t reach, const GridAxis& axis_b, int32_t m_b, const double* b, size_t stride_b,
               size_t nodes, int arrays, size_t pairs_per_point)
        : axis_b_(axis_b), b_(b), m_b_(m_b), stride_b_(stride_b), nodes_(nodes), tile_(m_b) {
        // One tile where tiles could only be short, or where the node arrays
        // fit the budget whole: the pass over a below would cost more than
        // tiling saves.
        if (m_b <= min_tiled || nodes <= budget_lines * line_doubles / static_cast<size_t>(arrays))
            return;
        int32_t low_cell = INT32_MAX, high_cell = 0;
        for (int32_t p = 0; p < m_a; ++p) {
            const int32_t cell = cell_on_axis(axis_a, a[p]);
            if (cell < low_cell) low_cell = cell;
            if (cell > high_cell) high_cell = cell;
        }
        const size_t lowest = base + static_cast<size_t>(low_cell) * stride_a;
        const size_t highest = base + static_cast<size_t>(high_cell) * stride_a;
        // Lines one value of b reads: the part's extent, or fewer where the
        // cells of a are far apart.
        // (Counted in 64 bits: the product may pass 32.)
        const size_t span = (highest - lowest + reach) / line_doubles + 2;
        const uint64_t scattered =
            static_cast<uint64_t>(high_cell - low_cell + 2) * pairs_per_point;
        const uint64_t per_value =
            (span < scattered ? span : scattered) * static_cast<uint64_t>(arrays);
        const uint64_t fit = budget_lines / per_value;
        if (fit >= static_cast<uint64_t>(m_b)) return;
        tile_ = fit > 0 ? static_cast<int32_t>(fit) : 1;
        if (span <= static_cast<size_t>(m_a)) {
            first_ = lowest;
            lines_ = span;
        }
    }

    // Values of b per tile.
    int32_t length() const { return tile_; }
    // Whether the next tile's lines are requested.
    bool fetching() const { return lines_ > 0; }

    // Starts the tile from b(q0): its successor's lines are requested over
    // the given number of steps.
    // (The successor's start and the line counts are 64-bit: q0 + tile may
    // pass 2^31 - 1 at the last tile, and lines times values may pass a
    // 32-bit size_t.)
    void start_tile(int32_t q0, uint64_t steps) {
        const int64_t next = static_cast<int64_t>(q0) + tile_;
        const int64_t left = m_b_ - next;
        const int64_t count = left < tile_ ? left : tile_;
        next_q_ = count > 0 ? static_cast<int32_t>(next) : 0;
        total_ = count > 0 ? lines_ * static_cast<uint64_t>(count) : 0;
        per_step_ = total_ / (steps > 0 ? steps : 1) + 1;
        done_ = 0;
    }

    // One step: the next few lines, in each of the arrays node arrays.
    LANE_INLINE void step(const double* const* V, int arrays) {
        const uint64_t end = done_ + per_step_ < total_ ? done_ + per_step_ : total_;
        for (; done_ < end; ++done_) {
            const size_t line = static_cast<size_t>(done_ % lines_);
            if (line == 0) {
                const int32_t q = next_q_ + static_cast<int32_t>(done_ / lines_);
                at_b_ = static_cast<size_t>(cell_on_axis(axis_b_, b_[q])) * stride_b_;
            }
            const size_t offset = at_b_ + first_ + line * line_doubles;
            if (offset >= nodes_) continue;
            for (int k = 0; k < arrays; ++k) __builtin_prefetch(V[k] + offset);
        }
    }

private:
    GridAxis axis_b_;
    const double* b_;
    int32_t m_b_;
    size_t stride_b_, nodes_;
    int32_t tile_;
    size_t first_ = 0;
    uint64_t lines_ = 0;  // the part from b's position; lines_ == 0: no requests
    int32_t next_q_ = 0;
    size_t at_b_ = 0;
    uint64_t total_ = 0, per_step_ = 0, done_ = 0;
};

}  // namespace gridlin
