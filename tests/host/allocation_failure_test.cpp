// Every allocation of every call can fail: for each module and a few valid
// calls (every array holding values, empty queries or extents, fewer outputs
// asked for), the n-th allocation (work memory or output array) is refused
// for every n up to the call's total. Each must end in NAME:outOfMemory with
// no output slot written, no array and no memory block left alive and the
// inputs untouched; refusing allocation total + 1 changes nothing.
#include <gtest/gtest.h>

#include <cstdio>

#include "host_fixture.h"
#include "tests/fuzz/call_builder.h"
#include "tests/fuzz/call_check.h"
#include "tests/fuzz/call_model.h"

namespace {

using namespace fuzz_calls;

TEST(AllocationFailure, EveryAllocationOfEveryModuleFailsCleanly) {
    long calls = 0, refused = 0;
    uint32_t seed = 500;
    for (const ModuleConfig& config : built_modules) {
        testhost::Module module(host_test::module_path(config.name));
        const Caller caller = [&module](int nlhs, const std::vector<Handle>& in) {
            return module.call(nlhs, in);
        };
        int tried = 0;
        for (int attempt = 0; attempt < 40 && tried < 6; ++attempt) {
            std::mt19937 rng(++seed);
            const std::vector<uint8_t> bytes = random_bytes(rng, 8192);
            ByteSource s(bytes);
            BuildOptions o;
            o.min_size = tried < 2 ? 1 : 0;
            CallInputs c;
            Layout l = layout_of(config);
            build_call(l, s, o, c);
            if (tried < 2) c.nlhs = tried == 0 ? l.K : 0;
            Expectation e = expect_call(l, c);
            if (!e.reasons.empty() || e.work > 2e6) continue;
            ++tried;
            compute_expected(l, c, e);

            testhost::reset_counters();
            const Checked ok = run_and_check(caller, config.name, c, e);
            ASSERT_EQ(ok.fault, "") << config.name << "\n" << describe_call(c);
            ASSERT_TRUE(ok.computed) << config.name;
            const testhost::Counters n = testhost::counters();
            const long total = n.allocations + n.arrays_created;
            ASSERT_GT(total, 0) << config.name;
            for (long fail = 1; fail <= total + 1; ++fail) {
                testhost::fail_allocation(fail);
                const Checked r = run_and_check(caller, config.name, c, e);
                testhost::fail_allocation(0);
                EXPECT_EQ(r.fault, "")
                    << config.name << " allocation " << fail << " of " << total << " refused\n"
                    << describe_call(c);
                EXPECT_EQ(r.computed, fail > total) << config.name << " allocation " << fail;
                ++calls;
                refused += fail <= total;
            }
        }
        EXPECT_EQ(tried, 6) << config.name << ": too few valid calls built";
    }
    std::printf("%ld calls with allocation n refused (%ld of them failing), every one clean\n",
                calls, refused);
}

}  // namespace
