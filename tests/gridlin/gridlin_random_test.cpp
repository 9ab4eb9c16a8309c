// Randomized bitwise comparison of the kernels with the literal reference:
// every D = 2..5, M = 1, 2 and K = 1..4, on equally spaced (increasing and
// decreasing), unequal, two-node, degenerate and big grids, with coordinates
// inside, just outside and far outside the grids, on nodes, infinite and NaN,
// and node values sprinkled with NaN, +-Inf and -0.0. Fixed seeds. The batch
// is checked through multilinear_batch on each lane path this processor runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bitwise.h"
#include "gridlin/batch_paths.h"
#include "gridlin/locate_cell.h"
#include "gridlin/multilinear.h"
#include "lane_path_test.h"
#include "gridlin/reference.h"
#include "reference/random_numbers.h"

namespace {

using gridlin_test::inf, gridlin_test::nan, gridlin_test::same_bits, gridlin_test::show;

using test_random::Random;

// Expects n of at least 2, because the degenerate kind writes g[1] unconditionally. Of the ten
// kinds, 0 to 6 are equally spaced, 7 and 8 have unequal steps and 9 starts with a zero-width
// cell.
std::vector<double> make_grid(Random& rnd, int32_t n) {
    std::vector<double> g(n);
    const double start = rnd.uniform(-5, 5);
    const int kind = rnd.integer(0, 9);
    if (kind <= 6) {  // equally spaced, increasing or decreasing
        // The random spacing is drawn even when another one is picked, so each equally spaced grid
        // uses the same number of draws.
        const double spacings[] = {1.0, 0.1, 0.25, rnd.uniform(0.01, 3.0)};
        double h = spacings[rnd.integer(0, 3)];
        // Kinds 4 to 6 turn the grid round, so a start of 2 with spacing 0.25 gives 2, 1.75, 1.5
        // and so on.
        if (kind >= 4) h = -h;
        // Each node is computed from the start instead of from its neighbour, so rounding errors
        // do not build up along a big grid.
        for (int32_t j = 0; j < n; ++j) g[j] = start + h * j;
    } else if (kind <= 8) {  // unequal steps
        g[0] = start;
        for (int32_t j = 1; j < n; ++j) g[j] = g[j - 1] + rnd.uniform(0.05, 2.0);
    } else {  // first two nodes equal: zero spacing
        g[0] = start;
        g[1] = start;
        for (int32_t j = 2; j < n; ++j) g[j] = g[j - 1] + 0.5;
    }
    return g;
}

// Draws one coordinate for grid g by percentage: 45 within the range, 10 on a node, 15 up to three
// steps outside, 10 far away, 8 infinite, 7 NaN and 5 a zero of either sign.
double make_coordinate(Random& rnd, const std::vector<double>& g) {
    const double first = g.front(), last = g.back();
    // The first step stands for the spacing of the whole grid and keeps its sign: negative on a
    // decreasing grid, zero on the degenerate one.
    const double h = g.size() > 1 ? g[1] - g[0] : 1.0;
    const int kind = rnd.integer(0, 99);
    if (kind < 45) return rnd.uniform(std::min(first, last), std::max(first, last));
    if (kind < 55) return g[rnd.integer(0, static_cast<int>(g.size()) - 1)];
    // The signed step makes both formulas point outwards in either direction. With first = 4 and h
    // = -1, a draw of 2 gives 4 + 2 = 6, which lies outside a decreasing grid. A zero step gives
    // the end node itself.
    if (kind < 70)
        return rnd.chance(0.5) ? first - rnd.uniform(0, 3) * h : last + rnd.uniform(0, 3) * h;
    if (kind < 80) {
        // These lie so far out that a cell offset may not fit in int32_t: 3e9 * h is three billion
        // steps from zero, and 2147483647.5 is just above the largest int32_t. With zero spacing
        // the factor 1 keeps the fourth entry from collapsing to 0.
        const double far[] = {1e300, 1e20, 5e9, 3e9 * (h == 0 ? 1 : h), 2147483647.5};
        return (rnd.chance(0.5) ? 1 : -1) * far[rnd.integer(0, 4)];
    }
    if (kind < 88) return rnd.chance(0.5) ? inf : -inf;
    if (kind < 95) return nan;
    // The two zeros compare equal but differ in their sign bit, which a bitwise comparison of
    // results can reveal.
    return rnd.chance(0.5) ? 0.0 : -0.0;
}

// Gives an ordinary value in -10 to 10, or with probability unusual_rate one of five special
// values. The special ones test that NaN, infinities and signed zeros pass through the arithmetic
// in the same way as in the reference.
double make_node_value(Random& rnd, double unusual_rate) {
    if (!rnd.chance(unusual_rate)) return rnd.uniform(-10, 10);
    const double unusual[] = {nan, inf, -inf, -0.0, 0.0};
    return unusual[rnd.integer(0, 4)];
}

// One interpolation call with all its inputs. The first D - M dimensions each take one fixed
// coordinate from scalars, the last M each take a vector from queries, and the K arrays in nodes
// share the same grids. n has D entries and m has M.
struct Problem {
    int D, M, K;
    std::vector<int32_t> n;
    std::vector<std::vector<double>> grids, queries, nodes;
    std::vector<double> scalars;
    std::vector<int32_t> m;

    // The pointers refer to the vectors inside this Problem, so they hold only while it lives and
    // its vectors are not resized. The same goes for the two methods below.
    std::vector<const double*> grid_ptrs() const {
        std::vector<const double*> p;
        for (const auto& g : grids) p.push_back(g.data());
        return p;
    }
    std::vector<const double*> query_ptrs() const {
        std::vector<const double*> p;
        for (const auto& q : queries) p.push_back(q.data());
        return p;
    }
    std::vector<const double*> node_ptrs() const {
        std::vector<const double*> p;
        for (const auto& v : nodes) p.push_back(v.data());
        return p;
    }
    // One result per query value for M = 1, or one per pair for M = 2. The factors are widened
    // before multiplying, so the product is not formed in int32_t.
    size_t result_count() const { return M == 1 ? m[0] : size_t(m[0]) * size_t(m[1]); }
};

// All random choices come from rnd in a fixed order, so adding, removing or moving a draw changes
// every later problem of the test.
Problem make_problem(Random& rnd, int D, int M, int K) {
    Problem pr{D, M, K, {}, {}, {}, {}, {}, {}};
    // Mostly small grids; sometimes two-node grids, sometimes one big dimension
    // (up to about 2e5 nodes in all).
    for (int d = 0; d < D; ++d) pr.n.push_back(rnd.chance(0.2) ? 2 : rnd.integer(2, 7));
    if (rnd.chance(0.08)) {
        const int big_dim = rnd.integer(0, D - 1);
        // The other dimensions have at most 7 nodes each, so for D = 5 their product is at most
        // 7^4 = 2401. That leaves most at 83 or more and the big dimension at 20 nodes or more,
        // never below the two that make_grid needs.
        int32_t others = 1;
        for (int d = 0; d < D; ++d)
            if (d != big_dim) others *= pr.n[d];
        const int32_t most = 200000 / others;
        pr.n[big_dim] = rnd.integer(most / 4, most);
    }
    size_t total = 1;
    for (int d = 0; d < D; ++d) {
        pr.grids.push_back(make_grid(rnd, pr.n[d]));
        total *= static_cast<size_t>(pr.n[d]);
    }
    // With D = 3 and M = 2, dimension 0 gets the scalar, and the query vectors below belong to
    // dimensions 1 and 2, which is the index D - M + j.
    for (int d = 0; d < D - M; ++d) pr.scalars.push_back(make_coordinate(rnd, pr.grids[d]));
    for (int j = 0; j < M; ++j) {
        // The first query vector of a query grid crosses the kernel's chunks.
        const int32_t len =
            M == 1 ? rnd.integer(1, 150) : (j == 0 ? rnd.integer(1, 150) : rnd.integer(1, 6));
        std::vector<double> v(len);
        for (double& x : v) x = make_coordinate(rnd, pr.grids[D - M + j]);
        pr.queries.push_back(v);
        pr.m.push_back(len);
    }
    // Zero is listed twice, so about half the problems have only ordinary node values and a
    // mismatch there cannot be hidden by spreading NaNs.
    const double rates[] = {0.0, 0.0, 0.01, 0.1};
    const double rate = rates[rnd.integer(0, 3)];
    // With every node -0.0 the sign of a zero sum depends on how it is formed: starting from +0.0
    // would give +0.0, while adding only negative zeros keeps -0.0.
    const bool all_negative_zero = rnd.chance(0.03);
    for (int k = 0; k < K; ++k) {
        std::vector<double> v(total);
        for (double& x : v) x = all_negative_zero ? -0.0 : make_node_value(rnd, rate);
        pr.nodes.push_back(v);
    }
    return pr;
}

std::string describe(const Problem& pr) {
    std::string s = "D=" + std::to_string(pr.D) + " M=" + std::to_string(pr.M) +
                    " K=" + std::to_string(pr.K) + " n=";
    for (int32_t nd : pr.n) s += std::to_string(nd) + " ";
    s += "m=";
    for (int32_t md : pr.m) s += std::to_string(md) + " ";
    return s;
}

// Results beyond the m (or m1 * m2) values must stay untouched.
constexpr size_t guard = 3;
// A finite number, since a NaN would not compare equal to itself in the check for overwritten
// elements.
constexpr double guard_value = -12345.0;

// multilinear_batch on each lane path.
class MultilinearRandomBatch : public lane_path_test::LanePathTest {};
LANE_PATH_TESTS(MultilinearRandomBatch);

// The generator is seeded inside the test body, so each lane path gets the same sequence of
// problems and their failures can be compared.
TEST_P(MultilinearRandomBatch, MatchesReferenceBitwise) {
    Random rnd(20240611);
    int compared_cases = 0;
    for (int D = 2; D <= 5; ++D)
        for (int M = 1; M <= 2; ++M)
            for (int K = 1; K <= 4; ++K)
                for (int c = 0; c < 100; ++c) {
                    const Problem pr = make_problem(rnd, D, M, K);
                    const auto g = pr.grid_ptrs();
                    const auto q = pr.query_ptrs();
                    const auto V = pr.node_ptrs();
                    const size_t count = pr.result_count();

                    // Both result sets start from guard_value, so an element that the reference
                    // writes and the kernel leaves out shows up as a mismatch.
                    std::vector<std::vector<double>> want(K,
                                                          std::vector<double>(count, guard_value));
                    std::vector<double*> Rref;
                    for (int k = 0; k < K; ++k) Rref.push_back(want[k].data());
                    gridlin_reference::multilinear_batch(D, M, K, pr.n.data(), g.data(),
                                                         pr.scalars.data(), pr.m.data(), q.data(),
                                                         V.data(), Rref.data());
                    std::vector<std::vector<double>> got(
                        K, std::vector<double>(count + guard, guard_value));
                    std::vector<double*> R;
                    for (int k = 0; k < K; ++k) R.push_back(got[k].data());
                    gridlin::multilinear_batch(D, M, K, pr.n.data(), g.data(), pr.scalars.data(),
                                               pr.m.data(), q.data(), V.data(), R.data());
                    for (int k = 0; k < K; ++k) {
                        // memcmp compares the bits of the whole array at once, so -0.0 and 0.0
                        // count as different and equal NaN bits as equal. An ordinary == would get
                        // both wrong.
                        if (std::memcmp(got[k].data(), want[k].data(), count * sizeof(double)) !=
                            0) {
                            // This search has no bound of its own. It relies on memcmp having
                            // found a difference, so same_bits must tell apart whatever memcmp
                            // does.
                            size_t i = 0;
                            while (same_bits(got[k][i], want[k][i])) ++i;
                            ADD_FAILURE()
                                << path_name() << ": " << describe(pr) << " case " << c << " array "
                                << k << " element " << i << ": " << show(got[k][i])
                                << " vs reference " << show(want[k][i]);
                            // Stops at the first mismatch, so one defect does not flood the output
                            // with thousands of messages.
                            return;
                        }
                        for (size_t i = count; i < count + guard; ++i)
                            ASSERT_EQ(guard_value, got[k][i])
                                << describe(pr) << " wrote past its results";
                    }
                    ++compared_cases;
                }
    // Confirms that the loops covered all 3200 combinations, so a changed bound cannot quietly
    // shrink the test.
    EXPECT_EQ(4 * 2 * 4 * 100, compared_cases);
    std::printf("[ COUNT    ] %d randomized cases compared bitwise on %s\n", compared_cases,
                path_name());
}

// Reuses make_problem with M = 1 and K = 1 and turns it into a single point: the D - 1 scalars
// followed by the first query value make up the D coordinates.
TEST(MultilinearRandom, PointMatchesReferenceBitwise) {
    Random rnd(77031);
    for (int D = 2; D <= 5; ++D)
        for (int c = 0; c < 300; ++c) {
            const Problem pr = make_problem(rnd, D, 1, 1);
            const auto g = pr.grid_ptrs();
            std::vector<double> x(pr.scalars);
            x.push_back(pr.queries[0][0]);
            const double got =
                gridlin::multilinear_point(D, pr.n.data(), g.data(), x.data(), pr.nodes[0].data());
            const double want = gridlin_reference::multilinear_point(D, pr.n.data(), g.data(),
                                                                     x.data(), pr.nodes[0].data());
            ASSERT_TRUE(same_bits(got, want))
                << describe(pr) << ": " << show(got) << " vs " << show(want);
        }
}

// Checks the cell search alone, so a failure here points to the location step and not to the
// summation over nodes.
TEST(LocateCellRandom, MatchesReferenceBitwise) {
    Random rnd(5150);
    for (int c = 0; c < 20000; ++c) {
        const int32_t n = rnd.chance(0.2) ? 2 : rnd.integer(2, 50);
        const std::vector<double> g = make_grid(rnd, n);
        const double x = make_coordinate(rnd, g);
        const gridlin::CellWeights got = gridlin::locate_cell(n, g.data(), x);
        const gridlin_reference::Location want = gridlin_reference::locate_cell(n, g.data(), x);
        // The reference numbers cells from one and the kernel from zero, hence the + 1.
        ASSERT_EQ(want.cell, got.cell + 1) << "x = " << show(x) << ", n = " << n;
        ASSERT_TRUE(same_bits(want.w0, got.w0) && same_bits(want.w1, got.w1))
            << "x = " << show(x) << ": " << show(got.w0) << " " << show(got.w1) << " vs "
            << show(want.w0) << " " << show(want.w1);
    }
}

}  // namespace
