// Whole module calls through the emulated host at the largest sizes the
// modules accept, in a process that runs with the repeated-memory library
// preloaded (tests/limits/repeated_memory.c): an array of 2^31 - 1 doubles
// is a region whose element i shares storage with i + k P (P = 2^21), so a
// long input is set by its first P values. A call must end, and every
// output's first P values must be those of the same call on the first P
// query values alone (what a pointwise module leaves there), its last value
// that of its class.
//
// By default one call runs (make test); with WHOLE_CALLS=all every family
// and form at 2^31 - 1 and nearby counts (make test-limits). Each call prints
// family, module, count, outcome and seconds.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/reference/chebyshev_tables.h"
#include "testhost/loader.h"
#include "testhost/testhost.h"

namespace {

using testhost::Handle;

constexpr int32_t period = int32_t(1) << 21;  // doubles in 16 MiB

std::string module_path(const std::string& name) {
    return std::string(TESTHOST_DIR) + "/" + name + TESTHOST_SUFFIX;
}

// The first min(n, P) values of a long vector: draws in [lo, hi].
std::vector<double> draws(int32_t n, double lo, double hi, int seed) {
    std::vector<double> v(static_cast<size_t>(n < period ? n : period));
    for (size_t i = 0; i < v.size(); ++i)
        v[i] =
            lo + (hi - lo) * static_cast<double>((i * static_cast<size_t>(seed)) % 1009) / 1008.0;
    return v;
}

std::vector<double> iota_power(int count, double power) {
    std::vector<double> v;
    for (int i = 1; i <= count; ++i) v.push_back(std::pow(double(i), power));
    return v;
}

// One input: made for a given length of the long vectors.
using Make = std::function<Handle(int32_t n)>;

Make fixed(std::vector<int32_t> extents, std::vector<double> values) {
    return [=](int32_t) { return testhost::make_double(extents, values); };
}
Make scalar(double v) { return fixed({1, 1}, {v}); }
Make row(std::vector<double> v) { return fixed({1, int32_t(v.size())}, v); }
Make long_column(double lo, double hi, int seed) {
    return [=](int32_t n) { return testhost::make_double({n, 1}, draws(n, lo, hi, seed)); };
}

struct Case {
    const char* family;
    const char* module;
    int outputs;
    std::vector<Make> inputs;
    bool in_make_test;
};

std::vector<Case> cases() {
    const std::vector<double> g = {0, 0.4, 1};
    const Make V2 = fixed({3, 3}, iota_power(9, 1.5));
    const Make V3a = fixed({3, 3, 3}, iota_power(27, 1.5)),
               V3b = fixed({3, 3, 3}, iota_power(27, 0.5));
    const std::vector<double> C4 = chebyshev_tables::coefficient_table(4),
                              E4 = chebyshev_tables::exponent_table(4),
                              C3 = chebyshev_tables::coefficient_table(3),
                              E3 = chebyshev_tables::exponent_table(3);
    const Make W = fixed({2, 3}, {1, 3, -2, 0.25, 0.5, -1});
    const Make W3a = fixed({2, 2, 2}, iota_power(8, 1)), W3b = fixed({2, 2, 2}, iota_power(8, 2)),
               W3c = fixed({2, 2, 2}, iota_power(8, 0.5));
    std::vector<Case> all;
    for (const char* m : {"gridlin211", "gridlin211d", "gridlinr211"})
        all.push_back({m[7] == 'r' ? "gridlinr" : (m[10] == 'd' ? "gridlind" : "gridlin"),
                       m,
                       1,
                       {row(g), row(g), scalar(0.3), long_column(-0.2, 1.2, 7), V2},
                       m[10] == 'd'});
    for (const char* m : {"gridlin321", "gridlin321d", "gridlinr321"})
        all.push_back({m[7] == 'r' ? "gridlinr" : (m[10] == 'd' ? "gridlind" : "gridlin"),
                       m,
                       2,
                       {row(g), row(g), row(g), scalar(0.3), scalar(0.6),
                        long_column(-0.2, 1.2, 11), V3a, V3b},
                       false});
    // The long vector second of a query grid of 1 x n points.
    for (const char* m : {"gridlin332", "gridlin332d", "gridlinr332"})
        all.push_back({m[7] == 'r' ? "gridlinr" : (m[10] == 'd' ? "gridlind" : "gridlin"),
                       m,
                       3,
                       {row(g), row(g), row(g), scalar(0.3), scalar(0.7),
                        long_column(-0.2, 1.2, 13), V3a, V3b, V3a},
                       false});
    all.push_back({"orthoeval",
                   "orthoeval211_T",
                   1,
                   {row({-1, 2}), row({-1, 2}), scalar(0.3), long_column(-1, 2, 7), W,
                    fixed({4, 4}, C4), fixed({4, 4}, E4)},
                   false});
    all.push_back({"orthoeval",
                   "orthoeval332_T",
                   3,
                   {row({-1, 2}), row({-1, 2}), row({-1, 2}), scalar(0.3), scalar(0.5),
                    long_column(-1, 2, 17), W3a, W3b, W3c, fixed({3, 3}, C3), fixed({3, 3}, E3)},
                   false});
    all.push_back({"orthoeval",
                   "orthoeval211_F",
                   1,
                   {row({-1, 2}), row({-1, 2}), long_column(-1, 2, 7), long_column(-1, 2, 19), W,
                    fixed({4, 4}, C4), fixed({4, 4}, E4)},
                   false});
    return all;
}

bool all_calls() {
    const char* v = std::getenv("WHOLE_CALLS");
    return v != nullptr && std::string(v) == "all";
}

TEST(WholeCalls, LongestInputsGiveTheResultsOfTheirFirstValues) {
    const bool all = all_calls();
    const std::vector<int32_t> counts =
        all ? std::vector<int32_t>{INT32_MAX, INT32_MAX - 1} : std::vector<int32_t>{INT32_MAX};
    for (const Case& c : cases()) {
        if (!all && !c.in_make_test) continue;
        testhost::Module module(module_path(c.module));
        // The same call on the first P query values.
        std::vector<Handle> small;
        for (const Make& make : c.inputs) small.push_back(make(period));
        testhost::Outcome want = module.call(c.outputs, small);
        ASSERT_TRUE(want.ok) << c.module << ": " << want.error.message;
        for (const int32_t n : counts) {
            const auto start = std::chrono::steady_clock::now();
            std::vector<Handle> in;
            for (const Make& make : c.inputs) in.push_back(make(n));
            testhost::Outcome got = module.call(c.outputs, in);
            std::string outcome = got.ok ? "ok" : got.error.id;
            for (int k = 0; got.ok && k < c.outputs; ++k) {
                const std::vector<int32_t> dims = testhost::dimensions(got.outputs[k]);
                int64_t values = 1;
                for (int32_t e : dims) values *= e;
                const std::vector<double> expected = testhost::values(want.outputs[k]);
                const std::vector<double> all_values = testhost::values(got.outputs[k]);
                const bool first = std::vector<double>(all_values.begin(),
                                                       all_values.begin() + period) == expected;
                const bool last = all_values[size_t(n) - 1] == expected[size_t(n - 1) % period];
                if (values != n || !first || !last)
                    outcome = "output " + std::to_string(k + 1) + " differs";
            }
            for (Handle h : got.outputs) testhost::destroy(h);
            for (Handle h : in) testhost::destroy(h);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("%-9s testhost %-15s %10d %-12s %6.1f\n", c.family, c.module, n,
                        outcome.c_str(), seconds);
            std::fflush(stdout);
            EXPECT_EQ(outcome, "ok") << c.module << " at " << n;
        }
        for (Handle h : want.outputs) testhost::destroy(h);
        for (Handle h : small) testhost::destroy(h);
    }
}

// The largest node array and tables orthocoef accepts (m x m nodes, tables
// of (m + 1)^2 = 2147395600 values), and one larger, refused. With order 0,
// a first coefficient row of 1 and nodes of 1, the weight is the mean of
// 46339^2 ones: their sum is exact, the weight 1 within a few roundings.
TEST(WholeCalls, OrthocoefAtItsLargestTables) {
    if (!all_calls()) GTEST_SKIP() << "make test-limits runs it";
    testhost::Module module(module_path("orthocoef21"));
    for (const int32_t m : {46339, 46340}) {
        const auto start = std::chrono::steady_clock::now();
        const int32_t T = m + 1;
        std::vector<Handle> in = {testhost::scalar(0),
                                  testhost::scalar(0),
                                  testhost::make_double({m, m}, std::vector<double>(period, 1.0)),
                                  testhost::make_double({T, T}, {1.0}),
                                  testhost::make_double({T, T}, {}),
                                  testhost::make_double({T, T}, {})};
        testhost::Outcome got = module.call(1, in);
        std::string outcome = got.ok ? "ok" : got.error.id;
        if (got.ok) {
            const std::vector<double> w = testhost::values(got.outputs[0]);
            if (w.size() != 1 || !(std::fabs(w[0] - 1.0) < 1e-12)) outcome = "weight differs";
        }
        for (Handle h : got.outputs) testhost::destroy(h);
        for (Handle h : in) testhost::destroy(h);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%-9s testhost %-15s %10d %-12s %6.1f\n", "orthocoef", "orthocoef21", m,
                    outcome.c_str(), seconds);
        EXPECT_EQ(outcome, m == 46339 ? "ok" : "orthocoef21:sizeTooLarge");
    }
}

}  // namespace
