// The orthoeval and orthocoef modules called through the emulated host.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host_fixture.h"
#include "tests/reference/chebyshev_tables.h"
#include "orthocoef/reference.h"
#include "orthoeval/reference.h"

namespace {

using namespace host_test;

// Mirrors how the host lists extents: trailing ones beyond the second are dropped and short lists
// padded to two. {4, 1, 1} becomes {4, 1}, {3} becomes {3, 1}, while {2, 1, 3} stays.
std::vector<int32_t> dims_of(const std::vector<int32_t>& extents) {
    std::vector<int32_t> d = extents;
    while (d.size() > 2 && d.back() == 1) d.pop_back();
    while (d.size() < 2) d.push_back(1);
    return d;
}

double pick(std::mt19937& rng, double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}

// Random basis tables of r x c with small integer and some half-integer exponents.
void random_tables(std::mt19937& rng, int32_t r, int32_t c, std::vector<double>& C,
                   std::vector<double>& E) {
    C.resize(static_cast<std::size_t>(r) * c);
    E.resize(C.size());
    for (std::size_t i = 0; i < C.size(); ++i) {
        C[i] = rng() % 6 == 0 ? 0.0 : pick(rng, -2, 2);
        E[i] = static_cast<double>(rng() % 9) + (rng() % 11 == 0 ? 0.5 : 0.0);
    }
}

// The inputs are added in the modules' argument order: intervals, coordinates, weight arrays, then
// the coefficient and exponent tables. The same values go to the reference as plain pointers, so
// both sides see identical doubles.
TEST(OrthoevalHost, EveryModuleMatchesTheLiteralReferenceBitForBit) {
    std::mt19937 rng(4242);
    long compared = 0;
    for (const ModuleConfig* c : modules_of({"orthoeval"})) {
        testhost::Module mod(module_path(c->name));
        const int D = c->d, K = c->k;
        // q is 'F' for the form that takes a full coordinate array per dimension, otherwise the
        // digit M of query vectors; '2' - '0' gives 2.
        const bool array_form = c->q == 'F';
        const int M = array_form ? 0 : c->q - '0';
        for (int trial = 0; trial < 100; ++trial) {
            Inputs in;
            std::vector<double> intervals;
            for (int d = 0; d < D; ++d) {
                const double lo = pick(rng, -3, 1), hi = lo + pick(rng, 0.5, 4);
                intervals.push_back(lo);
                intervals.push_back(hi);
                in.add(testhost::row({lo, hi}));
            }
            // Draws from 20% of the width below the interval to 20% above it, so some points lie
            // outside. On [0, 2] a draw of -0.1 gives x = -0.2. It reads intervals, which must be
            // complete by now.
            auto coordinate = [&](int d) {
                double x = intervals[2 * d] +
                           pick(rng, -0.2, 1.2) * (intervals[2 * d + 1] - intervals[2 * d]);
                if (rng() % 31 == 0) x = default_nan();
                return x;
            };
            std::vector<double> s;
            std::vector<std::vector<double>> q(array_form ? D : M);
            int32_t m[2] = {0, 0};
            std::vector<int32_t> p;
            int64_t points;
            if (array_form) {
                // D + 1 extents, one more than the dimensions, show that the shape of the points
                // is independent of D. The small later extents bound the count: 5 * 5 * 2^4 = 400
                // for D = 5.
                for (int i = 0; i <= D; ++i)
                    p.push_back(1 + static_cast<int32_t>(rng() % (i < 2 ? 5 : 2)));
                points = 1;
                for (int32_t e : p) points *= e;
                for (int d = 0; d < D; ++d) {
                    for (int64_t e = 0; e < points; ++e) q[d].push_back(coordinate(d));
                    in.add(testhost::make_double(p, q[d]));
                }
            } else {
                for (int d = 0; d < D - M; ++d) {
                    s.push_back(coordinate(d));
                    in.add(testhost::scalar(s.back()));
                }
                for (int j = 0; j < M; ++j) {
                    // Lengths run from 0 to 13, so empty query vectors can occur and must give an
                    // empty result.
                    m[j] = static_cast<int32_t>(rng() % 14);
                    for (int i = 0; i < m[j]; ++i) q[j].push_back(coordinate(D - M + j));
                    in.add(testhost::column(q[j]));
                }
                points = M == 1 ? m[0] : static_cast<int64_t>(m[0]) * m[1];
            }
            int32_t n[5];
            std::vector<int32_t> wdims;
            int64_t weights = 1;
            for (int d = 0; d < D; ++d) {
                // Extents 0 to 4; a 0, which leaves the weight array empty, is kept only in trials
                // divisible by 7 and raised to 1 in the others.
                n[d] = static_cast<int32_t>(rng() % 5);
                if (trial % 7 != 0 && n[d] == 0) n[d] = 1;
                wdims.push_back(n[d]);
                weights *= n[d];
            }
            std::vector<std::vector<double>> W(K);
            for (int k = 0; k < K; ++k) {
                for (int64_t i = 0; i < weights; ++i) W[k].push_back(pick(rng, -1, 1));
                in.add(testhost::make_double(wdims, W[k]));
            }
            // At least 4 x 4, since a weight extent can reach 4 and a table with fewer rows than
            // that is refused, as FamilyRefusals shows.
            const int32_t r = 4 + static_cast<int32_t>(rng() % 3),
                          cc = 4 + static_cast<int32_t>(rng() % 2);
            std::vector<double> C, E;
            random_tables(rng, r, cc, C, E);
            in.add(testhost::make_double({r, cc}, C));
            in.add(testhost::make_double({r, cc}, E));

            std::vector<std::vector<double>> expected(
                K, std::vector<double>(static_cast<std::size_t>(points)));
            const auto R = pointers(expected);
            const auto Wp = pointers(std::as_const(W));
            std::vector<int32_t> result_dims;
            if (array_form) {
                const double* X[5];
                for (int d = 0; d < D; ++d) X[d] = q[d].data();
                orthoeval_reference::series_eval_array(D, K, R.data(), points, X, intervals.data(),
                                                       r, cc, n, C.data(), E.data(), Wp.data());
                // An array result takes the shape of the coordinate arrays, less the trailing ones
                // the host drops: p = {3, 2, 1} is listed as {3, 2}.
                result_dims = dims_of(p);
            } else {
                const double* qp[2] = {q[0].data(), M == 2 ? q[1].data() : nullptr};
                orthoeval_reference::series_eval_grid(D, M, K, R.data(), m, s.data(), qp,
                                                      intervals.data(), r, cc, n, C.data(),
                                                      E.data(), Wp.data());
                result_dims = {m[0], M == 2 ? m[1] : 1};
            }
            Result res = call(mod, K, in);
            ASSERT_TRUE(res.outcome.ok) << c->name << ": " << res.outcome.error.message;
            for (int k = 0; k < K; ++k) {
                // The extents are compared first; they fix the number of values, so the loop over
                // got reads within expected.
                ASSERT_EQ(testhost::dimensions(res.outcome.outputs[k]), result_dims) << c->name;
                const std::vector<double> got = testhost::values(res.outcome.outputs[k]);
                for (std::size_t e = 0; e < got.size(); ++e)
                    ASSERT_EQ(bits_of(got[e]), bits_of(expected[k][e]))
                        << c->name << " trial " << trial << " point " << e << ": " << got[e]
                        << " vs " << expected[k][e];
                compared += static_cast<long>(points);
            }
        }
    }
    std::printf("orthoeval modules: %ld values equal to the reference bit for bit\n", compared);
}

TEST(OrthocoefHost, EveryModuleMatchesTheLiteralReferenceBitForBit) {
    std::mt19937 rng(777);
    long compared = 0;
    for (const ModuleConfig* c : modules_of({"orthocoef"})) {
        testhost::Module mod(module_path(c->name));
        const int D = c->d, K = c->k;
        for (int trial = 0; trial < 40; ++trial) {
            Inputs in;
            int32_t m[5], n[5], largest = 0;
            std::vector<int32_t> mdims;
            int64_t nodes = 1, weights = 1;
            for (int d = 0; d < D; ++d) {
                m[d] = 1 + static_cast<int32_t>(rng() % 4);
                mdims.push_back(m[d]);
                nodes *= m[d];
                largest = std::max(largest, m[d]);
            }
            // The tables have one row more than the largest node count: m = {4, 3} gives T = 5.
            // Smaller ones are refused as too short.
            const int32_t T = largest + 1;
            std::vector<int32_t> ndims;
            for (int d = 0; d < D; ++d) {
                // Truncation plus 1 turns an order into an extent. With T = 5 the draw runs from
                // -1.9, which truncates to -1 and gives 0 weights, up to 4.99, which gives 5, the
                // most the tables allow.
                const double order = pick(rng, -1.9, T - 0.01);
                n[d] = static_cast<int32_t>(std::trunc(order)) + 1;
                weights *= n[d];
                ndims.push_back(n[d]);
                in.add(testhost::scalar(order));
            }
            std::vector<std::vector<double>> F(K);
            for (int k = 0; k < K; ++k) {
                for (int64_t i = 0; i < nodes; ++i) F[k].push_back(pick(rng, -5, 5));
                in.add(testhost::make_double(mdims, F[k]));
            }
            std::vector<double> C, E, X;
            random_tables(rng, T, T, C, E);
            // Only the abscissas come from the Chebyshev tables; random coefficients and exponents
            // serve as well, because the reference reads the same ones.
            X = chebyshev_tables::abscissa_table(T);
            // In every fifth trial one table entry, at a random position, becomes exactly 0, a
            // value that computed abscissas may miss through rounding.
            if (trial % 5 == 0) X[rng() % X.size()] = 0.0;
            for (auto* t : {&C, &E, &X}) in.add(testhost::make_double({T, T}, *t));

            std::vector<std::vector<double>> expected(
                K, std::vector<double>(static_cast<std::size_t>(weights)));
            const auto W = pointers(expected);
            const auto Fp = pointers(std::as_const(F));
            orthocoef_reference::project_weights(D, K, W.data(), n, m, T, Fp.data(), C.data(),
                                                 E.data(), X.data());
            Result res = call(mod, K, in);
            ASSERT_TRUE(res.outcome.ok) << c->name << ": " << res.outcome.error.message;
            for (int k = 0; k < K; ++k) {
                ASSERT_EQ(testhost::dimensions(res.outcome.outputs[k]), dims_of(ndims)) << c->name;
                ASSERT_TRUE(same_bits(testhost::values(res.outcome.outputs[k]), expected[k]))
                    << c->name << " trial " << trial;
                compared += static_cast<long>(weights);
            }
        }
    }
    std::printf("orthocoef modules: %ld weights equal to the reference bit for bit\n", compared);
}

// orthocoef21 with a 4 x 3 node array: T = 5.
struct Coef21 {
    // Argument order: two orders, the node array, then coefficients, exponents and abscissas,
    // which puts the tables at handles 3 to 5.
    Inputs in;
    Coef21(double order1, double order2, int32_t table_order = 5) {
        in.add(testhost::scalar(order1));
        in.add(testhost::scalar(order2));
        std::vector<double> F;
        for (int i = 0; i < 12; ++i) F.push_back(1.0 + i);
        in.add(testhost::make_double({4, 3}, F));
        const int32_t T = table_order;
        in.add(testhost::make_double({T, T}, chebyshev_tables::coefficient_table(T)));
        in.add(testhost::make_double({T, T}, chebyshev_tables::exponent_table(T)));
        in.add(testhost::make_double({T, T}, chebyshev_tables::abscissa_table(T)));
    }
};

TEST(OrthocoefHost, OrdersTruncateTowardZero) {
    testhost::Module mod(module_path("orthocoef21"));
    // The extent is trunc(order) + 1: 2.9 gives 3 and 1 gives 2; -0.5 truncates to 0 and gives 1,
    // not 0 as rounding down would; -1.5 gives 0, an empty result.
    struct {
        double o1, o2;
        std::vector<int32_t> dims;
    } cases[] = {
        {2.9, 1, {3, 2}},
        {3.7, -0.5, {4, 1}},
        {-1, 2, {0, 3}},
        {-1.5, 2, {0, 3}},
        {-1.9999999999999998, 2, {0, 3}},  // the lowest order accepted
    };
    for (const auto& cs : cases) {
        Coef21 call21(cs.o1, cs.o2);
        Result r = call(mod, 1, call21.in);
        ASSERT_TRUE(r.outcome.ok) << r.outcome.error.message;
        EXPECT_EQ(testhost::dimensions(r.outcome.outputs[0]), cs.dims) << cs.o1 << " " << cs.o2;
    }
}

TEST(OrthocoefHost, LargerTablesAreReadByPositionNotByBlock) {
    testhost::Module mod(module_path("orthocoef21"));
    Coef21 exact(2, 2);
    // The same 25 values at the start of 6 x 6 arrays: the same weights.
    Coef21 larger(2, 2);
    for (int t = 0; t < 3; ++t) {
        std::vector<double> v = testhost::values(exact.in.h[3 + t]);
        // The 25 values keep their positions and 11 fillers of 99 follow. A module that used the 6
        // rows of the new array as its column stride would pick up other values from the second
        // column on.
        v.resize(36, 99.0);
        testhost::destroy(larger.in.h[3 + t]);
        larger.in.h[3 + t] = testhost::make_double({6, 6}, v);
    }
    Result a = call(mod, 1, exact.in), b = call(mod, 1, larger.in);
    ASSERT_TRUE(a.outcome.ok && b.outcome.ok);
    EXPECT_TRUE(
        same_bits(testhost::values(a.outcome.outputs[0]), testhost::values(b.outcome.outputs[0])));
}

TEST(OrthocoefHost, FamilyRefusals) {
    testhost::Module mod(module_path("orthocoef21"));
    // An order must truncate to -1 or more and leave trunc(order) + 1 within int32_t.
    // 2147483646.9999998 truncates to 2147483646, so the extent 2147483647 still fits and the call
    // fails only against the table size; order 5 needs 6 weights where T is 5.
    struct {
        double o1;
        int32_t table_order;
        const char* id;
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), 5, "orthocoef21:badOrder"},
        {std::numeric_limits<double>::infinity(), 5, "orthocoef21:badOrder"},
        {-2, 5, "orthocoef21:badOrder"},
        {3e9, 5, "orthocoef21:badOrder"},
        {2147483646.9999998, 5, "orthocoef21:orderTooHigh"},  // the highest order accepted
        {5, 5, "orthocoef21:orderTooHigh"},
        {2, 4, "orthocoef21:arrayTooShort"},  // 4 x 4 tables where 5 x 5 are read
    };
    for (const auto& cs : cases) {
        Coef21 c21(cs.o1, 1, cs.table_order);
        Result r = call(mod, 1, c21.in);
        EXPECT_FALSE(r.outcome.ok);
        EXPECT_EQ(r.outcome.error.id, cs.id) << cs.o1;
        EXPECT_EQ(r.outcome.outputs[0], 0);
    }
    // A second node array with fewer values than the first.
    testhost::Module mod32(module_path("orthocoef32"));
    // Node extents of 2 x 2 x 2 need 8 values, and the second array has 7. The tables are 3 x 3,
    // matching T = 2 + 1, so only the node array is at fault.
    Inputs in;
    for (int d = 0; d < 3; ++d) in.add(testhost::scalar(1));
    in.add(testhost::make_double({2, 2, 2}, std::vector<double>(8, 1.0)));
    in.add(testhost::make_double({7, 1}, std::vector<double>(7, 1.0)));
    for (int t = 0; t < 3; ++t)
        in.add(testhost::make_double({3, 3}, chebyshev_tables::abscissa_table(3)));
    Result r = call(mod32, 2, in);
    EXPECT_EQ(r.outcome.error.id, "orthocoef32:arrayTooShort");
}

TEST(OrthoevalHost, ShapesAndLeadingBlocks) {
    // D = 3 weight array passed as n1 x n2 (trailing extent 1 absent), tables
    // larger than needed: the results of the exact-size call.
    testhost::Module mod(module_path("orthoeval311_T"));
    const int32_t T = 6;
    auto run = [&](int32_t table, bool drop_trailing) {
        Inputs in;
        for (int d = 0; d < 3; ++d) in.add(testhost::row({-1, 2}));
        in.add(testhost::scalar(0.3));
        in.add(testhost::scalar(1.1));
        in.add(testhost::column({-1, 0, 0.5, 2, 3}));
        std::vector<double> W = {0.5, -0.25, 1, 2, 0.125, -1};
        // Both shapes hold the same six values in the same order; only the listed trailing 1
        // differs.
        in.add(testhost::make_double(
            drop_trailing ? std::vector<int32_t>{3, 2} : std::vector<int32_t>{3, 2, 1}, W));
        std::vector<double> C = chebyshev_tables::coefficient_table(T),
                            E = chebyshev_tables::exponent_table(T);
        std::vector<double> Cb(static_cast<std::size_t>(table) * table, 7.0), Eb(Cb.size(), 7.0);
        // Copies the T x T tables into the leading rows and columns, stored by columns. With table
        // = 9, entry (1, 2) moves from 1 + 2 * 6 = 13 to 1 + 2 * 9 = 19, so the module must take
        // the column stride from the array passed, unlike orthocoef21 above.
        for (int32_t j = 0; j < T; ++j)
            for (int32_t i = 0; i < T; ++i) {
                Cb[i + j * table] = C[i + j * T];
                Eb[i + j * table] = E[i + j * T];
            }
        in.add(testhost::make_double({table, table}, Cb));
        in.add(testhost::make_double({table, table}, Eb));
        Result r = call(mod, 1, in);
        // EXPECT rather than ASSERT, because a failing ASSERT returns void and this lambda returns
        // the values.
        EXPECT_TRUE(r.outcome.ok) << r.outcome.error.message;
        return testhost::values(r.outcome.outputs[0]);
    };
    const std::vector<double> exact = run(T, false);
    EXPECT_TRUE(same_bits(run(T, true), exact));
    EXPECT_TRUE(same_bits(run(T + 3, true), exact));
}

TEST(OrthoevalHost, FamilyRefusals) {
    testhost::Module mod(module_path("orthoeval211_T"));
    auto inputs = [](int32_t table_rows, int32_t interval_values) {
        auto in = std::make_unique<Inputs>();
        // Two values of 1 make an interval of zero width, which the accepted case shows is no
        // ground for refusal.
        in->add(testhost::row(std::vector<double>(static_cast<std::size_t>(interval_values), 1.0)));
        in->add(testhost::row({0, 1}));
        in->add(testhost::scalar(0.5));
        in->add(testhost::column({0.1, 0.2}));
        in->add(testhost::make_double({3, 3}, std::vector<double>(9, 1.0)));
        in->add(testhost::make_double({table_rows, 4}, std::vector<double>(4 * table_rows, 1.0)));
        in->add(testhost::make_double({table_rows, 4}, std::vector<double>(4 * table_rows, 1.0)));
        return in;
    };
    // The weight array is 3 x 3, so tables of 4 rows suffice and 2 rows are too few; an interval
    // needs 2 values. An empty id marks the call that must succeed.
    struct {
        int32_t rows, interval;
        const char* id;
    } cases[] = {
        {4, 2, ""},
        {2, 2, "orthoeval211_T:tooManyCoefficients"},
        {4, 1, "orthoeval211_T:arrayTooShort"},
    };
    for (const auto& cs : cases) {
        auto in = inputs(cs.rows, cs.interval);
        Result r = call(mod, 1, *in);
        EXPECT_EQ(r.outcome.ok, std::string(cs.id).empty());
        EXPECT_EQ(r.outcome.error.id, cs.id);
    }
}

}  // namespace
