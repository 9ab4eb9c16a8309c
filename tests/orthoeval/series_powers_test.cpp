// The ways the series kernel takes its powers, each against numeric::pow and
// the literal reference bit for bit:
// - integer exponents 0 .. 63 taken in one pass for a block of points, every
//   power read back on its own, at coordinates where that pass must hand a
//   power over to numeric::integer_powers (exact midpoints such as 3^34,
//   coordinates at and past the ends of its range, zero);
// - tables whose powers do not fit a block's power table (more than 64
//   distinct exponents, integer or not), which are evaluated point by point,
//   and integer exponents too sparse for one pass.
// Both on every lane path.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lane_path_test.h"
#include "numeric/pow.h"
#include "orthoeval/bits.h"
#include "orthoeval/series.h"
#include "orthoeval/reference.h"

namespace {

using series_test::Draw;
using series_test::first_difference;
using series_test::show;

// Coordinates x on the interval [0, 2], so that t = x - 1 (rounded): random
// t in [-2, 2], then t whose powers up to 63 meet exact midpoints or exact
// values, and t at the edges of the one-pass range (|t| in [2^-13, 2^13]).
std::vector<double> coordinates() {
    std::vector<double> t = {
        3.0,       -3.0,    1.5,           -1.5,          0.375,        -0.75,  5.0,
        7.0,       2.5,     1.25,          -1.125,        1.0,          -1.0,   0.5,
        0.0,       0x1p-13, -0x1p-13,      0x1.fp-14,     0x1p-20,      0x1p13, -0x1p13,
        0x1.01p13, 0x1p15,  1.0 + 0x1p-10, 1.0 - 0x1p-30, 3.0 * 0x1p-7, 11.0,   -13.0};
    Draw draw(99);
    for (int e = 0; e < 2000; ++e) t.push_back(draw.uniform(-2.0, 2.0));
    std::vector<double> x;
    for (double v : t) x.push_back(v + 1.0);
    return x;
}

class SeriesPowers : public lane_path_test::LanePathTest {};
LANE_PATH_TESTS(SeriesPowers);

TEST_P(SeriesPowers, EveryIntegerPowerOfABlockIsTheCorrectlyRoundedPower) {
    // Tables of 8 x 8 with E(i, j) = i + 8 j: one pass of 64 powers. Dimension 1
    // is the scalar coordinate at t = 1 (every power 1); with C one at (i, j)
    // only and W one at (i, i) only, the series is exactly pow(t, i + 8 j).
    constexpr int32_t n = 8;
    std::vector<double> E(n * n);
    for (int32_t j = 0; j < n; ++j)
        for (int32_t i = 0; i < n; ++i) E[i + j * n] = i + n * j;
    const std::vector<double> x = coordinates();
    const int32_t m[2] = {static_cast<int32_t>(x.size()), 0};
    const double intervals[] = {0.0, 2.0, 0.0, 2.0};
    const double scalar = 2.0;  // t = 1
    const int32_t counts[] = {n, n};
    std::vector<double> scratch(orthoeval::series_scratch_size(2, counts, 1));
    int compared = 0;
    for (int32_t k = 0; k < n * n; ++k) {
        const int32_t i = k % n, j = k / n;
        std::vector<double> C(n * n, 0.0), W(n * n, 0.0);
        C[i + j * n] = 1.0;
        W[i + i * n] = 1.0;
        const double* Wp = W.data();
        const double* q = x.data();
        std::vector<double> got(x.size()), want(x.size());
        double* out = got.data();
        double* ref = want.data();
        orthoeval::series_eval_grid(2, 1, 1, &out, m, &scalar, &q, intervals, n, n, counts,
                                    C.data(), E.data(), &Wp, scratch.data());
        orthoeval_reference::series_eval_grid(2, 1, 1, &ref, m, &scalar, &q, intervals, n, n,
                                              counts, C.data(), E.data(), &Wp);
        const long at = first_difference(got, want);
        ASSERT_EQ(at, -1) << "k=" << k << " x=" << show(x[at]) << ": kernel " << show(got[at])
                          << " reference " << show(want[at]);
        for (std::size_t e = 0; e < x.size(); ++e) {
            const double p = numeric::pow(orthoeval::interval_map(x[e], 0.0, 2.0), k);
            if (p != 0.0) {  // a zero power's sign is lost to the +0.0 terms
                ASSERT_EQ(series_test::bits_of(got[e]), series_test::bits_of(p))
                    << "k=" << k << " x=" << show(x[e]);
                ++compared;
            }
        }
    }
    RecordProperty("powers_compared", compared);
}

// Tables the one-pass route does not take, or not in a block.
struct TableCase {
    const char* what;
    int32_t n;
    double (*exponent)(int32_t i, int32_t j, Draw& draw);
};

const TableCase table_cases[] = {
    {"81 distinct non-integer exponents", 9,
     [](int32_t i, int32_t j, Draw&) { return 0.25 + i + 9 * j + 0.5 * (i % 2); }},
    {"81 distinct integer exponents up to 80", 9,
     [](int32_t i, int32_t j, Draw&) { return static_cast<double>(i + 9 * j); }},
    {"integer exponents 0 and 60 only", 6,
     [](int32_t i, int32_t j, Draw&) { return (i + j) % 2 ? 60.0 : 0.0; }},
    {"integer exponents up to 63, some negative", 8,
     [](int32_t i, int32_t j, Draw& draw) {
         return static_cast<double>(i + 8 * j == 5 ? -3 : draw.integer(0, 63));
     }},
};

TEST_P(SeriesPowers, TablesOutsideTheBlockPowerTableMatchTheReference) {
    Draw draw(4242);
    int compared = 0;
    for (const TableCase& tc : table_cases) {
        const int32_t n = tc.n, r = n + 1;
        std::vector<double> C(r * r, 0.0), E(r * r, 0.0);
        for (int32_t j = 0; j < n; ++j)
            for (int32_t i = 0; i < n; ++i) {
                C[i + j * r] = draw.chance(0.3) ? 0.0 : draw.uniform(-1.0, 1.0);
                E[i + j * r] = tc.exponent(i, j, draw);
            }
        const int32_t counts[] = {n, n};
        std::vector<double> W(n * n);
        for (double& w : W) w = draw.uniform(-1.0, 1.0);
        const double intervals[] = {-1.0, 1.5, -0.5, 2.0};
        // Array form at 37 points: every coordinate of both dimensions varies.
        std::vector<std::vector<double>> X(2);
        for (int e = 0; e < 37; ++e) {
            X[0].push_back(draw.uniform(-1.0, 1.5));
            X[1].push_back(draw.uniform(-0.5, 2.0));
        }
        const double* Xp[] = {X[0].data(), X[1].data()};
        const double* Wp = W.data();
        std::vector<double> got(37), want(37);
        double* out = got.data();
        double* ref = want.data();
        std::vector<double> scratch(orthoeval::series_scratch_size(2, counts, 1));
        orthoeval::series_eval_array(2, 1, &out, 37, Xp, intervals, r, r, counts, C.data(),
                                     E.data(), &Wp, scratch.data());
        orthoeval_reference::series_eval_array(2, 1, &ref, 37, Xp, intervals, r, r, counts,
                                               C.data(), E.data(), &Wp);
        const long at = first_difference(got, want);
        ASSERT_EQ(at, -1) << tc.what << ": kernel " << show(got[at]) << " reference "
                          << show(want[at]);
        compared += 37;
    }
    RecordProperty("results_compared", compared);
}

}  // namespace
