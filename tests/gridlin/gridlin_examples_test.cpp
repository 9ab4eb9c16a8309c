// The worked examples of cell location and multilinear evaluation, checked on
// the kernels and on the literal reference alike.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bitwise.h"
#include "gridlin/locate_cell.h"
#include "gridlin/multilinear.h"
#include "gridlin/reference.h"

namespace {

using gridlin_test::inf, gridlin_test::nan, gridlin_test::same_bits, gridlin_test::show;

// A weight matches when it has the expected bits, or is NaN where NaN is expected.
void expect_weight(double expected, double actual, const char* what, const char* which) {
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << what << ": " << which << " = " << show(actual);
    else
        EXPECT_TRUE(same_bits(expected, actual))
            << what << ": " << which << " = " << show(actual) << ", expected " << show(expected);
}

struct LocateCase {
    const char* what;
    std::vector<double> grid;
    double x;
    int32_t cell;  // 1-based
    double w0, w1;
};

TEST(LocateCell, WorkedCases) {
    const std::vector<double> up = {0, 1, 2, 3, 4};
    const std::vector<double> down = {4, 3, 2, 1, 0};
    const LocateCase cases[] = {
        {"x = g(1)", up, 0.0, 1, 1.0, 0.0},
        {"x = -0.0 = g(1): t keeps the sign", up, -0.0, 1, 1.0, -0.0},
        {"x = g(n): cell n limited to n-1", up, 4.0, 4, 0.0, 1.0},
        {"interior node", up, 2.0, 3, 1.0, 0.0},
        {"one spacing below g(1)", up, -1.0, 1, 2.0, -1.0},
        {"far above", up, 1e300, 4, 1.0 - (1e300 - 3.0), 1e300 - 3.0},
        {"offset beyond 32 bits above", up, 5e9, 4, 1.0 - (5e9 - 3.0), 5e9 - 3.0},
        {"offset beyond 32 bits below", up, -5e9, 1, 1.0 + 5e9, -5e9},
        {"+inf", up, inf, 4, -inf, inf},
        {"-inf", up, -inf, 1, inf, -inf},
        {"NaN", up, nan, 1, nan, nan},
        {"n = 2, inside", {0, 1}, 0.25, 1, 0.75, 0.25},
        {"n = 2, above", {0, 1}, 7.0, 1, -6.0, 7.0},
        {"n = 2, below", {0, 1}, -7.0, 1, 8.0, -7.0},
        {"unequal grid: cell from the first spacing", {0, 1, 3, 4}, 2.5, 3, 1.5, -0.5},
        {"decreasing, inside", down, 2.5, 2, 0.5, 0.5},
        {"decreasing, above g(1)", down, 5.0, 1, 2.0, -1.0},
        {"decreasing, below g(n)", down, -1.0, 4, -1.0, 2.0},
        {"equal first nodes, x above: +inf offset", {1, 1, 2}, 1.5, 2, 0.5, 0.5},
        {"equal first nodes, x = g(1): 0/0 offset", {1, 1, 2}, 1.0, 1, nan, nan},
        {"equal first nodes, x below: -inf offset", {1, 1, 2}, 0.5, 1, inf, -inf},
    };
    for (const LocateCase& c : cases) {
        const int32_t n = static_cast<int32_t>(c.grid.size());
        const gridlin::CellWeights got = gridlin::locate_cell(n, c.grid.data(), c.x);
        EXPECT_EQ(c.cell, got.cell + 1) << c.what;
        expect_weight(c.w0, got.w0, c.what, "w0");
        expect_weight(c.w1, got.w1, c.what, "w1");

        const gridlin_reference::Location ref =
            gridlin_reference::locate_cell(n, c.grid.data(), c.x);
        EXPECT_EQ(c.cell, ref.cell) << c.what << " (reference)";
        expect_weight(c.w0, ref.w0, c.what, "reference w0");
        expect_weight(c.w1, ref.w1, c.what, "reference w1");
    }
}

// On a grid whose spacing is not exact in binary, a coordinate equal to an
// interior node lands in either neighbouring cell, but picks that node alone.
TEST(LocateCell, InteriorNodePicksItsNode) {
    std::vector<double> grid(40);
    for (size_t j = 0; j < grid.size(); ++j) grid[j] = -1.3 + 0.1 * static_cast<double>(j);
    const int32_t n = static_cast<int32_t>(grid.size());
    for (int32_t k = 1; k + 1 < n; ++k) {
        const gridlin::CellWeights w = gridlin::locate_cell(n, grid.data(), grid[k]);
        if (w.cell == k) {
            EXPECT_EQ(1.0, w.w0) << "node " << k;
            EXPECT_EQ(0.0, w.w1) << "node " << k;
        } else {
            EXPECT_EQ(k - 1, w.cell) << "node " << k;
            EXPECT_EQ(0.0, w.w0) << "node " << k;
            EXPECT_EQ(1.0, w.w1) << "node " << k;
        }
    }
}

// g1 = (0, 1, 2), g2 = (0, 10), V(j1, j2) = j1 + 3 (j2 - 1).
struct SmallGrid {
    std::vector<double> g1{0, 1, 2}, g2{0, 10};
    std::vector<double> V{1, 2, 3, 4, 5, 6};
    int32_t n[2] = {3, 2};
    const double* g[2] = {g1.data(), g2.data()};

    double point(double x1, double x2) const {
        const double x[2] = {x1, x2};
        return gridlin::multilinear_point(2, n, g, x, V.data());
    }
    double reference_point(double x1, double x2) const {
        const double x[2] = {x1, x2};
        return gridlin_reference::multilinear_point(2, n, g, x, V.data());
    }
};

TEST(Multilinear, TwoDimensionalExample) {
    SmallGrid grid;
    EXPECT_TRUE(same_bits(3.0, grid.point(0.5, 5)));
    EXPECT_TRUE(same_bits(3.0, grid.reference_point(0.5, 5)));

    // Scalar x1 = 0.5, query vector (5, 10): the second point is on the last
    // node of dimension 2 (cell 1, weight 1 on its upper node).
    const double s[1] = {0.5};
    const double v[2] = {5, 10};
    const int32_t m[1] = {2};
    const double* q[1] = {v};
    const double* V[1] = {grid.V.data()};
    double result[2] = {-1, -1};
    double* R[1] = {result};
    gridlin::multilinear_batch(2, 1, 1, grid.n, grid.g, s, m, q, V, R);
    EXPECT_TRUE(same_bits(3.0, result[0])) << show(result[0]);
    EXPECT_TRUE(same_bits(4.5, result[1])) << show(result[1]);
}

// Outside the grid in dimension 1 the value extrapolates linearly from the
// end cell; on a bilinear function with exact weights it is the function.
TEST(Multilinear, ExtrapolatesLinearly) {
    SmallGrid grid;
    grid.g2 = {0, 1};
    grid.g[1] = grid.g2.data();
    for (int j2 = 0; j2 < 2; ++j2)
        for (int j1 = 0; j1 < 3; ++j1) grid.V[j1 + 3 * j2] = j1 + 2.0 * j2;  // x1 + 2 x2
    EXPECT_TRUE(same_bits(4.5, grid.point(3.5, 0.5))) << show(grid.point(3.5, 0.5));
    EXPECT_TRUE(same_bits(-1.0, grid.point(-2.0, 0.5))) << show(grid.point(-2.0, 0.5));
}

TEST(Multilinear, AllNegativeZeroTermsGivePositiveZero) {
    SmallGrid grid;
    for (double& v : grid.V) v = -0.0;
    EXPECT_TRUE(same_bits(0.0, grid.point(0.5, 5))) << show(grid.point(0.5, 5));
    EXPECT_TRUE(same_bits(0.0, grid.point(1, 0))) << show(grid.point(1, 0));  // on a node
    EXPECT_TRUE(same_bits(0.0, grid.reference_point(0.5, 5)));
}

// At x1 = 0 the corners with j1 = 2 have weight exactly 0; they still count.
TEST(Multilinear, NonFiniteAtZeroWeightCornerReachesResult) {
    for (double bad : {nan, inf, -inf}) {
        SmallGrid grid;
        grid.V[1] = bad;  // node (2, 1)
        EXPECT_TRUE(std::isnan(grid.point(0.0, 5)))
            << show(bad) << " -> " << show(grid.point(0.0, 5));
        EXPECT_TRUE(std::isnan(grid.reference_point(0.0, 5)));
        EXPECT_TRUE(std::isnan(grid.point(0.0, 0.0))) << "on node (1, 1)";
    }
}

// Query grid m1 = 3, m2 = 2: element (p, q) sits at (p-1) + 3 (q-1) and is the
// value at (s, a(p), b(q)); every one of the K arrays gets its own values.
TEST(Multilinear, QueryGridLayout) {
    const std::vector<double> g1{0, 1, 2}, g2{-1, 0, 1, 2}, g3{10, 20};
    const int32_t n[3] = {3, 4, 2};
    const double* g[3] = {g1.data(), g2.data(), g3.data()};
    std::vector<double> V1(24), V2(24);
    for (int i = 0; i < 24; ++i) {
        V1[i] = 1.0 + i * i;
        V2[i] = -3.0 * i + 0.5;
    }
    const double s[1] = {0.25};
    const double a[3] = {-0.5, 0.75, 1.5};
    const double b[2] = {12, 17};
    const int32_t m[2] = {3, 2};
    const double* q[2] = {a, b};
    const double* V[2] = {V1.data(), V2.data()};
    double r1[6], r2[6];
    double* R[2] = {r1, r2};
    gridlin::multilinear_batch(3, 2, 2, n, g, s, m, q, V, R);

    for (int qi = 0; qi < 2; ++qi)
        for (int p = 0; p < 3; ++p) {
            const double x[3] = {s[0], a[p], b[qi]};
            EXPECT_TRUE(
                same_bits(gridlin::multilinear_point(3, n, g, x, V1.data()), r1[p + 3 * qi]))
                << "element (" << p + 1 << ", " << qi + 1 << ")";
            EXPECT_TRUE(
                same_bits(gridlin::multilinear_point(3, n, g, x, V2.data()), r2[p + 3 * qi]))
                << "element (" << p + 1 << ", " << qi + 1 << ")";
        }
    const double x21[3] = {s[0], a[1], b[0]};
    EXPECT_TRUE(same_bits(gridlin_reference::multilinear_point(3, n, g, x21, V1.data()), r1[1]));
}

// An empty (or negative) query length evaluates nothing and writes nothing.
TEST(Multilinear, EmptyQueryLeavesResultsUntouched) {
    SmallGrid grid;
    const double s[1] = {0.5};
    const double a[2] = {0.5, 1.5}, b[2] = {1, 2};
    const double* V[1] = {grid.V.data()};
    struct Lengths {
        int M;
        int32_t m0, m1;
    };
    for (const Lengths& len : {Lengths{1, 0, 0}, Lengths{1, -3, 0}, Lengths{2, 0, 2},
                               Lengths{2, 2, 0}, Lengths{2, -1, 2}, Lengths{2, 2, -1}}) {
        double result[4] = {-7, -7, -7, -7};
        double* R[1] = {result};
        const int32_t m[2] = {len.m0, len.m1};
        const double* q[2] = {a, b};
        gridlin::multilinear_batch(2, len.M, 1, grid.n, grid.g, s, m, q, V, R);
        for (double r : result)
            EXPECT_EQ(-7.0, r) << "M = " << len.M << ", m = " << len.m0 << ", " << len.m1;
    }
}

}  // namespace
