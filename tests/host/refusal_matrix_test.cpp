// Every refusal of every family, through the emulated host: each fault is put
// into a valid call of every module it applies to (at every position it
// applies to), and the call must raise NAME:reason, write no output slot,
// leave no array and no memory block alive and not touch its inputs. The
// faults every module shares are read from the signature; each family adds
// its own (FOLDER/testing.h), and calls at its limits that must compute. The
// fuzz model (tests/fuzz/call_model.h) must name the same rule, so that the
// fuzzers' oracle is held to the documented refusals too. Prints the matrix of
// refused calls checked, reason by family.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <vector>
#include <string>

#include "host_fixture.h"
#include "tests/fuzz/call_builder.h"
#include "tests/fuzz/call_check.h"
#include "tests/fuzz/call_model.h"
#include "tests/families.h"
#include "tests/registry/refusal_faults.h"

namespace {

using namespace fuzz_calls;
using family_testing::Fault;
using refusal_faults::base_call;
using refusal_faults::faults_for;

// Every refusal id of the modules of this build: the shared ones, then each
// family's own, as their signatures list them.
std::vector<std::string> all_reasons() {
    std::vector<std::string> ids(std::begin(mexapi::shared_refusals),
                                 std::end(mexapi::shared_refusals));
    for (const ModuleConfig& c : built_modules)
        for (int i = 0; i < c.signature.refusal_count; ++i)
            if (std::find(ids.begin(), ids.end(), c.signature.refusals[i]) == ids.end())
                ids.push_back(c.signature.refusals[i]);
    return ids;
}

struct Matrix {
    std::map<std::string, std::map<std::string, long>> refused;  // reason -> family -> calls
    std::map<std::string, long> computed;                        // family -> calls
    void print() const {
        std::printf("refused calls checked, by reason and family:\n%-20s", "");
        for (const char* f : test_families::family_words()) std::printf("%11s", f);
        std::printf("\n");
        for (const std::string& r : all_reasons()) {
            std::printf("%-20s", r.c_str());
            for (const char* f : test_families::family_words()) {
                auto row = refused.find(r);
                const long n =
                    row == refused.end() || !row->second.count(f) ? 0 : row->second.at(f);
                if (n)
                    std::printf("%11ld", n);
                else
                    std::printf("%11s", "-");
            }
            std::printf("\n");
        }
        std::printf("%-20s", "(computed)");
        for (const char* f : test_families::family_words())
            std::printf("%11ld", computed.count(f) ? computed.at(f) : 0L);
        std::printf("\n");
    }
};

struct ModuleUnderTest {
    const ModuleConfig& config;
    Layout l;
    testhost::Module module;
    explicit ModuleUnderTest(const ModuleConfig& c)
        : config(c), l(layout_of(c)), module(host_test::module_path(c.name)) {}
    Caller caller() const {
        return [this](int nlhs, const std::vector<Handle>& in) { return module.call(nlhs, in); };
    }
};

// A valid call must compute, and match the reference.
void expect_computed(const ModuleUnderTest& m, const CallInputs& c, Matrix& matrix,
                     const std::string& what) {
    Expectation e = expect_call(m.l, c);
    ASSERT_TRUE(e.reasons.empty())
        << m.config.name << " " << what << ": the model refuses it: " << describe(e.reasons);
    compute_expected(m.l, c, e);
    const Checked r = run_and_check(m.caller(), m.config.name, c, e);
    EXPECT_EQ(r.fault, "") << m.config.name << " " << what << "\n" << describe_call(c);
    EXPECT_TRUE(r.computed) << m.config.name << " " << what;
    ++matrix.computed[m.config.family];
}

void expect_refused(const ModuleUnderTest& m, const CallInputs& c, const std::string& reason,
                    const std::string& what, Matrix& matrix) {
    const Expectation e = expect_call(m.l, c);
    EXPECT_TRUE(e.breaks(reason) || reason == "outOfMemory")
        << m.config.name << " " << what << ": the model sees " << describe(e.reasons) << ", not "
        << reason;
    const Checked r = run_and_check(m.caller(), m.config.name, c, e);
    EXPECT_EQ(r.fault, "") << m.config.name << " " << what << "\n" << describe_call(c);
    EXPECT_EQ(r.reason, reason) << m.config.name << " " << what;
    ++matrix.refused[reason][m.config.family];
}

TEST(RefusalMatrix, EveryRefusalOfEveryFamily) {
    Matrix matrix;
    uint32_t seed = 100;
    for (const ModuleConfig& config : built_modules) {
        ModuleUnderTest m(config);
        for (int variant = 0; variant < 2; ++variant) {
            CallInputs base;
            base_call(m.config, m.l, ++seed, base);
            expect_computed(m, base, matrix, "base call");
            for (const Fault& f : faults_for(m.l, base)) {
                CallInputs c;
                base_call(m.config, m.l, seed, c);
                f.apply(c);
                if (f.reason.empty())
                    expect_computed(m, c, matrix, f.what);
                else
                    expect_refused(m, c, f.reason, f.what, matrix);
            }
            // A refused allocation: the first and the last the call makes.
            testhost::reset_counters();
            {
                Expectation e = expect_call(m.l, base);
                run_and_check(m.caller(), config.name, base, e);
            }
            const testhost::Counters n = testhost::counters();
            for (long fail : {1L, n.allocations + n.arrays_created}) {
                testhost::fail_allocation(fail);
                expect_refused(m, base, "outOfMemory",
                               "allocation " + std::to_string(fail) + " refused", matrix);
                testhost::fail_allocation(0);
            }
        }
        // What stays valid at the limits: no output asked for, inputs past
        // those read of any class (where a family reads optional inputs,
        // its own faults say what more inputs do).
        CallInputs c;
        base_call(m.config, m.l, ++seed, c);
        c.nlhs = 0;
        if (!m.l.signature.optional_inputs)
            for (testhost::ClassId cls : detail::other_classes) c.add(class_arg(cls, {2, 2}));
        expect_computed(m, c, matrix, "nlhs 0 and extra inputs");
    }
    matrix.print();
}

}  // namespace
