// The scattered-point kernel on every path against the literal reference,
// bit for bit, and against the line forms (gridlin's arithmetic location,
// gridlinr's search) at points that lie on a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "gridlin/multilinear.h"
#include "gridlinr/searched_batch.h"
#include "gridpts/points.h"
#include "gridpts/reference.h"
#include "lane_path_test.h"
#include "reference/bits.h"
#include "reference/random_numbers.h"

namespace {

using test_bits::inf, test_bits::nan, test_bits::same_bits, test_bits::show;
using test_random::Random;

// A grid vector of n nodes: equally spaced (kind 0) or not (1: squared,
// 2: random gaps), increasing or decreasing.
std::vector<double> random_grid(Random& r, int n, int kind) {
    std::vector<double> g(static_cast<size_t>(n));
    const double start = r.uniform(-5, 5), width = r.uniform(0.5, 20);
    for (int i = 0; i < n; ++i) {
        // u runs from exactly 0 to exactly 1, so n must be at least 2 or the division is 0 / 0;
        // Case draws 2 nodes or more.
        const double u = static_cast<double>(i) / (n - 1);
        g[i] = kind == 0   ? start + width * u
               : kind == 1 ? start + width * u * u
                           : (i == 0 ? start : g[i - 1] + r.uniform(0.01, 2));
    }
    // Rounding may make neighbours equal, so a node that is not above its predecessor moves to the
    // next double after it. Doing this before the reversal leaves a decreasing grid strict as
    // well.
    for (int i = 1; i < n; ++i)
        if (!(g[i] > g[i - 1])) g[i] = std::nextafter(g[i - 1], inf);
    if (r.chance(0.5)) std::reverse(g.begin(), g.end());
    return g;
}

// Inside, on nodes and the ends, just outside, far outside, infinite, NaN.
double random_coordinate(Random& r, const std::vector<double>& g) {
    const double lo = std::min(g.front(), g.back()), hi = std::max(g.front(), g.back());
    switch (r.integer(0, 11)) {
        case 0: return g[static_cast<size_t>(r.integer(0, static_cast<int>(g.size()) - 1))];
        case 1: return r.chance(0.5) ? std::nextafter(lo, -inf) : std::nextafter(hi, inf);
        case 2:
            return r.chance(0.5) ? lo - r.uniform(0, 3) * (hi - lo)
                                 : hi + r.uniform(0, 3) * (hi - lo);
        case 3: return r.chance(0.3) ? nan : r.chance(0.5) ? inf : -inf;
        default: return r.uniform(lo, hi);
    }
}

// One kernel call: D grids, K node arrays, N points.
struct Case {
    int D, K;
    int32_t N;
    std::vector<std::vector<double>> g, x, V;
    std::vector<int32_t> n;
    // Point into g, x and V of the same object. A copied Case would still point into the buffers
    // of its source, so a Case is built in place and not copied.
    std::vector<const double*> gp, xp, Vp;

    Case(Random& r, int D_, int K_, int32_t N_, int kind) : D(D_), K(K_), N(N_) {
        int64_t nodes = 1;
        for (int d = 0; d < D; ++d) {
            // Fewer nodes per dimension from D = 4 on keep the product small: at most 7^5 = 16807
            // values per array for D = 5, and 20^3 = 8000 for D = 3.
            n.push_back(r.integer(2, D >= 4 ? 7 : 20));
            g.push_back(random_grid(r, n[d], kind));
            nodes *= n[d];
        }
        x.resize(D);
        for (int32_t p = 0; p < N; ++p)
            for (int d = 0; d < D; ++d) x[d].push_back(random_coordinate(r, g[d]));
        for (int k = 0; k < K; ++k) {
            V.emplace_back();
            for (int64_t i = 0; i < nodes; ++i) {
                double v = r.uniform(-10, 10);
                // About one node value in a hundred is special: half of these are NaN, a quarter
                // -inf and a quarter -0.0, so a different order of operations or a lost sign of
                // zero can show in the results.
                if (r.chance(0.01)) v = r.chance(0.5) ? nan : r.chance(0.5) ? -inf : -0.0;
                V[k].push_back(v);
            }
        }
        // The pointers are taken last, because push_back may move a vector's buffer while it is
        // still growing.
        for (auto& a : g) gp.push_back(a.data());
        for (auto& a : x) xp.push_back(a.data());
        for (auto& a : V) Vp.push_back(a.data());
    }

    // Results of the reference or of the kernel (on the path of the test).
    std::vector<std::vector<double>> results(bool reference, bool searched, bool fill,
                                             double fill_value) const {
        // Both sides start from -1.0, so an element that only one of them writes differs unless
        // its result is itself -1.0.
        std::vector<std::vector<double>> R(K, std::vector<double>(static_cast<size_t>(N), -1.0));
        std::vector<double*> Rp;
        for (auto& a : R) Rp.push_back(a.data());
        const gridpts::PointsCall call{D,         K,         n.data(),  gp.data(), N,
                                       xp.data(), Vp.data(), Rp.data(), fill,      fill_value};
        if (!reference)
            (searched ? gridpts::scattered_searched : gridpts::scattered_arithmetic)(call);
        else
            gridpts_reference::points(searched, D, K, n.data(), gp.data(), N, xp.data(), Vp.data(),
                                      Rp.data(), fill, fill_value);
        return R;
    }
};

class ScatteredPoints : public lane_path_test::LanePathTest {};
LANE_PATH_TESTS(ScatteredPoints);

void scattered(bool searched, const gridpts::PointsCall& call) {
    (searched ? gridpts::scattered_searched : gridpts::scattered_arithmetic)(call);
}

TEST_P(ScatteredPoints, MatchTheReferenceBitForBit) {
    Random r(24);
    long checked = 0;
    for (int trial = 0; trial < 400; ++trial) {
        // The trial number is split into digits that cycle at different rates. Trial 27 gives D =
        // 1 + 2 = 3, K = 1 + 5 % 4 = 2 and kind = 1, searched and without fill.
        const int D = 1 + trial % 5, K = 1 + trial / 5 % 4, kind = trial / 20 % 3;
        const bool searched = trial % 2 == 1, fill = trial / 40 % 2 == 1;
        // The jump comes before the Case is drawn, so a skipped trial uses no random numbers for
        // it. Trial 22 (arithmetic, kind 1) is skipped; 28 is a multiple of 7 and runs on a
        // squared grid.
        if (!searched && kind != 0 && trial % 7 != 0) continue;  // mostly equally spaced
        const double fill_value = trial % 3 == 0 ? nan : -7.25;
        const Case c(r, D, K, r.integer(0, 37), kind);
        const auto want = c.results(true, searched, fill, fill_value);
        const auto got = c.results(false, searched, fill, fill_value);
        for (int k = 0; k < K; ++k)
            for (int32_t p = 0; p < c.N; ++p) {
                ASSERT_TRUE(same_bits(got[k][p], want[k][p]))
                    << path_name() << (searched ? " search" : " arithmetic") << ", D = " << D
                    << ", fill " << fill << ", point " << p << " array " << k << ": "
                    << show(got[k][p]) << " != " << show(want[k][p]);
                ++checked;
            }
    }
    std::printf("scattered results equal to the reference: %ld\n", checked);
}

// Points on a line of the grid: fixed coordinates but one, or two (a query
// grid), evaluated by the line forms and by the scattered kernel.
TEST_P(ScatteredPoints, PointsOnALineGetTheLineFormsBits) {
    Random r(7);
    long checked = 0;
    for (int trial = 0; trial < 160; ++trial) {
        // Trial 20 gives D = 2, K = 1 + 5 % 4 = 2, the arithmetic form and M = 2: a query grid
        // over both dimensions, with no fixed coordinate.
        const int D = 2 + trial % 4, K = 1 + trial / 4 % 4;
        const bool searched = trial / 32 % 2 == 1;
        const int M =
            searched && D == 2 ? 1 : 1 + trial / 16 % 2;  // gridlinr has no 2-D query grid
        // No points are drawn here (N = 0): only the grids and node arrays are used, and the
        // points are laid out below. The search gets unequal spacing, the arithmetic form equal
        // spacing.
        const Case c(r, D, K, 0, searched ? 1 + trial % 2 : 0);
        std::vector<double> s;
        for (int d = 0; d < D - M; ++d) s.push_back(random_coordinate(r, c.g[d]));
        // An extra element past the D - M fixed coordinates, so that s.data() points at an element
        // when D = M = 2 leaves none.
        s.push_back(0);
        std::vector<std::vector<double>> q(M);
        std::vector<int32_t> m;
        for (int j = 0; j < M; ++j) {
            m.push_back(r.integer(1, 29));
            // The queries run over the last M dimensions, so query j takes its coordinates from
            // grid D - M + j.
            for (int32_t p = 0; p < m[j]; ++p) q[j].push_back(random_coordinate(r, c.g[D - M + j]));
        }
        const int32_t N = M == 1 ? m[0] : m[0] * m[1];
        std::vector<const double*> qp;
        for (auto& a : q) qp.push_back(a.data());
        std::vector<std::vector<double>> line(K, std::vector<double>(N)),
            points(K, std::vector<double>(N)), x(D, std::vector<double>(N));
        // Lists the points in the order of the line forms' results, the first query varying
        // fastest. With m = {5, 3}, point 7 takes q[0][7 % 5 = 2] and q[1][7 / 5 = 1].
        for (int32_t p = 0; p < N; ++p) {
            for (int d = 0; d < D - M; ++d) x[d][p] = s[d];
            if (M == 1) {
                x[D - 1][p] = q[0][p];
            } else {
                x[D - 2][p] = q[0][p % m[0]];
                x[D - 1][p] = q[1][p / m[0]];
            }
        }
        std::vector<double*> Lp, Pp;
        std::vector<const double*> xp;
        for (auto& a : line) Lp.push_back(a.data());
        for (auto& a : points) Pp.push_back(a.data());
        for (auto& a : x) xp.push_back(a.data());
        {
            if (searched)
                gridlinr::searched_batch(D, M, K, c.n.data(), c.gp.data(), s.data(), m.data(),
                                         qp.data(), c.Vp.data(), Lp.data());
            else
                gridlin::multilinear_batch(D, M, K, c.n.data(), c.gp.data(), s.data(), m.data(),
                                           qp.data(), c.Vp.data(), Lp.data());
            // Fill is off, as the line forms are given no fill value, so points beyond the ends
            // extrapolate on both sides of the comparison.
            scattered(searched, gridpts::PointsCall{D, K, c.n.data(), c.gp.data(), N, xp.data(),
                                                    c.Vp.data(), Pp.data(), false, 0});
            for (int k = 0; k < K; ++k)
                for (int32_t p = 0; p < N; ++p) {
                    ASSERT_TRUE(same_bits(points[k][p], line[k][p]))
                        << path_name() << (searched ? " search" : " arithmetic") << ", D = " << D
                        << ", M = " << M << ", point " << p << ": " << show(points[k][p])
                        << " != " << show(line[k][p]);
                    ++checked;
                }
        }
    }
    std::printf("scattered results equal to the line forms': %ld\n", checked);
}

// Fill values: the boundary is inside, a step beyond is outside (infinities
// too), NaN never is; without fill the same points extrapolate.
TEST_P(ScatteredPoints, FillValueOnlyBeyondTheEndNodes) {
    const std::vector<double> g1 = {0, 1, 2}, g2 = {10, 0};  // the second decreasing
    const std::vector<double> V = {1, 2, 3, 4, 5, 6};        // V(j1, j2) = j1 + 3 (j2 - 1)
    struct Point {
        double x1, x2;
        double value, filled;
    };
    // The first double below 0. Its interpolated value still rounds to that of the boundary, 2.5,
    // so only a comparison of the coordinate itself can tell that it is outside.
    const double below = std::nextafter(0.0, -1.0);
    // The first row lies midway in both dimensions: j1 = 1.5 and j2 = 1.5 give 1.5 + 3 * 0.5 = 3.
    // For {3, 10} the last interval continues to j1 = 4, so the plain value is 4 and the filled
    // one -1.
    const Point points[] = {
        {0.5, 5, 3, 3},     {0, 10, 1, 1},       {2, 0, 6, 6},
        {3, 10, 4, -1},     {below, 5, 2.5, -1}, {1, -inf, inf, -1},
        {nan, 5, nan, nan}, {1, nan, nan, nan},  {inf, 0, inf, -1},
    };
    const int32_t n[2] = {3, 2};
    const double* g[2] = {g1.data(), g2.data()};
    for (bool searched : {false, true}) {
        for (const Point& p : points) {
            const double* x[2] = {&p.x1, &p.x2};
            const double* Vp[1] = {V.data()};
            double plain = 0, filled = 0;
            double* R1[1] = {&plain};
            double* R2[1] = {&filled};
            scattered(searched, {2, 1, n, g, 1, x, Vp, R1, false, 0});
            scattered(searched, {2, 1, n, g, 1, x, Vp, R2, true, -1});
            // NaN is unequal to itself, so EXPECT_EQ would fail on a correct result; a NaN
            // coordinate must give NaN even with fill on.
            if (std::isnan(p.value)) {
                EXPECT_TRUE(std::isnan(plain) && std::isnan(filled)) << p.x1 << ", " << p.x2;
                continue;
            }
            // At an infinite coordinate the interpolation can meet inf - inf, so the unfilled
            // result is compared only for finite values; the filled one is checked in both cases.
            if (!std::isinf(p.value)) {
                EXPECT_EQ(plain, p.value) << p.x1 << ", " << p.x2;
            }
            EXPECT_EQ(filled, p.filled) << path_name() << ": " << p.x1 << ", " << p.x2;
        }
    }
}

}  // namespace
