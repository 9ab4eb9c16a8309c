// tests/cheb/kernel_test.cpp - the Chebyshev-basis kernels bit for bit
// against the literal reference (cheb/reference.h) on every path: direct
// sums and the split transform (sizes below and above the switch point, odd
// and even leaves), 1 to 5 axes, scattered points and grids, chebval and
// chebgrid against each other; and the committed cosine table against cospi.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "cheb/clenshaw.h"
#include "cheb/cosine_table.h"
#include "cheb/points.h"
#include "cheb/reference.h"
#include "cheb/transform.h"
#include "numeric/cospi.h"
#include "tests/reference/bits.h"

namespace {

using test_bits::same_bits;

std::vector<double> random_values(std::mt19937& rng, int64_t count, double lo, double hi) {
    std::uniform_real_distribution<double> u(lo, hi);
    std::vector<double> v(static_cast<std::size_t>(count));
    for (double& x : v) x = u(rng);
    return v;
}

int64_t product(const std::vector<int32_t>& n) {
    int64_t p = 1;
    for (int32_t e : n) p *= e;
    return p;
}

int mismatches(const std::vector<double>& got, const std::vector<double>& want) {
    int bad = 0;
    for (std::size_t i = 0; i < want.size(); ++i) bad += !same_bits(got[i], want[i]);
    return bad;
}

TEST(ChebKernels, CosineTableIsCospi) {
    for (int i = 0; i <= 4096; ++i)
        ASSERT_TRUE(same_bits(cheb::cosine_table[i], numeric::cospi_ratio(i, 8192))) << i;
}

TEST(ChebKernels, PointsMatchTheReference) {
    for (int32_t n : {1, 2, 3, 7, 16, 100, 4097})
        for (auto ab : {std::pair{-1.0, 1.0}, {0.0, 3.0}, {2.5, -0.75}}) {
            std::vector<double> x(static_cast<std::size_t>(n));
            cheb::chebpoints(n, ab.first, ab.second, x.data());
            EXPECT_EQ(mismatches(x, cheb_reference::points(n, ab.first, ab.second)), 0) << n;
            if (ab.first == -1.0) {  // symmetric about the middle, the middle one exactly 0
                for (int32_t k = 0; k < n; ++k) ASSERT_EQ(x[k], -x[n - 1 - k]);
            }
        }
}

// 1-D sizes covering direct sums (odd, below 16), the split down to odd
// leaves of every kind, sizes the table serves and sizes it does not.
TEST(ChebKernels, FitMatchesTheReferenceInOneDimension) {
    std::mt19937 rng(1);
    for (int32_t n : {1,  2,  3,  8,  14,  15,  16,  17,   18,   20,   30,   32,   33,
                      40, 48, 64, 96, 100, 128, 250, 1000, 1024, 2048, 2049, 4096, 6144}) {
        const std::vector<double> F = random_values(rng, n, -3, 3);
        std::vector<double> C(F.size()), scratch(cheb::fit_scratch_size(1, &n));
        cheb::chebfit(1, &n, F.data(), C.data(), scratch.data());
        EXPECT_EQ(mismatches(C, cheb_reference::fit({n}, F)), 0) << "n = " << n;
    }
}

TEST(ChebKernels, FitMatchesTheReferenceInEveryDimension) {
    std::mt19937 rng(2);
    const std::vector<std::vector<int32_t>> shapes = {
        {16, 3},    {5, 32},      {33, 33},         {1, 7},         {18, 1},
        {4, 16, 3}, {2, 3, 4, 5}, {3, 2, 16, 2, 3}, {1, 1, 1, 1, 1}};
    for (const auto& n : shapes) {
        const std::vector<double> F = random_values(rng, product(n), -2, 2);
        std::vector<double> C(F.size()), scratch(cheb::fit_scratch_size(int(n.size()), n.data()));
        cheb::chebfit(int(n.size()), n.data(), F.data(), C.data(), scratch.data());
        EXPECT_EQ(mismatches(C, cheb_reference::fit(n, F)), 0) << n.size() << "-D, n1 = " << n[0];
    }
}

// chebval against the reference, chebgrid against the reference and against
// chebval at the points of the grid; points inside and outside the intervals,
// reversed intervals, lengths past a block of lanes.
TEST(ChebKernels, ValAndGridMatchTheReferenceAndEachOther) {
    std::mt19937 rng(3);
    const std::vector<std::vector<int32_t>> shapes = {
        {1}, {2}, {17}, {40}, {3, 1}, {16, 16}, {5, 9}, {4, 3, 6}, {2, 3, 2, 4}, {3, 2, 2, 3, 2}};
    for (const auto& n : shapes) {
        const int D = int(n.size());
        const std::vector<double> C = random_values(rng, product(n), -1, 1);
        std::vector<double> a, b;
        std::vector<std::vector<double>> grid, points;
        std::vector<int32_t> m;
        for (int d = 0; d < D; ++d) {
            const double lo = random_values(rng, 1, -2, 1)[0], w = random_values(rng, 1, 0.5, 3)[0];
            a.push_back(d % 2 ? lo + w : lo);  // every other interval reversed
            b.push_back(d % 2 ? lo : lo + w);
            m.push_back(1 + int32_t(rng() % 11));
            grid.push_back(random_values(rng, m.back(), lo - 0.5, lo + w + 0.5));
            points.push_back(random_values(rng, 21, lo - 0.3, lo + w + 0.3));
        }
        std::vector<const double*> gp, pp;
        for (int d = 0; d < D; ++d) {
            gp.push_back(grid[d].data());
            pp.push_back(points[d].data());
        }
        std::vector<double> R(21);
        cheb::chebval(D, n.data(), C.data(), a.data(), b.data(), 21, pp.data(), R.data());
        EXPECT_EQ(mismatches(R, cheb_reference::val(n, C, a, b, points)), 0) << D << "-D val";
        std::vector<double> G(static_cast<std::size_t>(product(m)));
        std::vector<double> scratch(cheb::grid_scratch_size(D, n.data(), m.data()));
        cheb::chebgrid(D, n.data(), C.data(), a.data(), b.data(), m.data(), gp.data(), G.data(),
                       scratch.data());
        EXPECT_EQ(mismatches(G, cheb_reference::grid(n, C, a, b, grid)), 0) << D << "-D grid";
        // chebval at every point of the grid
        std::vector<std::vector<double>> spread(D);
        for (int64_t e = 0; e < product(m); ++e) {
            int64_t rest = e;
            for (int d = 0; d < D; ++d) {
                spread[d].push_back(grid[d][rest % m[d]]);
                rest /= m[d];
            }
        }
        std::vector<const double*> sp;
        for (auto& s : spread) sp.push_back(s.data());
        std::vector<double> V(G.size());
        cheb::chebval(D, n.data(), C.data(), a.data(), b.data(), int64_t(G.size()), sp.data(),
                      V.data());
        EXPECT_EQ(mismatches(V, G), 0) << D << "-D val at the grid";
    }
}

// Worked cases: T_j at the points gives the unit coefficient; a grid with an
// empty axis gives an empty result; Clenshaw on T_3 at t = 1/2 is exact.
TEST(ChebKernels, WorkedCases) {
    for (int32_t n : {5, 16, 64}) {
        std::vector<double> x(static_cast<std::size_t>(n)), F(x.size()), C(x.size());
        cheb::chebpoints(n, -1, 1, x.data());
        for (int32_t k = 0; k < n; ++k) F[k] = 4 * x[k] * x[k] * x[k] - 3 * x[k];  // T_3
        std::vector<double> scratch(cheb::fit_scratch_size(1, &n));
        cheb::chebfit(1, &n, F.data(), C.data(), scratch.data());
        for (int32_t j = 0; j < n; ++j)
            EXPECT_NEAR(C[j], j == 3 ? 1.0 : 0.0, 1e-15) << n << " " << j;
    }
    const int32_t n = 4;
    const double C[4] = {0, 0, 0, 1}, a = -1, b = 1, x = 0.5;
    const double* X[1] = {&x};
    double r;
    cheb::chebval(1, &n, C, &a, &b, 1, X, &r);
    EXPECT_EQ(r, -1.0);  // T_3(1/2) = cos(pi) = -1
    const int32_t m[2] = {3, 0}, nn[2] = {2, 2};
    const double C2[4] = {1, 2, 3, 4}, a2[2] = {0, 0}, b2[2] = {1, 1}, g[3] = {0, 0.5, 1};
    const double* X2[2] = {g, g};
    std::vector<double> scratch(cheb::grid_scratch_size(2, nn, m) + 1);
    cheb::chebgrid(2, nn, C2, a2, b2, m, X2, nullptr, scratch.data());  // writes nothing
}

}  // namespace
