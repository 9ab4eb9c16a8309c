// The lane paths of multilinear_batch (gridlin/batch_paths.h), each checked
// on this processor against locate_cell and the literal reference, bit for
// bit: cell location in lanes on the special coordinates (where a wrong cell
// would not show in NaN weights but would read outside the grid), every query
// length around the lane and block widths (partial vectors, padded lanes),
// and query grids big enough for the kernels to tile the second query vector
// and to request node lines ahead.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bitwise.h"
#include "gridlin/grid_axis.h"
#include "gridlin/locate_cell.h"
#include "gridlin/multilinear.h"
#include "gridlin/query_tiles.h"
#include "lane_path_test.h"
#include "gridlin/reference.h"

namespace {

using gridlin_test::inf, gridlin_test::nan, gridlin_test::same_bits, gridlin_test::show;

class VectorPath : public lane_path_test::LanePathTest {};
LANE_PATH_TESTS(VectorPath);

std::vector<double> equally_spaced(int32_t n, double start, double h) {
    std::vector<double> g(n);
    for (int32_t j = 0; j < n; ++j) g[j] = start + h * j;
    return g;
}

// Every coordinate of the list located in lanes, as one vector of all of them
// and as each prefix of up to 9 (every partial vector), against locate_cell.
TEST_P(VectorPath, LocatesLikeLocateCell) {
    struct Grid {
        const char* what;
        std::vector<double> g;
    };
    const Grid grids[] = {
        {"increasing", equally_spaced(5, 0.0, 1.0)},
        {"decreasing", equally_spaced(5, 4.0, -1.0)},
        {"inexact spacing", equally_spaced(40, -1.3, 0.1)},
        {"unequal", {0, 1, 3, 4}},
        {"two nodes", {-2.0, 0.5}},
        {"equal first nodes", {1, 1, 2}},
        {"many nodes", equally_spaced(100000, 0.0, 0.5)},
    };
    int located = 0;
    for (const Grid& grid : grids) {
        const int32_t n = static_cast<int32_t>(grid.g.size());
        const double first = grid.g.front(), last = grid.g.back();
        std::vector<double> x = {nan,
                                 0.0,
                                 -0.0,
                                 inf,
                                 -inf,
                                 1e300,
                                 -1e300,
                                 5e9,
                                 -5e9,
                                 2147483647.5,
                                 -2147483648.5,
                                 -1e-300,
                                 1e-300,
                                 first,
                                 last,
                                 grid.g[1],
                                 grid.g[n / 2],
                                 0.5 * (first + last),
                                 first - (last - first),
                                 last + (last - first),
                                 std::nextafter(last, inf),
                                 std::nextafter(first, -inf)};
        for (int32_t j = 0; j < n && j < 50; ++j) x.push_back(grid.g[j]);
        for (int32_t len = 1; len <= static_cast<int32_t>(x.size()); ++len) {
            if (len > 9 && len != static_cast<int32_t>(x.size())) continue;
            std::vector<gridlin::CellWeights> got(len + 1, gridlin::CellWeights{-7, -7.0, -7.0});
            gridlin::locate_cells(n, grid.g.data(), len, x.data(), got.data());
            for (int32_t i = 0; i < len; ++i) {
                const gridlin::CellWeights want = gridlin::locate_cell(n, grid.g.data(), x[i]);
                ASSERT_EQ(want.cell, got[i].cell) << grid.what << ", x = " << show(x[i]);
                ASSERT_TRUE(same_bits(want.w0, got[i].w0) && same_bits(want.w1, got[i].w1))
                    << grid.what << ", x = " << show(x[i]) << ": " << show(got[i].w0) << " "
                    << show(got[i].w1) << " vs " << show(want.w0) << " " << show(want.w1);
                ++located;
            }
            ASSERT_EQ(-7, got[len].cell) << grid.what << ": wrote past " << len << " results";
        }
    }
    std::printf("[ COUNT    ] %d lane locations compared bitwise\n", located);
}

// A small problem with its reference results.
struct Case {
    int D, M, K;
    std::vector<int32_t> n, m;
    std::vector<std::vector<double>> grids, queries, nodes;
    std::vector<double> scalars;

    std::vector<const double*> pointers(const std::vector<std::vector<double>>& v) const {
        std::vector<const double*> p;
        for (const auto& x : v) p.push_back(x.data());
        return p;
    }
    size_t points() const { return M == 1 ? size_t(m[0]) : size_t(m[0]) * size_t(m[1]); }
    std::string describe() const {
        std::string s = "D=" + std::to_string(D) + " M=" + std::to_string(M) +
                        " K=" + std::to_string(K) + " n=";
        for (int32_t x : n) s += std::to_string(x) + " ";
        s += "m=";
        for (int32_t x : m) s += std::to_string(x) + " ";
        return s;
    }
};

// Grids from 0 with unit spacing except dimension 1's (inexact, so that
// node coordinates land in either neighbouring cell); coordinates mostly
// inside, some outside and a few NaN; node values with a NaN here and there.
Case make_case(std::mt19937_64& rng, int D, int M, int K, std::vector<int32_t> n,
               std::vector<int32_t> m) {
    Case c{D, M, K, n, m, {}, {}, {}, {}};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    size_t total = 1;
    for (int d = 0; d < D; ++d) {
        c.grids.push_back(equally_spaced(n[d], d == 0 ? -0.7 : 0.0, d == 0 ? 0.1 : 1.0));
        total *= static_cast<size_t>(n[d]);
    }
    auto coordinate = [&](int d) {
        const double u = unit(rng);
        const double lo = c.grids[d].front(), hi = c.grids[d].back();
        if (u < 0.02) return nan;
        if (u < 0.1) return hi + (hi - lo) * u;
        if (u < 0.15) return c.grids[d][static_cast<size_t>(u * 1e6) % c.grids[d].size()];
        return lo + (hi - lo) * unit(rng);
    };
    for (int d = 0; d < D - M; ++d) c.scalars.push_back(coordinate(d));
    for (int j = 0; j < M; ++j) {
        std::vector<double> v(m[j]);
        for (double& x : v) x = coordinate(D - M + j);
        c.queries.push_back(v);
    }
    for (int k = 0; k < K; ++k) {
        std::vector<double> v(total);
        for (double& x : v) x = unit(rng) < 0.001 ? nan : 20.0 * unit(rng) - 10.0;
        c.nodes.push_back(v);
    }
    return c;
}

// The path's results equal the reference's, and nothing past them is written.
void expect_matches_reference(const Case& c) {
    const auto g = c.pointers(c.grids);
    const auto q = c.pointers(c.queries);
    const auto V = c.pointers(c.nodes);
    const size_t count = c.points();
    constexpr size_t guard = 5;
    constexpr double guard_value = -12345.0;
    std::vector<std::vector<double>> got(c.K, std::vector<double>(count + guard, guard_value));
    std::vector<std::vector<double>> want(c.K, std::vector<double>(count));
    std::vector<double*> R, Rref;
    for (int k = 0; k < c.K; ++k) {
        R.push_back(got[k].data());
        Rref.push_back(want[k].data());
    }
    gridlin::multilinear_batch(c.D, c.M, c.K, c.n.data(), g.data(), c.scalars.data(), c.m.data(),
                               q.data(), V.data(), R.data());
    gridlin_reference::multilinear_batch(c.D, c.M, c.K, c.n.data(), g.data(), c.scalars.data(),
                                         c.m.data(), q.data(), V.data(), Rref.data());
    for (int k = 0; k < c.K; ++k) {
        for (size_t i = 0; i < count; ++i)
            ASSERT_TRUE(same_bits(want[k][i], got[k][i]))
                << c.describe() << "array " << k << " element " << i << ": " << show(got[k][i])
                << " vs reference " << show(want[k][i]);
        for (size_t i = count; i < count + guard; ++i)
            ASSERT_EQ(guard_value, got[k][i]) << c.describe() << "wrote past its results";
    }
}

// Every query length up to a few blocks of lanes, and around the chunk of a
// query grid's first vector.
TEST_P(VectorPath, EveryLengthAroundTheLanes) {
    std::mt19937_64 rng(424242);
    const int32_t lengths[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,  13,
                               15, 16, 17, 19, 31, 32, 33, 63, 64, 65, 66, 127, 129};
    int cases = 0;
    for (int D = 2; D <= 5; ++D)
        for (int K : {1, 3}) {
            std::vector<int32_t> n(D, 4);
            n[0] = 3;
            for (int32_t m : lengths) {
                expect_matches_reference(make_case(rng, D, 1, K, n, {m}));
                expect_matches_reference(make_case(rng, D, 2, K, n, {m, 3}));
                cases += 2;
            }
            expect_matches_reference(make_case(rng, D, 2, K, n, {70, 1}));
            ++cases;
        }
    std::printf("[ COUNT    ] %d cases compared bitwise\n", cases);
}

// Query grids on node arrays big enough that the second query vector is
// tiled, with and without the next tile's lines requested ahead; the
// fixtures check that they do exercise that.
TEST_P(VectorPath, TiledQueryGrids) {
    std::mt19937_64 rng(977);
    struct Tiled {
        const char* what;
        int D, K;
        std::vector<int32_t> n, m;
        bool fetching;
    };
    const Tiled cases[] = {
        {"D = 2, dense rows: tiles with requests ahead", 2, 1, {3000, 40}, {900, 23}, true},
        {"D = 2, three arrays: one value of b per tile", 2, 3, {3000, 40}, {900, 11}, true},
        {"D = 2, few values of a: tiles without requests", 2, 1, {3000, 40}, {100, 23}, false},
        {"D = 3, rows far apart: tiles without requests", 3, 2, {40, 400, 6}, {300, 9}, false},
    };
    for (const Tiled& t : cases) {
        const Case c = make_case(rng, t.D, 2, t.K, t.n, t.m);
        // The kernels' own plan for this grid.
        size_t stride_a = 1, stride_b = 1, reach = 0;
        for (int d = 0; d < t.D; ++d) {
            if (d < t.D - 2) stride_a *= t.n[d];
            if (d < t.D - 1) stride_b *= t.n[d];
        }
        size_t stride = 1;
        for (int d = 0; d < t.D; ++d) {
            reach += stride;
            stride *= t.n[d];
        }
        size_t base = 0;
        for (int d = 0, s = 1; d < t.D - 2; s *= t.n[d], ++d)
            base += static_cast<size_t>(
                        gridlin::locate_cell(t.n[d], c.grids[d].data(), c.scalars[d]).cell) *
                    s;
        const gridlin::GridAxis axis_a =
            gridlin::make_grid_axis(t.n[t.D - 2], c.grids[t.D - 2].data());
        const gridlin::GridAxis axis_b =
            gridlin::make_grid_axis(t.n[t.D - 1], c.grids[t.D - 1].data());
        const gridlin::QueryTiles plan(axis_a, t.m[0], c.queries[0].data(), base, stride_a, reach,
                                       axis_b, t.m[1], c.queries[1].data(), stride_b, stride, t.K,
                                       size_t(1) << (t.D - 1));
        ASSERT_LT(plan.length(), t.m[1]) << t.what << ": not tiled";
        if (plan.length() > 1) {
            ASSERT_NE(0, t.m[1] % plan.length()) << t.what << ": no partial last tile";
        }
        ASSERT_EQ(t.fetching, plan.fetching()) << t.what;
        expect_matches_reference(c);
    }
}

}  // namespace
