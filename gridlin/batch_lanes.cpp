// gridlin/batch_lanes.cpp - multilinear_batch with `width` query points side
// by side in vector lanes: the one kernel body of every path
// (numeric/lane_paths.h), compiled once per path and configuration.
//
// Order of operations: that of gridlin/multilinear.cpp, lane by lane. Each lane
// is one query point and runs exactly the scalar sequence: location as in
// gridlin/grid_axis.h, corner weight ((w_1 * w_2) * ...) * w_D, term = weight
// * V(corner), acc = +0.0 then acc + term in corner order. Nothing is summed
// across lanes, so the width never changes a bit.
//
// Loads: the corners j and j + 1 of a cell (apart in dimension 1) and the two
// nodes of a cell are neighbours in memory, so each lane fetches them with one
// load and the pairs are regrouped into lanes (load_pairs). Node arrays of
// other strides (the direct form reads a host's arrays where they are) go
// through batch_strided, a second copy of the kernel that loads each corner
// on its own: the same values, so the same bits. Only modules that take
// such arrays (the Python package's) link it.
//
// Points go in blocks of U vectors: U independent chains of sums, so that the
// additions of one hide the latency of the others'. The last m mod (U * W)
// points go one vector at a time; the lanes of a last, partial vector are
// filled with its first coordinate, computed like the others and not stored,
// so that every length runs the same code.
//
// The configuration (D, K, M) is a template parameter: the arrays of a block
// are summed one after the other from the same locations, without a loop
// whose bookkeeping would cost more than the sums of a small D, and a module
// carries only its own configuration's code. gridlin/CMakeLists.txt compiles
// this file once per path for every configuration of config/modules.table
// (GRIDLIN_CONFIGURATION: D, K, M), each an object of its own, and once
// without one for the path's cell location.
#include <cstddef>
#include <cstdint>

#include "gridlin/batch_paths.h"
#include "gridlin/corner_weights.h"
#include "gridlin/grid_axis.h"
#include "gridlin/locate_cell.h"
#include "gridlin/multilinear.h"
#include "gridlin/node_layout.h"
#include "gridlin/query_tiles.h"
#include "numeric/lane_types.h"

LANE_BEGIN(gridlin)

struct LaneKernels {
    static constexpr int W = width;
    static constexpr int U = 2;  // vectors per block of points

    // Values of the first query vector of a query grid located at once.
    static constexpr int32_t chunk_length = 64;
    static_assert(chunk_length % (U * W) == 0, "chunks hold whole blocks");

    // W coordinates located on one axis; cells are in [0, n - 2].
    struct Located {
        uint32_t cell[W];
        Vec w0, w1;
    };

    LANE_INLINE static Located locate(const GridAxis& axis, Vec x) {
        Located r;
        limited_cells((x - axis.origin) / axis.spacing, axis.last_cell, r.cell);
        size_t node[W];
#pragma GCC unroll 4
        for (int l = 0; l < W; ++l) node[l] = r.cell[l];
        Vec lo, hi;
        load_pairs(axis.g, node, lo, hi);
        const Vec t = (x - lo) / (hi - lo);
        r.w0 = 1.0 - t;
        r.w1 = t;
        return r;
    }

    // x[0 .. lanes-1], the remaining lanes filled with x[0].
    LANE_INLINE static Vec load_lanes(const double* x, int32_t lanes) {
        if (lanes == W) return load(x);
        double padded[W];
        for (int l = 0; l < W; ++l) padded[l] = x[l < lanes ? l : 0];
        return load(padded);
    }

    LANE_INLINE static void store_lanes(double* out, Vec r, int32_t lanes) {
        if (lanes == W) {
            store(out, r);
            return;
        }
        double all[W];
        store(all, r);
        for (int l = 0; l < lanes; ++l) out[l] = all[l];
    }

    // Lane l of first and second: p[at[l]] and p[at[l] + apart]; without
    // Apart, apart is 1 (a column-major node array) and each lane's pair is
    // one load.
    template <bool Apart>
    LANE_INLINE static void load_nodes(const double* p, const size_t* at, size_t apart, Vec& first,
                                       Vec& second) {
        if constexpr (!Apart) {
            load_pairs(p, at, first, second);
            return;
        }
        double a[W], b[W];
#pragma GCC unroll 4
        for (int l = 0; l < W; ++l) {
            a[l] = p[at[l]];
            b[l] = p[at[l] + apart];
        }
        first = load(a);
        second = load(b);
    }

    // The sums of one node array (values) at the Uv vectors of a block, into
    // acc[u]: at[u][l] is the position of the lowest corner of lane l of
    // vector u, corner[j] the offset of corner j, corners j and j + 1 apart
    // by `apart`. Each corner weight is formed where it is used (its last
    // factor is one product).

    // Points sharing the weights of dimensions 1 .. D - 1 (lead[j], the same
    // in every lane), each with its own weights in dimension D (last[u]):
    // corner j weighs lead[j] * w0, corner Half + j lead[j] * w1.
    template <int Half, int Uv, bool Apart>
    LANE_INLINE static void sum_shared_lead(const Vec* lead, const Located* last,
                                            const double* values, const size_t (*at)[W],
                                            const size_t* corner, size_t apart, Vec* acc) {
#pragma GCC unroll 4
        for (int u = 0; u < Uv; ++u) acc[u] = broadcast(0.0);
#pragma GCC unroll 2
        for (int j = 0; j < Half; j += 2) {
#pragma GCC unroll 4
            for (int u = 0; u < Uv; ++u) {
                Vec v0, v1;
                load_nodes<Apart>(values + corner[j], at[u], apart, v0, v1);
                acc[u] = acc[u] + (lead[j] * last[u].w0) * v0;
                acc[u] = acc[u] + (lead[j + 1] * last[u].w0) * v1;
            }
        }
#pragma GCC unroll 2
        for (int j = 0; j < Half; j += 2) {
#pragma GCC unroll 4
            for (int u = 0; u < Uv; ++u) {
                Vec v0, v1;
                load_nodes<Apart>(values + corner[Half + j], at[u], apart, v0, v1);
                acc[u] = acc[u] + (lead[j] * last[u].w1) * v0;
                acc[u] = acc[u] + (lead[j + 1] * last[u].w1) * v1;
            }
        }
    }

    // Points sharing their weights in dimension D (last), each with its own
    // weights of dimensions 1 .. D - 1: lead[j * chunk_length + u * W + l] is
    // the weight of corner j in lane l of vector u.
    template <int Half, int Uv, bool Apart>
    LANE_INLINE static void sum_shared_last(const double* lead, const CellWeights& last,
                                            const double* values, const size_t (*at)[W],
                                            const size_t* corner, size_t apart, Vec* acc) {
#pragma GCC unroll 4
        for (int u = 0; u < Uv; ++u) acc[u] = broadcast(0.0);
#pragma GCC unroll 2
        for (int j = 0; j < Half; j += 2) {
            const double* lead0 = lead + j * chunk_length;
            const double* lead1 = lead0 + chunk_length;
#pragma GCC unroll 4
            for (int u = 0; u < Uv; ++u) {
                Vec v0, v1;
                load_nodes<Apart>(values + corner[j], at[u], apart, v0, v1);
                acc[u] = acc[u] + (load(lead0 + u * W) * last.w0) * v0;
                acc[u] = acc[u] + (load(lead1 + u * W) * last.w0) * v1;
            }
        }
#pragma GCC unroll 2
        for (int j = 0; j < Half; j += 2) {
            const double* lead0 = lead + j * chunk_length;
            const double* lead1 = lead0 + chunk_length;
#pragma GCC unroll 4
            for (int u = 0; u < Uv; ++u) {
                Vec v0, v1;
                load_nodes<Apart>(values + corner[Half + j], at[u], apart, v0, v1);
                acc[u] = acc[u] + (load(lead0 + u * W) * last.w1) * v0;
                acc[u] = acc[u] + (load(lead1 + u * W) * last.w1) * v1;
            }
        }
    }

    // One query vector v for coordinate D: R_k[p] = value of V_k at (s, v[p]).
    template <int D, int K, bool Apart>
    static void one_vector(const int32_t* n, const double* const* g, const double* s, int32_t m,
                           const double* v, const double* const* V, double* const* R, int32_t first,
                           const size_t* strides) {
        constexpr int scalars = D - 1;
        constexpr int half = 1 << scalars;
        const NodeLayout layout = make_layout(D, n, Apart ? strides : nullptr);
        CellWeights scalar_w[scalars];
        const size_t base = locate_scalars<scalars>(layout.stride, n, g, s, scalar_w);
        double lead[half];
        leading_weights<scalars>(scalar_w, lead);
        Vec lead_lanes[half];
        for (int j = 0; j < half; ++j) lead_lanes[j] = broadcast(lead[j]);

        const GridAxis axis = make_grid_axis(n[D - 1], g[D - 1]);
        const size_t stride = layout.stride[D - 1];
        int32_t p = first - first % (U * W);
        for (; m - p >= U * W; p += U * W) {
            Located last[U];
            size_t at[U][W];
#pragma GCC unroll 4
            for (int u = 0; u < U; ++u) {
                last[u] = locate(axis, load(v + p + u * W));
#pragma GCC unroll 4
                for (int l = 0; l < W; ++l) at[u][l] = base + last[u].cell[l] * stride;
            }
#pragma GCC unroll 4
            for (int k = 0; k < K; ++k) {
                Vec acc[U];
                sum_shared_lead<half, U, Apart>(lead_lanes, last, V[k], at, layout.corner,
                                                layout.stride[0], acc);
#pragma GCC unroll 4
                for (int u = 0; u < U; ++u) store(R[k] + p + u * W, acc[u]);
            }
        }
        // The last vectors advance by the lanes they hold, so that p never
        // passes m (which may be 2^31 - 1).
        for (int32_t lanes = 0; p < m; p += lanes) {
            lanes = m - p < W ? m - p : W;
            const Located last = locate(axis, load_lanes(v + p, lanes));
            size_t at[1][W];
            for (int l = 0; l < W; ++l) at[0][l] = base + last.cell[l] * stride;
            for (int k = 0; k < K; ++k) {
                Vec acc;
                sum_shared_lead<half, 1, Apart>(lead_lanes, &last, V[k], at, layout.corner,
                                                layout.stride[0], &acc);
                store_lanes(R[k] + p, acc, lanes);
            }
        }
    }

    // A chunk of the first query vector of a query grid, located once for all
    // values of the second: the position of each value's lowest corner
    // (without the second's part) and its corner weights of dimensions
    // 1 .. D - 1, weight[j][i] for corner j of value i, so that neighbouring
    // values load as one vector.
    template <int D>
    struct Rows {
        size_t at[chunk_length];
        double weight[1 << (D - 1)][chunk_length];
    };

    // Query vectors a (coordinate D - 1, m_a values) and b (coordinate D, m_b
    // values): R_k[p + m_a * q] = value of V_k at (s, a[p], b[q]). Values of a
    // run side by side against one value of b; the order of chunks and tiles
    // is gridlin/query_tiles.h's.
    template <int D, int K, bool Apart>
    static void query_grid(const int32_t* n, const double* const* g, const double* s, int32_t m_a,
                           const double* a, int32_t m_b, const double* b, const double* const* V,
                           double* const* R, const int32_t* first, const size_t* strides) {
        constexpr int scalars = D - 2;
        QueryGrid<D> grid;
        grid.layout = make_layout(D, n, Apart ? strides : nullptr);
        CellWeights scalar_w[scalars > 0 ? scalars : 1];
        grid.base = locate_scalars<scalars>(grid.layout.stride, n, g, s, scalar_w);
        if constexpr (scalars > 0) leading_weights<scalars>(scalar_w, grid.lead);
        grid.axis_a = make_grid_axis(n[D - 2], g[D - 2]);
        grid.axis_b = make_grid_axis(n[D - 1], g[D - 1]);
        grid.m_a = m_a;
        grid.a = a;
        grid.m_b = m_b;
        grid.b = b;
        grid.first_a = first[0];
        grid.first_b = first[1];

        const size_t stride_b = grid.layout.stride[D - 1];
        QueryTiles tiles(grid.axis_a, m_a, a, grid.base, grid.layout.stride[D - 2],
                         grid.layout.corner[(1 << D) - 1], grid.axis_b, m_b, b, stride_b,
                         stride_b * static_cast<size_t>(n[D - 1]), K, 1 << (D - 1));
        // Two copies of the loops, so that the one without requests carries
        // no trace of them.
        if (tiles.fetching())
            evaluate_tiles<D, K, true, Apart>(grid, tiles, V, R);
        else
            evaluate_tiles<D, K, false, Apart>(grid, tiles, V, R);
    }

    // What a query grid's points share.
    template <int D>
    struct QueryGrid {
        NodeLayout layout;
        size_t base;  // position of the lowest corner of the scalar coordinates' part
        double lead[D > 2 ? 1 << (D - 2) : 1];  // their corner weights
        GridAxis axis_a, axis_b;
        int32_t m_a, m_b;
        const double* a;
        const double* b;
        int32_t first_a, first_b;  // the first values evaluated (QueryStart)
    };

    template <int D, int K, bool Fetch, bool Apart>
    static void evaluate_tiles(const QueryGrid<D>& grid, QueryTiles& tiles, const double* const* V,
                               double* const* R) {
        constexpr int half = 1 << (D - 1);
        const size_t stride_a = grid.layout.stride[D - 2];
        const size_t stride_b = grid.layout.stride[D - 1];
        const int32_t chunks = (grid.m_a - 1) / chunk_length + 1;
        Rows<D> rows;
        int32_t located_p0 = -1;  // the chunk in rows
        // Tiles and chunks advance by the values they hold, so that no counter
        // passes its vector's length (which may be 2^31 - 1).
        const int32_t first_p0 = grid.first_a - grid.first_a % chunk_length;
        int32_t tile = 0;
        int32_t q0 = grid.first_b - grid.first_b % tiles.length();
        for (; q0 < grid.m_b; q0 += tile) {
            tile = grid.m_b - q0 < tiles.length() ? grid.m_b - q0 : tiles.length();
            if constexpr (Fetch)
                tiles.start_tile(q0, static_cast<uint64_t>(chunks) * static_cast<uint64_t>(tile));
            int32_t count = 0;
            for (int32_t p0 = first_p0; p0 < grid.m_a; p0 += count) {
                count = grid.m_a - p0 < chunk_length ? grid.m_a - p0 : chunk_length;
                if (p0 != located_p0) {
                    locate_rows<D>(grid.axis_a, grid.a + p0, count, grid.base, stride_a, grid.lead,
                                   rows);
                    located_p0 = p0;
                }
                for (int32_t q = q0 < grid.first_b ? grid.first_b : q0; q < q0 + tile; ++q) {
                    if constexpr (Fetch) tiles.step(V, K);
                    const CellWeights w_b = locate_on_axis(grid.axis_b, grid.b[q]);
                    const size_t at_b = static_cast<size_t>(w_b.cell) * stride_b;
                    const size_t out = static_cast<size_t>(grid.m_a) * static_cast<size_t>(q) +
                                       static_cast<size_t>(p0);
                    sum_rows<half, K, Apart>(rows.at, &rows.weight[0][0], count, w_b, at_b, V,
                                             grid.layout.corner, grid.layout.stride[0], R, out);
                }
            }
        }
    }

    // Locates count values of a into rows; lanes beyond count repeat a
    // located value.
    template <int D>
    LANE_INLINE static void locate_rows(const GridAxis& axis, const double* a, int32_t count,
                                        size_t base, size_t stride, const double* lead,
                                        Rows<D>& rows) {
        constexpr int scalars = D - 2;
        for (int32_t i = 0; i < count; i += W) {
            const Located w = locate(axis, load_lanes(a + i, count - i < W ? count - i : W));
            for (int l = 0; l < W; ++l) rows.at[i + l] = base + w.cell[l] * stride;
            if constexpr (scalars > 0) {
                constexpr int lead_count = 1 << scalars;
                for (int j = 0; j < lead_count; ++j) store(rows.weight[j] + i, lead[j] * w.w0);
                for (int j = 0; j < lead_count; ++j)
                    store(rows.weight[lead_count + j] + i, lead[j] * w.w1);
            } else {
                (void)lead;
                store(rows.weight[0] + i, w.w0);
                store(rows.weight[1] + i, w.w1);
            }
        }
    }

    // The count located values of a chunk against one value of b (w_b, its
    // part at_b of the position): R_k[out + i].
    template <int Half, int K, bool Apart>
    LANE_INLINE static void sum_rows(const size_t* row_at, const double* weight, int32_t count,
                                     const CellWeights& w_b, size_t at_b, const double* const* V,
                                     const size_t* corner, size_t apart, double* const* R,
                                     size_t out) {
        int32_t i = 0;
        for (; count - i >= U * W; i += U * W) {
            size_t at[U][W];
#pragma GCC unroll 8
            for (int l = 0; l < U * W; ++l) at[l / W][l % W] = row_at[i + l] + at_b;
#pragma GCC unroll 4
            for (int k = 0; k < K; ++k) {
                Vec acc[U];
                sum_shared_last<Half, U, Apart>(weight + i, w_b, V[k], at, corner, apart, acc);
#pragma GCC unroll 4
                for (int u = 0; u < U; ++u) store(R[k] + out + i + u * W, acc[u]);
            }
        }
        for (; i < count; i += W) {
            const int32_t lanes = count - i < W ? count - i : W;
            size_t at[1][W];
            for (int l = 0; l < W; ++l) at[0][l] = row_at[i + l] + at_b;
            for (int k = 0; k < K; ++k) {
                Vec acc;
                sum_shared_last<Half, 1, Apart>(weight + i, w_b, V[k], at, corner, apart, &acc);
                store_lanes(R[k] + out + i, acc, lanes);
            }
        }
    }

    // The kernel of one configuration (D dimensions, up to K node arrays, M
    // query vectors): the first call.arrays node arrays. An empty query
    // vector evaluates nothing.
    template <int D, int K, int M, bool Apart>
    static void batch(const BatchCall& call) {
        static_assert(D >= 2 && D <= max_dims && K >= 1 && K <= max_arrays && (M == 1 || M == 2),
                      "a configuration of the modules");
        if constexpr (K > 1) {
            if (call.arrays < K) return batch<D, K - 1, M, Apart>(call);
        }
        if (call.arrays < 1 || call.m[0] < 1 || (M == 2 && call.m[1] < 1)) return;
        if constexpr (M == 1)
            one_vector<D, K, Apart>(call.n, call.g, call.s, call.m[0], call.q[0], call.V, call.R,
                                    call.start.first[0], call.strides);
        else
            query_grid<D, K, Apart>(call.n, call.g, call.s, call.m[0], call.q[0], call.m[1],
                                    call.q[1], call.V, call.R, call.start.first, call.strides);
    }

    // locate_cells: x[0 .. count-1] located W at a time.
    static void locate_all(int32_t n, const double* g, int32_t count, const double* x,
                           CellWeights* out) {
        const GridAxis axis = make_grid_axis(n, g);
        for (int32_t p = 0, lanes = 0; p < count; p += lanes) {
            lanes = count - p < W ? count - p : W;
            const Located r = locate(axis, load_lanes(x + p, lanes));
            double w0[W], w1[W];
            store(w0, r.w0);
            store(w1, r.w1);
            for (int l = 0; l < lanes; ++l)
                out[p + l] = CellWeights{static_cast<int32_t>(r.cell[l]), w0[l], w1[l]};
        }
    }
};

#if defined(GRIDLIN_CONFIGURATION)
template <int D, int K, int M>
void batch(const BatchCall& call) {
    LaneKernels::batch<D, K, M, false>(call);
}
template <int D, int K, int M>
void batch_strided(const BatchCall& call) {
    LaneKernels::batch<D, K, M, true>(call);
}
template void batch<GRIDLIN_CONFIGURATION>(const BatchCall&);
template void batch_strided<GRIDLIN_CONFIGURATION>(const BatchCall&);
#else
void locate_all(int32_t n, const double* g, int32_t count, const double* x, CellWeights* out) {
    LaneKernels::locate_all(n, g, count, x, out);
}
#endif

LANE_END
