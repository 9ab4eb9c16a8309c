// The gridlin modules, both forms, called through the emulated host.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host_fixture.h"
#include "gridlin/reference.h"

namespace {

using namespace host_test;

std::vector<const ModuleConfig*> gridlin_modules() { return modules_of({"gridlin", "gridlind"}); }

bool is_direct(const ModuleConfig& c) { return std::string(c.family) == "gridlind"; }

// One randomized gridlin call: its inputs, and the results of the literal
// reference for them.
struct Case {
    Inputs in;
    std::vector<std::vector<double>> expected;  // per node array
    std::vector<int32_t> result_dims;           // as the host lists them
};

double pick(std::mt19937& rng, double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}

// Adds the inputs in the order grids, fixed coordinates, query vectors, node arrays, the order in
// which RefusedCalls counts positions. A non-negative m0 sets the length of each query vector;
// otherwise lengths are drawn from 1 to 7. The caller passes an empty Case, since inputs are
// appended.
void make_case(const ModuleConfig& c, std::mt19937& rng, Case& out, int32_t m0 = -1) {
    const int D = c.d, K = c.k, M = c.q - '0';
    std::vector<std::vector<double>> grids(D);
    int32_t n[5];
    int64_t nodes = 1;
    for (int d = 0; d < D; ++d) {
        n[d] = 2 + static_cast<int32_t>(rng() % 5);
        // About a quarter of the grids decrease; step is never 0, so the nodes stay strictly
        // ordered.
        const double start = pick(rng, -5, 5), step = (rng() % 4 == 0 ? -1 : 1) * pick(rng, 0.1, 2);
        for (int i = 0; i < n[d]; ++i) grids[d].push_back(start + step * i);
        // The last node moves outward, away from its neighbour: 0, 1, 2 becomes 0, 1, 2.3, which
        // keeps the order.
        if (rng() % 5 == 0) grids[d][n[d] - 1] += step * 0.3;  // not equally spaced
        nodes *= n[d];
        out.in.add(testhost::row(grids[d]));
    }
    std::vector<double> s;
    for (int i = 0; i < D - M; ++i) {
        s.push_back(grids[i][0] + pick(rng, -0.5, 1.5) * (grids[i][n[i] - 1] - grids[i][0]));
        out.in.add(testhost::scalar(s.back()));
    }
    std::vector<std::vector<double>> q(M);
    int32_t m[2];
    for (int j = 0; j < M; ++j) {
        m[j] = m0 >= 0 ? m0 : 1 + static_cast<int32_t>(rng() % 7);
        const auto& g = grids[D - M + j];
        for (int p = 0; p < m[j]; ++p) {
            double x = g[0] + pick(rng, -0.6, 1.6) * (g.back() - g[0]);
            if (rng() % 23 == 0) x = host_test::default_nan();
            if (rng() % 29 == 0) x = (rng() % 2 ? 1 : -1) * std::numeric_limits<double>::infinity();
            q[j].push_back(x);
        }
        out.in.add(testhost::column(q[j]));
    }
    std::vector<std::vector<double>> V(K);
    for (int k = 0; k < K; ++k) {
        for (int64_t i = 0; i < nodes; ++i) V[k].push_back(pick(rng, -10, 10));
        // The node array goes in as one column of all nodes: the module needs their count, not
        // their shape.
        out.in.add(testhost::make_double({static_cast<int32_t>(nodes), 1}, V[k]));
    }
    const int64_t points = M == 1 ? m[0] : static_cast<int64_t>(m[0]) * m[1];
    out.expected.assign(K, std::vector<double>(static_cast<std::size_t>(points)));
    const double* gp[5];
    for (int d = 0; d < D; ++d) gp[d] = grids[d].data();
    const double* qp[2] = {q[0].data(), M == 2 ? q[1].data() : nullptr};
    const double* Vp[4] = {};
    double* Rp[4] = {};
    for (int k = 0; k < K; ++k) {
        Vp[k] = V[k].data();
        Rp[k] = out.expected[k].data();
    }
    gridlin_reference::multilinear_batch(D, M, K, n, gp, s.data(), m, qp, Vp, Rp);
    // The host lists a single query's result as a column, so M = 1 gives {m[0], 1}.
    out.result_dims = {m[0], M == 2 ? m[1] : 1};
}

TEST(GridlinHost, WorkedExampleLoadedByFileName) {
    for (const char* form : {"", "d"}) {
        testhost::Module mod(module_path(std::string("gridlin211") + form));
        // The fixed 0.5 lies midway between nodes 0 and 1, which gives 1.5 in the first column and
        // 4.5 in the second. Query 5 is midway between these, so 3; query 10 is the last node, so
        // 4.5.
        Inputs in;
        in.add(testhost::row({0, 1, 2}));
        in.add(testhost::row({0, 10}));
        in.add(testhost::scalar(0.5));
        Handle query = in.add(testhost::column({5, 10}));
        in.add(testhost::make_double({3, 2}, {1, 2, 3, 4, 5, 6}));
        Result r = call(mod, 1, in);
        ASSERT_TRUE(r.outcome.ok) << r.outcome.error.message;
        EXPECT_EQ(testhost::dimensions(r.outcome.outputs[0]), (std::vector<int32_t>{2, 1}));
        EXPECT_EQ(testhost::values(r.outcome.outputs[0]), (std::vector<double>{3, 4.5}));

        // The same query passed as a row has one row: one point, value 3.
        in.h[3] = testhost::row({5, 10});
        // Slot 3 now holds the row, so the column it held has to be released through its saved
        // handle.
        testhost::destroy(query);
        Result row = call(mod, 1, in);
        ASSERT_TRUE(row.outcome.ok);
        EXPECT_EQ(testhost::values(row.outcome.outputs[0]), (std::vector<double>{3}));
    }
}

TEST(GridlinHost, EveryModuleMatchesTheLiteralReferenceBitForBit) {
    std::mt19937 rng(20261222);
    long compared = 0;
    for (const ModuleConfig* c : gridlin_modules()) {
        testhost::Module mod(module_path(c->name));
        for (int trial = 0; trial < 150; ++trial) {
            Case cs;
            make_case(*c, rng, cs);
            Result r = call(mod, c->k, cs.in);
            ASSERT_TRUE(r.outcome.ok) << c->name << ": " << r.outcome.error.message;
            for (int k = 0; k < c->k; ++k) {
                Handle out = r.outcome.outputs[k];
                ASSERT_EQ(testhost::dimensions(out), cs.result_dims) << c->name;
                ASSERT_TRUE(same_bits(testhost::values(out), cs.expected[k]))
                    << c->name << " trial " << trial << " output " << k + 1;
                compared += static_cast<long>(cs.expected[k].size());
            }
        }
    }
    std::printf("gridlin modules: %ld values equal to the reference bit for bit\n", compared);
}

TEST(GridlinHost, DirectAndCopyingFormsAgreeBitForBitOnTheSameInputs) {
    std::mt19937 rng(1212);
    long pairs = 0, values = 0;
    for (const ModuleConfig* c : gridlin_modules()) {
        if (is_direct(*c)) continue;
        const std::string direct_name = std::string(c->name) + "d";
        // A module without a direct counterpart is passed over; the count of 12 pairs at the end
        // keeps a missing one from going unnoticed.
        if (config(direct_name) == nullptr) continue;
        testhost::Module copying(module_path(c->name)), direct(module_path(direct_name));
        for (int trial = 0; trial < 100; ++trial) {
            Case cs;
            // Every tenth trial has empty query vectors, so the two forms are also compared on
            // empty results.
            make_case(*c, rng, cs, trial % 10 == 0 ? 0 : -1);
            Result a = call(copying, c->k, cs.in), b = call(direct, c->k, cs.in);
            ASSERT_TRUE(a.outcome.ok && b.outcome.ok) << c->name;
            for (int k = 0; k < c->k; ++k) {
                Handle x = a.outcome.outputs[k], y = b.outcome.outputs[k];
                ASSERT_EQ(testhost::dimensions(x), testhost::dimensions(y)) << c->name;
                ASSERT_EQ(testhost::dimensions(y), cs.result_dims) << direct_name;
                ASSERT_TRUE(same_bits(testhost::values(x), testhost::values(y)))
                    << c->name << " trial " << trial;
                values += static_cast<long>(testhost::values(x).size());
            }
        }
        ++pairs;
    }
    EXPECT_EQ(pairs, 12);
    std::printf("direct and copying forms: %ld pairs, %ld values equal bit for bit\n", pairs,
                values);
}

// For each module: a random case, and the host's counters of one call of the
// module on it (which must succeed), counted from zero and read before the
// call's outputs are destroyed; then check(config, module, case, counters).
template <class Check>
void each_counted_call(std::mt19937::result_type seed, Check check) {
    std::mt19937 rng(seed);
    for (const ModuleConfig* c : gridlin_modules()) {
        Case cs;
        make_case(*c, rng, cs);
        testhost::Module mod(module_path(c->name));
        // The case is built before the reset, so that its own arrays stay out of the counts of the
        // call.
        testhost::reset_counters();
        testhost::Counters n;
        {
            Result r = call(mod, c->k, cs.in);
            // ASSERT returns from this helper only: the test is marked failed and the remaining
            // modules are not visited.
            ASSERT_TRUE(r.outcome.ok) << c->name;
            n = testhost::counters();
        }
        check(*c, mod, cs, n);
    }
}

TEST(GridlinHost, DirectFormCopiesNothingAndAllocatesOnlyItsOutputs) {
    each_counted_call(7, [](const ModuleConfig& c, const testhost::Module&, const Case&,
                            const testhost::Counters& n) {
        // One array per output and no more, in both forms. The copying form may use work memory,
        // as long as it releases each block it takes.
        EXPECT_EQ(n.arrays_created, c.k) << c.name;
        EXPECT_EQ(n.blocks_live, 0) << c.name;
        if (is_direct(c)) {
            EXPECT_EQ(n.copies, 0) << c.name;
            EXPECT_EQ(n.allocations, 0) << c.name;
        } else {
            EXPECT_GT(n.copies, 0) << c.name;
            EXPECT_EQ(n.allocations, n.releases) << c.name;
        }
    });
}

TEST(GridlinHost, EmptyQueryVectorsGiveEmptyOutputs) {
    std::mt19937 rng(11);
    for (const ModuleConfig* c : gridlin_modules()) {
        Case cs;
        // For M = 2 both lengths are 0, so the expected extents are {0, 0}; for M = 1 they are {0,
        // 1}.
        make_case(*c, rng, cs, /*m0=*/0);
        testhost::Module mod(module_path(c->name));
        Result r = call(mod, c->k, cs.in);
        ASSERT_TRUE(r.outcome.ok) << c->name;
        for (int k = 0; k < c->k; ++k)
            EXPECT_EQ(testhost::dimensions(r.outcome.outputs[k]), cs.result_dims) << c->name;
    }
}

TEST(GridlinHost, FewerOutputsAskedForGetTheFirstOnes) {
    std::mt19937 rng(3);
    for (const ModuleConfig* c : gridlin_modules()) {
        if (c->k < 2) continue;
        Case cs;
        make_case(*c, rng, cs);
        testhost::Module mod(module_path(c->name));
        for (int nlhs : {0, 1, c->k - 1}) {
            Result r = call(mod, nlhs, cs.in);
            ASSERT_TRUE(r.outcome.ok);
            // Asking for 0 outputs still yields one, so nlhs of 0 and 1 both compare the first
            // result, and K - 1 the first K - 1.
            const int slots = nlhs > 1 ? nlhs : 1;
            ASSERT_EQ(static_cast<int>(r.outcome.outputs.size()), slots);
            for (int k = 0; k < slots; ++k)
                EXPECT_TRUE(same_bits(testhost::values(r.outcome.outputs[k]), cs.expected[k]))
                    << c->name;
        }
    }
}

// A refused call: the error id, no output slot written, nothing left allocated.
void expect_refused(const testhost::Module& mod, int nlhs, const Inputs& in,
                    const std::string& id) {
    // The inputs themselves are live arrays, so the counters are compared with their values before
    // the call and not with 0. They are read again while r still exists, when an output left
    // behind would count.
    const testhost::Counters before = testhost::counters();
    Result r = call(mod, nlhs, in);
    EXPECT_FALSE(r.outcome.ok);
    EXPECT_EQ(r.outcome.error.id, id);
    for (Handle h : r.outcome.outputs) EXPECT_EQ(h, 0) << id;
    const testhost::Counters after = testhost::counters();
    EXPECT_EQ(after.arrays_live, before.arrays_live) << id;
    EXPECT_EQ(after.blocks_live, before.blocks_live) << id;
}

TEST(GridlinHost, RefusedCalls) {
    std::mt19937 rng(5);
    struct Fault {
        const char* reason;
        // Changes input `k` (1-based role position chosen by `where`) of a valid call.
        int (*where)(int D, int K, int M);
        Handle (*replacement)(const ModuleConfig&);
    };
    // Positions count the D grids, D - M fixed coordinates, M queries and K node arrays. For D =
    // 3, M = 1, K = 2 the first scalar is input 4, the query 2 * 3 - 1 + 1 = 6 and the last node
    // array 8.
    auto grid1 = [](int, int, int) { return 1; };
    auto scalar1 = [](int D, int, int) { return D + 1; };
    auto query1 = [](int D, int, int M) { return 2 * D - M + 1; };
    auto node_last = [](int D, int K, int) { return 2 * D + K; };
    // The shapes matter here: a column {0, 1, 2} has one column and so counts as a grid of one
    // node, while 0 x 3 has enough columns but no values. The wrong types strike different roles,
    // so the type check must reach beyond the first input.
    const Fault faults[] = {
        {"notRealDouble", grid1,
         [](const ModuleConfig&) {
             return testhost::make_class(testhost::single_class, {1, 3});
         }},
        {"notRealDouble", query1,
         [](const ModuleConfig&) {
             return testhost::make_complex({3, 1});
         }},
        {"notRealDouble", node_last,
         [](const ModuleConfig&) { return testhost::make_sparse(400, 400); }},
        {"notRealDouble", scalar1,
         [](const ModuleConfig&) {
             return testhost::make_class(testhost::char_class, {1, 1});
         }},
        {"notRealDouble", node_last,
         [](const ModuleConfig&) {
             return testhost::make_class(testhost::cell_class, {1, 1});
         }},
        {"gridTooShort", grid1,
         [](const ModuleConfig&) {
             return testhost::column({0, 1, 2});
         }},
        {"gridTooShort", grid1, [](const ModuleConfig&) { return testhost::row({}); }},
        {"arrayTooShort", grid1,
         [](const ModuleConfig&) {
             return testhost::make_double({0, 3}, {});
         }},
        {"arrayTooShort", node_last, [](const ModuleConfig&) { return testhost::row({1}); }},
        {"arrayTooShort", query1,
         [](const ModuleConfig&) {
             return testhost::make_double({3, 0}, {});
         }},
        {"emptyInput", scalar1, [](const ModuleConfig&) { return testhost::row({}); }},
        {"sizeTooLarge", grid1,
         [](const ModuleConfig&) { return testhost::row(std::vector<double>(1 << 20, 0.0)); }},
    };
    for (const ModuleConfig* c : gridlin_modules()) {
        testhost::Module mod(module_path(c->name));
        const int D = c->d, K = c->k, M = c->q - '0';
        const std::string name = c->name;
        for (const Fault& f : faults) {
            // With D = M there is no fixed coordinate, and position D + 1 would be a query vector
            // instead.
            if (std::string(f.reason) == "emptyInput" && D == M) continue;
            Case cs;
            make_case(*c, rng, cs);
            // Together with the table's replacement of the first grid this makes 2^20 nodes in
            // each dimension, a product of 2^40 for D = 2. One long grid among short ones might
            // instead be refused for too few node values.
            if (std::string(f.reason) == "sizeTooLarge")  // 2^20 nodes per dimension
                for (int d = 1; d < D; ++d) {
                    testhost::destroy(cs.in.h[d]);
                    cs.in.h[d] = testhost::row(std::vector<double>(1 << 20, 0.0));
                }
            const int k = f.where(D, K, M);
            // k is 1-based while h starts at 0. The valid array is released before its slot is
            // overwritten, since nothing else here holds its handle.
            testhost::destroy(cs.in.h[k - 1]);
            cs.in.h[k - 1] = f.replacement(*c);
            expect_refused(mod, K, cs.in, name + ":" + f.reason);
        }
        Case cs;
        make_case(*c, rng, cs);
        // Runs on the intact inputs, before the last node array is removed for the next check.
        expect_refused(mod, K + 1, cs.in, name + ":tooManyOutputs");
        testhost::destroy(cs.in.h.back());
        cs.in.h.pop_back();
        expect_refused(mod, K, cs.in, name + ":notEnoughInputs");
    }
}

TEST(GridlinHost, EveryFailedAllocationEndsCleanly) {
    each_counted_call(9, [](const ModuleConfig& c, const testhost::Module& mod, const Case& cs,
                            const testhost::Counters& n) {
        // Output arrays count as allocations too: 2 blocks and 1 output make 3 runs, with the 1st,
        // 2nd and 3rd refused in turn. The direct form takes no blocks, so only its outputs are
        // refused.
        const long total = n.allocations + n.arrays_created;
        for (long fail = 1; fail <= total; ++fail) {
            testhost::fail_allocation(fail);
            expect_refused(mod, c.k, cs.in, std::string(c.name) + ":outOfMemory");
            // Switched off again after each call so that no later allocation, such as those of the
            // next module's case, is refused. This is reached even after a mismatch, as
            // expect_refused uses only EXPECT.
            testhost::fail_allocation(0);
        }
    });
}

}  // namespace
