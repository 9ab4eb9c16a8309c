// The searched interpolation against the literal reference, bit for bit, and
// against gridlin's arithmetic location on equally spaced grids.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "gridlin/locate_cell.h"
#include "gridlin/multilinear.h"
#include "gridlinr/monotone.h"
#include "gridlinr/searched_axis.h"
#include "gridlinr/searched_batch.h"
#include "lane_path_test.h"
#include "reference/bits.h"
#include "gridlinr/reference.h"
#include "reference/random_numbers.h"

namespace {

using test_bits::inf, test_bits::nan, test_bits::same_bits, test_bits::show;

using test_random::Random;

// Locates x by building the search axis afresh for each call. The bucket table is static, so it is
// allocated once at its largest size and then shared by all calls; two threads must not run this
// at the same time.
gridlin::CellWeights searched(const std::vector<double>& g, double x) {
    static std::vector<int32_t> table(gridlinr::max_buckets);
    return gridlinr::locate_searched(
        gridlinr::make_searched_axis(static_cast<int32_t>(g.size()), g.data(), table.data()), x);
}

// Checks cells and weights worked out by hand, so it does not depend on the reference being right.
TEST(SearchedCell, EnclosingCellOfEachCoordinateInBothDirections) {
    struct Case {
        double x;
        int32_t up_cell;    // on 0, 1, 3, 4
        int32_t down_cell;  // on 4, 3, 1, 0
    };
    const std::vector<double> up = {0, 1, 3, 4}, down = {4, 3, 1, 0};
    // Each row holds x, then the cell on each grid. For x = 1 the node has index 1 going up and
    // index 2 going down, and it starts its cell in both, giving 1 and 2. The last node has no
    // cell of its own, so 4 on the increasing grid falls in cell 2. Infinities go to the end cells
    // and NaN to cell 0.
    const Case cases[] = {
        {-1, 0, 2},  {0, 0, 2}, {0.5, 0, 2}, {1, 1, 2},    {2.5, 1, 1}, {3, 2, 1},
        {3.5, 2, 0}, {4, 2, 0}, {5, 2, 0},   {-inf, 0, 2}, {inf, 2, 0}, {nan, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(searched(up, c.x).cell, c.up_cell) << "increasing, x = " << c.x;
        EXPECT_EQ(searched(down, c.x).cell, c.down_cell) << "decreasing, x = " << c.x;
    }
    // On an interior node the node starts its cell: weights (1, 0) exactly.
    const gridlin::CellWeights on = searched(up, 3);
    EXPECT_TRUE(on.cell == 2 && same_bits(on.w0, 1.0) && same_bits(on.w1, 0.0));
    // Outside: linear extrapolation from the end cell.
    const gridlin::CellWeights below = searched(up, -1), beyond = searched(down, -1);
    // Cell 0 spans 0 to 1, so x = -1 gives w1 = (-1 - 0) / 1 = -1 and w0 = 2.
    EXPECT_TRUE(same_bits(below.w0, 2.0) && same_bits(below.w1, -1.0));
    // On the decreasing grid the last cell runs from 1 to 0, so x = -1 gives w1 = (-1 - 1) / (0 -
    // 1) = 2 and w0 = -1.
    EXPECT_TRUE(beyond.cell == 2 && same_bits(beyond.w1, 2.0) && same_bits(beyond.w0, -1.0));
    // NaN still gets a valid cell number, so reading nodes stays in range; the weights carry the
    // NaN into the result.
    const gridlin::CellWeights undefined = searched(up, nan);
    EXPECT_TRUE(std::isnan(undefined.w0) && std::isnan(undefined.w1));
}

// The check returns the zero-based index of the first node of the offending pair, or -1 when the
// grid is strictly increasing or strictly decreasing.
TEST(SearchedCell, MonotoneCheckNamesTheFirstPairOutOfOrder) {
    struct Case {
        std::vector<double> g;
        int32_t pair;
    };
    // In {0, 1, 2, 1.5} the grid rises until the pair 2, 1.5, which starts at index 2. Equal
    // neighbours count as out of order, including -0.0 and 0.0, and so does a pair with a NaN. An
    // infinite end is accepted.
    const Case cases[] = {
        {{0, 1}, -1},        {{1, 0}, -1},      {{0, 1e-300, 1, inf}, -1}, {{1, 1}, 0},
        {{nan, 1, 2}, 0},    {{0, nan, 2}, 0},  {{0, 1, nan}, 1},          {{0, 1, 1, 2}, 1},
        {{0, 1, 2, 1.5}, 2}, {{3, 2, 1, 1}, 2}, {{3, 2, 2.5}, 1},          {{-0.0, 0.0, 1}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gridlinr::first_unordered_pair(static_cast<int32_t>(c.g.size()), c.g.data()),
                  c.pair)
            << "grid of " << c.g.size() << " starting " << c.g[0] << ", " << c.g[1];
}

// A strictly monotone grid of n nodes: equally spaced, squared, logarithmic,
// random gaps over six orders of magnitude, or with infinite ends.
std::vector<double> random_grid(Random& r, int n, int kind) {
    std::vector<double> g(static_cast<size_t>(n));
    const double start = r.uniform(-5, 5), width = r.uniform(0.5, 20);
    for (int i = 0; i < n; ++i) {
        // Runs from 0 at the first node to 1 at the last, so n must be at least 2 to avoid
        // dividing by zero.
        const double u = static_cast<double>(i) / (n - 1);
        switch (kind) {
            case 0: g[i] = start + width * u; break;
            // Squaring crowds the nodes near the start: with n = 3000 the first gap is width /
            // 2999^2, about a ten-millionth of the width.
            case 1: g[i] = start + width * u * u; break;
            // Rises by log1p(1e4), about 9.21, over the whole grid, with the gaps shrinking
            // towards the end. width is not used here.
            case 2: g[i] = start + std::log1p(1e4 * u); break;
            // Gaps lie between 1e-6 and 1 whatever their neighbours are. Kind 4 is built here too
            // and gets its infinite ends below.
            default: g[i] = i == 0 ? start : g[i - 1] + std::pow(10.0, r.uniform(-6, 0)); break;
        }
    }
    // Goes upwards so that each node is compared with its already corrected predecessor; a run of
    // equal nodes becomes a chain of neighbouring doubles.
    for (int i = 1; i < n; ++i)  // rounding may repeat a node of the dense end
        if (!(g[i] > g[i - 1])) g[i] = std::nextafter(g[i - 1], inf);
    // Needs four nodes, so that at least two finite ones remain between the infinite ends.
    // random_coordinate falls back on g[1] and g[n - 2], which must then be finite.
    if (kind == 4 && n >= 4) g.front() = -inf, g.back() = inf;
    // Reversing comes last, because the steps above assume an increasing grid.
    if (r.chance(0.5)) std::reverse(g.begin(), g.end());
    return g;
}

// Coordinates inside, on nodes, next to nodes, outside, infinite and NaN.
double random_coordinate(Random& r, const std::vector<double>& g) {
    const size_t n = g.size();
    double lo = std::min(g.front(), g.back()), hi = std::max(g.front(), g.back());
    // An infinite end would make hi - lo infinite and spoil the formulas below, so the range is
    // then taken from the finite inner nodes, widened by one.
    if (!std::isfinite(lo) || !std::isfinite(hi)) lo = g[1] - 1, hi = g[n - 2] + 1;
    switch (r.integer(0, 9)) {
        case 0: return g[static_cast<size_t>(r.integer(0, static_cast<int>(n) - 1))];
        case 1:
            // Takes an interior node and moves to the neighbouring double on either side, where a
            // wrong comparison would choose the wrong cell. The bounds are 1 to 3 for n = 5; for n
            // = 2 there is no interior node, and the added 1 makes them 1 to 1, the last node.
            return std::nextafter(
                g[static_cast<size_t>(r.integer(1, static_cast<int>(n) - 2 + (n == 2)))],
                r.chance(0.5) ? inf : -inf);
        case 2:
            // Up to three times the width of the range beyond either end.
            return r.chance(0.5) ? lo - r.uniform(0, 3) * (hi - lo)
                                 : hi + r.uniform(0, 3) * (hi - lo);
        case 3: return r.chance(0.3) ? nan : r.chance(0.5) ? inf : -inf;
        default: {  // uniform in the range, or concentrated where a squared grid is dense
            const double u = r.uniform(0, 1);
            // Cubing moves half of those draws into the first eighth of the range, since 0.5 cubed
            // is 0.125.
            return lo + (hi - lo) * (r.chance(0.5) ? u : u * u * u);
        }
    }
}

TEST(SearchedCell, SameCellAndWeightsAsAScanOfEveryNode) {
    Random r(11);
    long checked = 0;
    for (int trial = 0; trial < 600; ++trial) {
        // Every third grid is tiny and the rest have up to 3000 nodes. As 3 and 5 share no factor,
        // each of the five grid kinds meets both sizes.
        const int n = trial % 3 == 0 ? r.integer(2, 6) : r.integer(2, 3000);
        const std::vector<double> g = random_grid(r, n, trial % 5);
        for (int p = 0; p < 200; ++p) {
            const double x = random_coordinate(r, g);
            const gridlin::CellWeights got = searched(g, x);
            const gridlinr_reference::Location want =
                gridlinr_reference::locate_cell(n, g.data(), x);
            // The reference numbers its cells from one, so the searched cell is raised by one
            // before comparing.
            ASSERT_EQ(got.cell + 1, want.cell)
                << "n = " << n << ", kind " << trial % 5 << ", x = " << show(x);
            ASSERT_TRUE(same_bits(got.w0, want.w0) && same_bits(got.w1, want.w1))
                << "x = " << show(x);
            ++checked;
        }
    }
    std::printf("searched cells equal to the scan: %ld coordinates\n", checked);
}

// One call of D, M, K on random grids of the given kinds.
struct Call {
    int D, M, K;
    std::vector<std::vector<double>> g, q, V;
    std::vector<int32_t> n, m;
    std::vector<double> s;
    // These point into the vectors of this same object, so a copied Call would still point at the
    // data of the original.
    std::vector<const double*> gp, qp, Vp;
    int64_t points = 1;

    // Draws a whole problem. A negative kind asks for equally spaced grids and finite node values,
    // which the comparison with gridlin needs; 0 to 4 choose the spacing of random_grid and allow
    // special node values.
    Call(Random& r, int D_, int M_, int K_, int kind) : D(D_), M(M_), K(K_) {
        int64_t nodes = 1;
        for (int d = 0; d < D; ++d) {
            // Halved from D = 4 on, to 30 and 4 nodes. The largest configuration, D = 5 with M =
            // 2, then stays within 4^3 * 30^2 = 57600 nodes per array.
            const int most = d >= D - M ? 60 : 8;  // the query dimensions longer
            n.push_back(r.integer(2, D >= 4 ? most / 2 : most));
            // Kind 4 is replaced by 3, so the batch grids keep finite ends.
            g.push_back(kind < 0 ? equally_spaced(r, n[d])
                                 : random_grid(r, n[d], kind == 4 ? 3 : kind));
            nodes *= n[d];
        }
        for (int d = 0; d < D - M; ++d) s.push_back(random_coordinate(r, g[d]));
        for (int j = 0; j < M; ++j) {
            m.push_back(r.integer(1, 25));
            q.emplace_back();
            for (int p = 0; p < m[j]; ++p) q[j].push_back(random_coordinate(r, g[D - M + j]));
            points *= m[j];
        }
        for (int k = 0; k < K; ++k) {
            V.emplace_back();
            for (int64_t i = 0; i < nodes; ++i) {
                double v = r.uniform(-10, 10);
                // About one value in a hundred is special: half of these NaN, a quarter -inf and a
                // quarter -0.0.
                if (kind >= 0 && r.chance(0.01))
                    v = r.chance(0.5) ? nan : r.chance(0.5) ? -inf : -0.0;
                V[k].push_back(v);
            }
        }
        s.push_back(0);  // data() stays valid
        // Addresses are taken only now, when no vector grows any more, since a later push_back
        // could move the data and leave a pointer dangling.
        for (auto& x : g) gp.push_back(x.data());
        for (auto& x : q) qp.push_back(x.data());
        for (auto& x : V) Vp.push_back(x.data());
    }
    static std::vector<double> equally_spaced(Random& r, int n) {
        const double start = r.uniform(-5, 5), h = (r.chance(0.5) ? -1 : 1) * r.uniform(0.05, 2);
        std::vector<double> g;
        for (int i = 0; i < n; ++i) g.push_back(start + h * i);
        return g;
    }
    // Runs the same inputs through one of three implementations. arithmetic chooses gridlin's and
    // wins over reference; with both false the searched batch runs.
    std::vector<std::vector<double>> results(bool reference, bool arithmetic = false) const {
        std::vector<std::vector<double>> R(K,
                                           std::vector<double>(static_cast<size_t>(points), -1.0));
        std::vector<double*> Rp;
        for (auto& x : R) Rp.push_back(x.data());
        if (arithmetic)
            gridlin::multilinear_batch(D, M, K, n.data(), gp.data(), s.data(), m.data(), qp.data(),
                                       Vp.data(), Rp.data());
        else if (reference)
            gridlinr_reference::multilinear_batch(D, M, K, n.data(), gp.data(), s.data(), m.data(),
                                                  qp.data(), Vp.data(), Rp.data());
        else
            gridlinr::searched_batch(D, M, K, n.data(), gp.data(), s.data(), m.data(), qp.data(),
                                     Vp.data(), Rp.data());
        return R;
    }
    // The coordinates of result point at (p fastest).
    std::vector<double> point(int64_t at) const {
        // Leaves out the extra zero appended to s by the constructor. For M = 2 and m[0] = 4,
        // point 9 takes q[0][9 % 4 = 1] and q[1][9 / 4 = 2].
        std::vector<double> x(s.begin(), s.begin() + (D - M));
        if (M == 1)
            x.push_back(q[0][at]);
        else
            x.push_back(q[0][at % m[0]]), x.push_back(q[1][at / m[0]]);
        return x;
    }
};

// Each entry is in the order D, K, M, while the constructor of Call takes D, M, K; hence c[0],
// c[2], c[1] at both uses.
const int configurations[][3] = {{2, 1, 1}, {3, 1, 1}, {3, 2, 1}, {3, 3, 2}, {4, 1, 2}, {4, 2, 1},
                                 {4, 2, 2}, {4, 3, 1}, {4, 4, 1}, {5, 2, 2}, {5, 3, 1}, {5, 3, 2}};

// The searched batch on each lane path.
class SearchedBatchPaths : public lane_path_test::LanePathTest {};
LANE_PATH_TESTS(SearchedBatchPaths);

// Seeded in the body, so each lane path sees the same calls. With 40 trials, each of the five
// kinds comes up eight times per configuration.
TEST_P(SearchedBatchPaths, BitForBitWithTheReferenceOnGridsOfAnySpacing) {
    Random r(23);
    long values = 0;
    for (const auto& c : configurations)
        for (int trial = 0; trial < 40; ++trial) {
            const Call call(r, c[0], c[2], c[1], trial % 5);
            const auto want = call.results(true);
            const auto got = call.results(false);
            for (int k = 0; k < call.K; ++k)
                for (int64_t p = 0; p < call.points; ++p, ++values)
                    ASSERT_TRUE(same_bits(got[k][p], want[k][p]))
                        << "D K M " << c[0] << c[1] << c[2] << ", array " << k << ", point " << p
                        << ": " << show(got[k][p]) << " != " << show(want[k][p]);
        }
    std::printf("searched batch equal to the reference on %s: %ld values\n", path_name(), values);
}

// On equally spaced grids: where gridlin's arithmetic location and the search
// find the same cells the results are the same bits. Where they differ with
// the coordinate on an interior node, both weight pairs select that node
// alone, and (finite node values) the results are still the same bits. They
// may also differ next to a node, where the arithmetic offset rounds onto the
// node: gridlin then extrapolates by a hair from the neighbouring cell.
TEST(SearchedBatch, EqualsArithmeticLocationOnEquallySpacedGrids) {
    Random r(37);
    long same_cells = 0, on_nodes = 0, next_to_nodes = 0;
    for (const auto& c : configurations)
        for (int trial = 0; trial < 60; ++trial) {
            const Call call(r, c[0], c[2], c[1], -1);
            const auto got = call.results(false), want = call.results(false, true);
            for (int64_t p = 0; p < call.points; ++p) {
                const std::vector<double> x = call.point(p);
                // The flags gather over all D coordinates of the point, because one dimension
                // located differently is enough to change how its result may be compared.
                bool on_node = false, next_to_node = false;
                for (int d = 0; d < call.D; ++d) {
                    const std::vector<double>& g = call.g[d];
                    const gridlin::CellWeights a = gridlin::locate_cell(call.n[d], g.data(), x[d]);
                    const gridlin::CellWeights b = searched(g, x[d]);
                    if (a.cell == b.cell) {
                        // The same cell must give the same weights to the last bit, which is what
                        // lets the results be compared bitwise further down.
                        ASSERT_TRUE(same_bits(a.w0, b.w0) && same_bits(a.w1, b.w1));
                    } else if (a.cell + 1 == b.cell && x[d] == g[b.cell]) {
                        on_node = true;  // (a zero weight may be -0.0 on a decreasing grid)
                        // On the grid 0, 1, 2 at x = 1, the arithmetic location may give cell 0
                        // with weights (0, 1) and the search gives cell 1 with (1, 0). Both pick
                        // out node 1 alone.
                        ASSERT_TRUE(a.w0 == 0.0 && a.w1 == 1.0 && b.w0 == 1.0 && b.w1 == 0.0);
                    } else {
                        next_to_node = true;
                        // Any other disagreement must be between adjacent cells, with one
                        // arithmetic weight almost zero, so that x is practically on the shared
                        // node.
                        ASSERT_EQ(std::abs(a.cell - b.cell), 1) << "x = " << show(x[d]);
                        ASSERT_LT(std::min(std::abs(a.w1), std::abs(a.w0)), 1e-12)
                            << "x = " << show(x[d]);
                    }
                }
                // Takes precedence over on_node: a single such dimension exempts the whole point
                // from the bitwise check, and it is only counted.
                if (next_to_node) {
                    ++next_to_nodes;
                    continue;
                }
                ++(on_node ? on_nodes : same_cells);
                for (int k = 0; k < call.K; ++k)
                    ASSERT_TRUE(same_bits(got[k][p], want[k][p]))
                        << "D K M " << c[0] << c[1] << c[2] << ", point " << p
                        << (on_node ? " (on a node)" : "");
            }
        }
    std::printf(
        "equally spaced: equal bits at %ld points in the same cells and %ld on nodes located "
        "apart; %ld next to a node located apart\n",
        same_cells, on_nodes, next_to_nodes);
    // Makes sure the sample really contained nodes located differently; otherwise that branch
    // could go untested while the test passed.
    EXPECT_GT(on_nodes, 0);
}

// With m[0] = 0 there are no result points, so the call must return without writing. The 7 placed
// in out beforehand would show a stray write to the first element.
TEST(SearchedBatch, EmptyQueryLeavesResultsUntouched) {
    const std::vector<double> g1 = {0, 1, 3}, g2 = {0, 2}, V = {1, 2, 3, 4, 5, 6}, v;
    const double* g[] = {g1.data(), g2.data()};
    const double* q[] = {v.data()};
    const double* Vp[] = {V.data()};
    double out = 7;
    double* R[] = {&out};
    const int32_t n[] = {3, 2}, m[] = {0};
    const double s[] = {0.5};
    gridlinr::searched_batch(2, 1, 1, n, g, s, m, q, Vp, R);
    EXPECT_EQ(out, 7);
}

}  // namespace
