// gridpts/points_lanes.cpp - the scattered-point kernel with `width` points
// side by side in vector lanes: the one body of every path
// (numeric/lane_paths.h), compiled once per path and D (GRIDPTS_DIMS, set by
// gridpts/CMakeLists.txt), so that a module links only its own dimension's.
//
// Order of operations: that of gridpts/points.h, lane by lane. Each lane is
// one point and runs exactly the scalar sequence; nothing is summed across
// lanes, so the width never changes a bit. The corner weights are extended
// one dimension at a time, out[j] = lead[j] * w0 and out[half + j] = lead[j]
// * w1, which forms each product ((w_1 * w_2) * ...) * w_D left to right as
// gridlin/corner_weights.h does.
//
// Loads: the two nodes of a cell, and the corners 2j and 2j + 1 (apart in
// dimension 1), are neighbours in memory: each lane fetches a pair with one
// load (load_pairs). The lanes of a last, partial vector repeat its first
// point, computed like the others and not stored.
#include <cstddef>
#include <cstdint>

#include "gridlin/grid_axis.h"
#include "gridlin/node_layout.h"
#include "gridlinr/searched_axis.h"
#include "gridpts/point_paths.h"
#include "gridpts/points.h"
#include "numeric/lane_types.h"

LANE_BEGIN(gridpts)

namespace {

struct PointLanes {
    static constexpr int W = width;

    // The arithmetic rule on one axis: the cells of W coordinates at once.
    struct Arithmetic {
        gridlin::GridAxis axis;
        LANE_INLINE void cells(Vec x, uint32_t* cell) const {
            limited_cells((x - axis.origin) / axis.spacing, axis.last_cell, cell);
        }
    };

    // The search on one axis, lane by lane.
    struct Searched {
        gridlinr::SearchedAxis axis;
        LANE_INLINE void cells(Vec x, uint32_t* cell) const {
            double lanes[W];
            store(lanes, x);
            for (int l = 0; l < W; ++l)
                cell[l] = static_cast<uint32_t>(gridlinr::searched_cell(axis, lanes[l]));
        }
    };

    // The lowest and highest node of each axis: a point beyond them is
    // outside (comparisons with NaN are false: never outside).
    struct Bounds {
        double low, high;
    };

    template <int D, class Rule>
    struct Grid {
        Rule rule[D];
        const double* g[D];
        size_t stride[D];
        size_t corner[1 << D];
        Bounds bounds[D];
    };

    // x[d][p .. p+lanes-1], the remaining lanes filled with x[d][p].
    LANE_INLINE static Vec load_lanes(const double* x, int32_t lanes) {
        if (lanes == W) return load(x);
        double padded[W];
        for (int l = 0; l < W; ++l) padded[l] = x[l < lanes ? l : 0];
        return load(padded);
    }

    // The W points from p on (lanes of them real): results into R[k][p ..].
    template <int D, class Rule>
    LANE_INLINE static void points(const Grid<D, Rule>& grid, const double* const* x, int32_t p,
                                   int32_t lanes, int arrays, const double* const* V,
                                   double* const* R, bool fill, double fill_value) {
        constexpr int corners = 1 << D;
        size_t at[W] = {};
        Vec weight[corners];
        bool outside[W] = {};
#pragma GCC unroll 5
        for (int d = 0; d < D; ++d) {
            const Vec xd = load_lanes(x[d] + p, lanes);
            uint32_t cell[W];
            grid.rule[d].cells(xd, cell);
            size_t node[W];
#pragma GCC unroll 4
            for (int l = 0; l < W; ++l) {
                node[l] = cell[l];
                at[l] += node[l] * grid.stride[d];
            }
            Vec lo, hi;
            load_pairs(grid.g[d], node, lo, hi);
            const Vec t = (xd - lo) / (hi - lo);
            const Vec w0 = 1.0 - t;
            if (d == 0) {
                weight[0] = w0;
                weight[1] = t;
            } else {
                const int half = 1 << d;
#pragma GCC unroll 16
                for (int j = 0; j < half; ++j) {
                    weight[half + j] = weight[j] * t;
                    weight[j] = weight[j] * w0;
                }
            }
            if (fill) {
                double lanes_x[W];
                store(lanes_x, xd);
                for (int l = 0; l < W; ++l)
                    outside[l] = outside[l] || lanes_x[l] < grid.bounds[d].low ||
                                 lanes_x[l] > grid.bounds[d].high;
            }
        }
        for (int k = 0; k < arrays; ++k) {
            Vec acc = broadcast(0.0);
#pragma GCC unroll 16
            for (int c = 0; c < corners; c += 2) {
                Vec v0, v1;
                load_pairs(V[k] + grid.corner[c], at, v0, v1);
                acc = acc + weight[c] * v0;
                acc = acc + weight[c + 1] * v1;
            }
            double out[W];
            store(out, acc);
            for (int l = 0; l < lanes; ++l) R[k][p + l] = fill && outside[l] ? fill_value : out[l];
        }
    }

    template <int D, class Rule>
    static void run(const Grid<D, Rule>& grid, const PointsCall& c) {
        int32_t p = 0;
        for (; c.points - p >= W; p += W)
            points<D, Rule>(grid, c.x, p, W, c.arrays, c.V, c.R, c.fill, c.fill_value);
        if (p < c.points)
            points<D, Rule>(grid, c.x, p, c.points - p, c.arrays, c.V, c.R, c.fill, c.fill_value);
    }

    template <int D, class Rule>
    static void prepare(const PointsCall& c, Grid<D, Rule>& grid) {
        const gridlin::NodeLayout layout = gridlin::make_layout(D, c.n);
        for (int d = 0; d < D; ++d) {
            grid.g[d] = c.g[d];
            grid.stride[d] = layout.stride[d];
            const double first = c.g[d][0], last = c.g[d][c.n[d] - 1];
            grid.bounds[d] = first <= last ? Bounds{first, last} : Bounds{last, first};
        }
        for (int j = 0; j < (1 << D); ++j) grid.corner[j] = layout.corner[j];
    }

    // The kernel for D dimensions, by either rule.
    template <int D>
    static void arithmetic(const PointsCall& c) {
        if (c.points < 1 || c.arrays < 1) return;
        Grid<D, Arithmetic> grid;
        prepare<D>(c, grid);
        for (int d = 0; d < D; ++d) grid.rule[d].axis = gridlin::make_grid_axis(c.n[d], c.g[d]);
        run<D>(grid, c);
    }

    template <int D>
    static void searched(const PointsCall& c) {
        if (c.points < 1 || c.arrays < 1) return;
        Grid<D, Searched> grid;
        prepare<D>(c, grid);
        int32_t tables[D][gridlinr::max_buckets];
        for (int d = 0; d < D; ++d)
            grid.rule[d].axis = gridlinr::make_searched_axis(c.n[d], c.g[d], tables[d]);
        run<D>(grid, c);
    }
};

}  // namespace

template <int D>
void points(bool searched, const PointsCall& call) {
    if (searched)
        PointLanes::searched<D>(call);
    else
        PointLanes::arithmetic<D>(call);
}
template void points<GRIDPTS_DIMS>(bool, const PointsCall&);

LANE_END
