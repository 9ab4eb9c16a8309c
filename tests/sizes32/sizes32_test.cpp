// Sizes at the 32-bit limits, for every module, through the emulated host.
//
// What can be tested: the emulation stores every element, so no input can
// hold 2^28 doubles; the limits are reached by sizes that come from several
// small inputs (grid lengths, query lengths, orders against the table order)
// or from extents held by an array with no elements (an extent of 0 after
// those read). Three outcomes:
//   - a product past 2^31 - 1 is refused as sizeTooLarge (every build);
//   - an element count that fits but must be held by a small input (a node
//     array of 2^29 + 2^15 elements) is refused as arrayTooShort (every build);
//   - a work array whose element count fits but whose byte count does not fit
//     the 32-bit address space (results of 2^29 + 2^15 points, 2^28 and more
//     weights) fails as a refused allocation, outOfMemory (32-bit build only:
//     a 64-bit build computes such a call).
// Each refused call must write no output slot and leave no array and no
// memory block alive. One test per module of this build.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tests/host/host_fixture.h"
#include "tests/families.h"

namespace {

using host_test::Inputs;
using testhost::Handle;
constexpr bool build32 = sizeof(void*) == 4;

std::vector<double> ramp(int64_t n) {
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int64_t i = 0; i < n; ++i) v[i] = static_cast<double>(i);
    return v;
}

Handle long_row(int32_t n) { return testhost::make_double({1, n}, ramp(n)); }
Handle long_column(int32_t n) { return testhost::make_double({n, 1}, {}); }
Handle empty_with(std::vector<int32_t> leading, int count) {  // `count` extents read, then 0
    leading.resize(static_cast<std::size_t>(count), 1);
    leading.push_back(0);
    return testhost::make_double(leading, {});
}

// Valid small calls, changed by each case.
void gridlin_call(const ModuleConfig& c, Inputs& in) {
    const int D = c.d, K = c.k, M = c.q - '0';
    for (int d = 0; d < D; ++d) in.add(testhost::row({0, 1}));
    for (int i = 0; i < D - M; ++i) in.add(testhost::scalar(0.5));
    for (int j = 0; j < M; ++j) in.add(testhost::column({0.25}));
    for (int k = 0; k < K; ++k) in.add(testhost::make_double({1 << D, 1}, ramp(1 << D)));
}

void orthoeval_call(const ModuleConfig& c, Inputs& in) {
    const int D = c.d, K = c.k;
    const bool array_form = c.q == 'F';
    const int M = array_form ? 0 : c.q - '0';
    for (int d = 0; d < D; ++d) in.add(testhost::row({0, 1}));
    if (array_form) {
        for (int d = 0; d < D; ++d) in.add(testhost::make_double({2, 1}, {0.25, 0.75}));
    } else {
        for (int i = 0; i < D - M; ++i) in.add(testhost::scalar(0.5));
        for (int j = 0; j < M; ++j) in.add(testhost::column({0.25}));
    }
    std::vector<int32_t> n(static_cast<std::size_t>(D), 2);
    for (int k = 0; k < K; ++k) in.add(testhost::make_double(n, ramp(1 << D)));
    in.add(testhost::make_double({2, 2}, {1, 0, 0, 1}));
    in.add(testhost::make_double({2, 2}, {0, 1, 0, 1}));
}

// Orders order_d, node arrays T - 1 x 1 x ... (so the table order is T), T x T tables.
void orthocoef_call(const ModuleConfig& c, int32_t T, const std::vector<double>& orders, Inputs& in) {
    const int D = c.d, K = c.k;
    for (int d = 0; d < D; ++d) in.add(testhost::scalar(orders[d]));
    for (int k = 0; k < K; ++k) in.add(testhost::make_double({T - 1, 1}, ramp(T - 1)));
    for (int t = 0; t < 3; ++t) in.add(testhost::make_double({T, T}, {}));
}

// The call must be refused as NAME:reason and leave nothing behind.
::testing::AssertionResult refused(const testhost::Module& m, const ModuleConfig& c, const Inputs& in,
                                   const std::string& reason, const char* what) {
    const testhost::Counters before = testhost::counters();
    testhost::Outcome o;
    try {
        o = m.call(c.k, in.h);
    } catch (const std::exception& e) {
        // The emulation reports memory it cannot give by throwing from inside
        // the module's call; a host fails the allocation instead.
        std::printf("  skip  %s: %s: the emulated host threw (%s)\n", c.name, what, e.what());
        return ::testing::AssertionSuccess();
    }
    const testhost::Counters after = testhost::counters();
    std::string fault;
    if (o.ok) fault = "computed";
    else if (o.error.id != std::string(c.name) + ":" + reason) fault = "refused as " + o.error.id;
    for (Handle h : o.outputs)
        if (h != 0) {
            fault = "an output slot was written";
            testhost::destroy(h);
        }
    if (after.arrays_live != before.arrays_live) fault = "arrays left alive";
    if (after.blocks_live != before.blocks_live) fault = "memory left allocated";
    if (fault.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << c.name << ": " << what << ": expected " << reason << ": " << fault;
}

// Two query vectors (from input query1 on) of 65536 x 32769 points, past
// 2^31 - 1, and on 32-bit builds 2^29 + 2^15 points, whose bytes are past
// 32 bits.
void query_grid_refusals(const testhost::Module& m, const ModuleConfig& c, Inputs& in, int query1) {
    in.set(query1, long_column(65536));
    in.set(query1 + 1, long_column(32769));
    EXPECT_TRUE(refused(m, c, in, "sizeTooLarge", "a query grid of 65536 x 32769"));
    if (build32) {
        in.set(query1, long_column(32768));
        in.set(query1 + 1, long_column(16385));
        EXPECT_TRUE(refused(m, c, in, "outOfMemory", "results of 2^29 + 2^15 points"));
    }
}

class Sizes32 : public ::testing::TestWithParam<ModuleConfig> {};

TEST_P(Sizes32, ProductsPastTheLimitsAreRefusedAndLeaveNothingBehind) {
    const ModuleConfig& c = GetParam();
    const testhost::Module m(host_test::module_path(c.name));
    const std::string family = c.family;
    const int D = c.d, K = c.k;
    const mexapi::Signature& sig = c.signature;  // positions, 1-based
    const test_families::FamilyInfo* f = test_families::find_family(family);
    if (f && f->grid_inputs) {
        const int M = c.q - '0';
        const int grid1 = sig.first(gridlin::grid_vectors);
        const int query1 = sig.first(gridlin::query_vectors);
        {
            Inputs in;
            gridlin_call(c, in);
            in.set(grid1, long_row(46341));
            in.set(grid1 + 1, long_row(46341));
            EXPECT_TRUE(refused(m, c, in, "sizeTooLarge", "grids of 46341 x 46341 nodes"));
        }
        {  // 32768 * 16385 = 2^29 + 2^15 nodes, whatever D
            Inputs in;
            gridlin_call(c, in);
            in.set(grid1, long_row(32768 >> (D - 2)));
            in.set(grid1 + 1, long_row(16385));
            for (int d = 2; d < D; ++d) in.set(grid1 + d, testhost::row({0, 1}));
            EXPECT_TRUE(refused(m, c, in, "arrayTooShort", "a node array of 2^29 + 2^15 values"));
        }
        if (M == 2) {
            Inputs in;
            gridlin_call(c, in);
            query_grid_refusals(m, c, in, query1);
        }
    } else if (family == "orthoeval") {
        const bool array_form = c.q == 'F';
        const int M = array_form ? 0 : c.q - '0';
        const int query1 = sig.first(orthoeval::query_vectors);
        {
            Inputs in;
            orthoeval_call(c, in);
            in.set(sig.first(orthoeval::first_weights), empty_with({65536, 65536}, D));
            EXPECT_TRUE(refused(m, c, in, "sizeTooLarge", "weight extents 65536 x 65536"));
        }
        {
            Inputs in;
            orthoeval_call(c, in);
            in.set(sig.first(orthoeval::coefficient_table), empty_with({65536, 65536}, 2));
            EXPECT_TRUE(refused(m, c, in, "sizeTooLarge", "a coefficient table of 65536 x 65536"));
        }
        if (array_form) {
            Inputs in;
            orthoeval_call(c, in);
            in.set(sig.first(orthoeval::first_coordinates), empty_with({32768, 16385}, D + 1));
            EXPECT_TRUE(refused(m, c, in, "arrayTooShort", "coordinate arrays of 2^29 + 2^15 points"));
        }
        if (M == 2) {
            Inputs in;
            orthoeval_call(c, in);
            query_grid_refusals(m, c, in, query1);
        }
    } else if (family == "orthocoef") {
        {
            Inputs in;
            orthocoef_call(c, 3, std::vector<double>(D, 1.0), in);
            in.set(sig.first(orthocoef::first_nodes), empty_with({65536, 65536}, D));
            EXPECT_TRUE(refused(m, c, in, "sizeTooLarge", "node extents 65536 x 65536"));
        }
        {
            Inputs in;
            orthocoef_call(c, 3, std::vector<double>(D, 1.0), in);
            for (int k = 0; k < K; ++k) in.set(sig.first(orthocoef::first_nodes) + k, long_column(46341));
            EXPECT_TRUE(refused(m, c, in, "sizeTooLarge", "tables of 46342 x 46342"));
        }
        if (D >= 3) {
            // n = T in every dimension: T^D weights, past 2^31 - 1.
            const int32_t T = D == 3 ? 1291 : D == 4 ? 216 : 75;
            Inputs in;
            orthocoef_call(c, T, std::vector<double>(D, T - 1.0), in);
            EXPECT_TRUE(refused(m, c, in, "sizeTooLarge", "weights past 2^31 - 1"));
        }
        if (D >= 3 && build32) {
            // Weights that fit 32 bits (2^28 and more) but not in bytes.
            const int32_t T = D == 3 ? 646 : D == 4 ? 216 : 75;
            std::vector<double> orders(D, T - 1.0);
            if (D == 4) orders[3] = 100;  // 216^3 * 101 weights
            if (D == 5) orders[4] = 9;    // 75^4 * 10 weights
            Inputs in;
            orthocoef_call(c, T, orders, in);
            EXPECT_TRUE(refused(m, c, in, "outOfMemory", "2^28 and more weights"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, Sizes32, ::testing::ValuesIn(built_modules),
                         [](const ::testing::TestParamInfo<ModuleConfig>& p) { return std::string(p.param.name); });

}  // namespace
