// Worked cases of the series evaluation with Chebyshev tables: what a series
// with a single nonzero weight must give exactly, the exact ends of the
// interval map, empty index spaces, and tables larger than the counts.
#include <gtest/gtest.h>

#include <vector>

#include "orthoeval/bits.h"
#include "orthoeval/series.h"
#include "reference/chebyshev_tables.h"

namespace {

using series_test::bits_of;
using series_test::show;

// One D-dimensional problem on Chebyshev tables of order T, evaluated in
// array form at the given points (point e is x[d][e]).
struct ChebyshevSeries {
    int dims;
    std::vector<int32_t> n;
    int32_t T;
    std::vector<double> C, E, intervals;
    std::vector<double> W;

    ChebyshevSeries(std::vector<int32_t> counts, int32_t order)
        : dims(static_cast<int>(counts.size())),
          n(counts),
          T(order),
          C(chebyshev_tables::coefficient_table(order)),
          E(chebyshev_tables::exponent_table(order)) {
        int64_t count = 1;
        for (int32_t v : n) count *= v;
        W.assign(count, 0.0);
        // Dimension d gets [-1.5 + d, 2 + 0.5 d]: [-1.5, 2], [-0.5, 2.5], [0.5, 3] and so on. No
        // two dimensions share an interval, and the width 3.5 - 0.5 d stays positive for the up to
        // five dimensions used here.
        for (int d = 0; d < dims; ++d) {
            intervals.push_back(-1.5 + d);
            intervals.push_back(2.0 + 0.5 * d);
        }
    }

    // x needs one vector per dimension, each at least as long as x[0], which sets the point count.
    // X only borrows their storage.
    std::vector<double> at(const std::vector<std::vector<double>>& x) const {
        const int64_t points = static_cast<int64_t>(x[0].size());
        // No test here expects -7, so a result the kernel failed to write would keep this value
        // and fail its comparison.
        std::vector<double> R(points, -7.0);
        double* slots[1] = {R.data()};
        std::vector<const double*> X;
        for (const auto& v : x) X.push_back(v.data());
        const double* weights[1] = {W.data()};
        std::vector<double> scratch(orthoeval::series_scratch_size(dims, n.data()));
        orthoeval::series_eval_array(dims, 1, slots, points, X.data(), intervals.data(), T, T,
                                     n.data(), C.data(), E.data(), weights, scratch.data());
        return R;
    }
};

// Points inside and outside the intervals, the interval ends included.
std::vector<std::vector<double>> sample_points(const ChebyshevSeries& s) {
    std::vector<std::vector<double>> x(s.dims);
    const double fractions[] = {0.0, 1.0, 0.5, 0.123, 0.97, -0.3, 1.4, 0.61, 0.25};
    for (int d = 0; d < s.dims; ++d) {
        const double lo = s.intervals[2 * d], hi = s.intervals[2 * d + 1];
        // Shifting the list by 2 d gives each dimension another fraction at the same point: point
        // 0 takes 0.0, 0.5, 0.97, 1.4 and 0.25 in dimensions 0 to 4. Fractions -0.3 and 1.4 fall
        // outside, at -2.55 and 3.4 in dimension 0.
        for (int e = 0; e < 9; ++e) x[d].push_back(lo + fractions[(e + 2 * d) % 9] * (hi - lo));
    }
    return x;
}

// W[0] multiplies the constant polynomial of every dimension, so its term is the weight itself.
// The other terms are zero and must not change a bit of it, even outside the intervals.
TEST(SeriesExamples, ConstantSeriesGivesItsWeightEverywhere) {
    for (const auto& counts : std::vector<std::vector<int32_t>>{
             {3, 4}, {1, 1}, {5, 2, 3}, {2, 3, 4, 2}, {3, 2, 2, 3, 2}}) {
        ChebyshevSeries s(counts, 6);
        s.W[0] = 0.7182818284590452;
        for (double v : s.at(sample_points(s))) EXPECT_EQ(bits_of(v), bits_of(s.W[0])) << show(v);
    }
}

// The first index varies fastest in W, so W[1] stands for index 1 in dimension 0 and index 0
// elsewhere, and the series reduces to T_1(t) = t. This needs n[0] >= 2; with n[0] = 1, W[1] would
// belong to a later dimension.
TEST(SeriesExamples, SecondWeightAloneGivesTheMappedFirstCoordinate) {
    for (const auto& counts :
         std::vector<std::vector<int32_t>>{{2, 3}, {4, 4, 2}, {3, 1, 2, 2}, {2, 2, 2, 2, 3}}) {
        ChebyshevSeries s(counts, 5);
        s.W[1] = 1.0;
        const auto x = sample_points(s);
        const auto R = s.at(x);
        for (std::size_t e = 0; e < R.size(); ++e) {
            // Doubling before the division, then subtracting 1, fixes the rounding that the kernel
            // must reproduce bit for bit. At x = 0.25 on [-1.5, 2] this is 3.5 / 3.5 - 1 = +0.0.
            const double t =
                ((x[0][e] - s.intervals[0]) * 2.0) / (s.intervals[1] - s.intervals[0]) - 1.0;
            EXPECT_EQ(bits_of(R[e]), bits_of(t)) << "point " << e << ": " << show(R[e]);
        }
    }
}

TEST(SeriesExamples, IntervalEndsMapToMinusOneAndOneExactly) {
    const double ends[][2] = {
        {-1.5, 2.0}, {0.1, 0.7}, {3.0, -2.0}, {1e-300, 3e-300}, {-7.25, 1e10}};
    // At the upper end the map divides twice the rounded width by that same width, which is
    // exactly 2 however hi - lo was rounded; at the lower end the numerator is 0. A reversed
    // interval works too: 3 to -2 gives -10 / -5 - 1 = 1 at its upper end.
    for (const auto& e : ends) {
        EXPECT_EQ(orthoeval::interval_map(e[0], e[0], e[1]), -1.0);
        EXPECT_EQ(orthoeval::interval_map(e[1], e[0], e[1]), 1.0);
    }
    // Through the kernel: the mapped first coordinate at lo, hi and the middle,
    // where the zero exponent still contributes pow(0, 0) = 1.
    ChebyshevSeries s({3, 2}, 3);
    s.intervals[0] = -1.0;
    s.intervals[1] = 1.0;
    s.W[1] = 1.0;
    EXPECT_EQ(s.at({{-1.0, 1.0, 0.0}, {0.2, 0.2, 0.2}}), (std::vector<double>{-1.0, 1.0, 0.0}));
    s.W[1] = 0.0;
    s.W[0] = 2.5;
    EXPECT_EQ(s.at({{0.0}, {0.0}}), std::vector<double>{2.5});
}

// A zero count makes every sum empty, yet the results must still be written: they start at -1 and
// have to end as +0.0, sign included.
TEST(SeriesExamples, AnEmptyExtentGivesPositiveZeroInBothForms) {
    const auto C = chebyshev_tables::coefficient_table(4);
    const auto E = chebyshev_tables::exponent_table(4);
    const double intervals[] = {-1, 1, -1, 1, -1, 1};
    const int32_t n[] = {3, 0, 2};
    const double W[] = {1.0};
    const double* weights[] = {W, W};
    std::vector<double> scratch(orthoeval::series_scratch_size(3, n) + 1);
    const double u[] = {0.1, 0.2, 0.3}, v[] = {0.5, -0.5};
    const double* q[] = {u, v};
    const double s[] = {0.25};
    const int32_t m[] = {3, 2};
    std::vector<double> R1(6, -1.0), R2(6, -1.0);
    double* R[] = {R1.data(), R2.data()};
    orthoeval::series_eval_grid(3, 2, 2, R, m, s, q, intervals, 4, 4, n, C.data(), E.data(),
                                weights, scratch.data());
    for (const auto* r : {&R1, &R2})
        for (double x : *r) EXPECT_EQ(bits_of(x), bits_of(+0.0)) << show(x);
    const double* X[] = {u, u, u};
    std::vector<double> A(3, -1.0);
    double* RA[] = {A.data()};
    orthoeval::series_eval_array(3, 1, RA, 3, X, intervals, 4, 4, n, C.data(), E.data(), weights,
                                 scratch.data());
    for (double x : A) EXPECT_EQ(bits_of(x), bits_of(+0.0)) << show(x);
}

TEST(SeriesExamples, OnlyTheLeadingBlockOfLargerTablesIsRead) {
    // The same 4 x 4 tables embedded in 6 x 7 ones whose other entries are NaN.
    const int32_t order = 4, rows = 6, cols = 7;
    const auto C = chebyshev_tables::coefficient_table(order);
    const auto E = chebyshev_tables::exponent_table(order);
    const double nan = series_test::default_nan();
    std::vector<double> bigC(rows * cols, nan), bigE(rows * cols, nan);
    for (int j = 0; j < order; ++j)
        for (int i = 0; i < order; ++i) {
            // The stride changes from 4 to 6, so entry (1, 2) moves from index 9 to index 13.
            // Reads outside the 4 x 4 block pick up NaN.
            bigC[i + j * rows] = C[i + j * order];
            bigE[i + j * rows] = E[i + j * order];
        }
    const int32_t n[] = {2, 4, 3};  // dimensions 1 and 3 read smaller blocks still
    std::vector<double> W(2 * 4 * 3);
    for (std::size_t e = 0; e < W.size(); ++e) W[e] = 0.1 * static_cast<double>(e) - 1.0;
    const double* weights[] = {W.data()};
    const double intervals[] = {0, 1, -2, 2, 1, 3};
    const double s[] = {0.3}, u[] = {-1.5, 0.0, 1.0, 2.5}, v[] = {1.0, 2.2, 3.0};
    const double* q[] = {u, v};
    const int32_t m[] = {4, 3};
    std::vector<double> scratch(orthoeval::series_scratch_size(3, n));
    std::vector<double> small(12), big(12);
    double* Rs[] = {small.data()};
    double* Rb[] = {big.data()};
    orthoeval::series_eval_grid(3, 2, 1, Rs, m, s, q, intervals, order, order, n, C.data(),
                                E.data(), weights, scratch.data());
    orthoeval::series_eval_grid(3, 2, 1, Rb, m, s, q, intervals, rows, cols, n, bigC.data(),
                                bigE.data(), weights, scratch.data());
    EXPECT_TRUE(series_test::same_bits(small, big));
    // same_bits accepts two NaNs as equal, so NaN in both results would pass the check above; x ==
    // x is false only for NaN and rules that out.
    for (double x : big) EXPECT_TRUE(x == x) << show(x);
}

TEST(SeriesExamples, ScratchSizeThatCannotBeAllocatedIsSizeMax) {
    const int32_t huge[] = {46340, 46340, 46340, 46340, 46340};  // n^2 fits 32 bits, n^5 not
    // The product of the counts overflows only at its last factor: 46340^4 is about 4.6e18 and
    // fits 64 bits, 46340^5 is about 2.1e23 and does not.
    EXPECT_EQ(orthoeval::series_scratch_size(5, huge), SIZE_MAX);
    const int32_t small[] = {3, 4};
    EXPECT_LT(orthoeval::series_scratch_size(2, small, 1),
              orthoeval::series_scratch_size(2, small));
}

}  // namespace
