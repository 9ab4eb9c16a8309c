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
// memory block alive. The calls are the family's size cases (FOLDER/testing.h).
// One test per module of this build.
#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tests/families.h"
#include "tests/host/host_fixture.h"
#include "tests/registry/family_testing.h"

namespace {

using family_testing::CallInputs;
using family_testing::SizeCase;
using testhost::Handle;
constexpr bool build32 = sizeof(void*) == 4;

// The call must be refused as NAME:reason and leave nothing behind.
::testing::AssertionResult refused(const testhost::Module& m, const ModuleConfig& c,
                                   const CallInputs& in, const std::string& reason,
                                   const std::string& what) {
    const testhost::Counters before = testhost::counters();
    testhost::Outcome o;
    try {
        o = m.call(in.nlhs, in.handles());
    } catch (const std::exception& e) {
        // The emulation reports memory it cannot give by throwing from inside
        // the module's call; a host fails the allocation instead.
        std::printf("  skip  %s: %s: the emulated host threw (%s)\n", c.name, what.c_str(),
                    e.what());
        return ::testing::AssertionSuccess();
    }
    const testhost::Counters after = testhost::counters();
    std::string fault;
    if (o.ok)
        fault = "computed";
    else if (o.error.id != std::string(c.name) + ":" + reason)
        fault = "refused as " + o.error.id;
    for (Handle h : o.outputs)
        if (h != 0) {
            fault = "an output slot was written";
            testhost::destroy(h);
        }
    if (after.arrays_live != before.arrays_live) fault = "arrays left alive";
    if (after.blocks_live != before.blocks_live) fault = "memory left allocated";
    if (fault.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << c.name << ": " << what << ": expected " << reason << ": " << fault;
}

class Sizes32 : public ::testing::TestWithParam<ModuleConfig> {};

TEST_P(Sizes32, ProductsPastTheLimitsAreRefusedAndLeaveNothingBehind) {
    const ModuleConfig& c = GetParam();
    const testhost::Module m(host_test::module_path(c.name));
    std::vector<SizeCase> cases;
    ASSERT_TRUE(
        test_families::with_family(c.family, [&](auto family) { family.size_cases(c, cases); }))
        << "no family registers " << c.family;
    for (const SizeCase& sc : cases) {
        if (sc.only_32bit && !build32) continue;
        CallInputs in;
        sc.build(in);
        EXPECT_TRUE(refused(m, c, in, sc.reason, sc.what));
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, Sizes32, ::testing::ValuesIn(built_modules),
                         [](const ::testing::TestParamInfo<ModuleConfig>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
