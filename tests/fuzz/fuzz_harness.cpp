// One fuzz input = one call of one module of the family folder linked in,
// built by tests/fuzz/call_builder.h, run
// through MEXFUNCTION and the emulated host exactly as a loaded module runs,
// and checked by tests/fuzz/call_check.h against the model and the literal
// references. Any fault stops the process with the call that caused it.
//
// An input that begins with a module's name and a newline is a call of that
// module (the committed seeds, tests/fuzz/corpus/FOLDER/MODULE-KIND, so that a
// new row of the table leaves them on theirs); in any other input the first
// byte picks the module.
//
// The modules share this binary, so mexapi::module_main dispatches to the
// module chosen for the call, and every error id starts with "fuzz:".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "fuzz_modules.h"  // generated: fuzz_modules[], this folder's rows of the table
#include "mexapi/matlab_abi.h"
#include "testhost/error_catch.h"
#include "tests/fuzz/byte_source.h"
#include "tests/fuzz/call_builder.h"
#include "tests/fuzz/call_check.h"
#include "tests/fuzz/call_model.h"

using namespace fuzz_calls;

namespace {

const FuzzModule* current = nullptr;

// Calls are skipped (never made) when computing them would take longer than
// this many operations: valid but large calls teach a fuzzer nothing new.
constexpr double work_budget = 4e5;

testhost::Outcome call_linked(int nlhs, const std::vector<Handle>& inputs) {
    testhost::Outcome o;
    std::vector<mx_pointer> slots(static_cast<std::size_t>(nlhs > 1 ? nlhs : 1), 0);
    std::vector<mx_pointer> in(inputs.begin(), inputs.end());
    in.push_back(0);
    const mx_int nl = nlhs, nr = static_cast<mx_int>(inputs.size());
    o.ok = testhost::guarded_call(MEXFUNCTION, &nl, slots.data(), &nr, in.data());
    if (!o.ok) o.error = testhost::last_error();
    o.outputs.assign(slots.begin(), slots.end());
    return o;
}

struct Tally {
    long calls = 0, skipped = 0, computed = 0, values = 0, injected = 0;
    std::map<std::string, long> refused;
    ~Tally() {
        if (calls + skipped == 0) return;
        std::printf(
            "%s harness: %ld calls (%ld skipped as too large): %ld computed, %ld values "
            "equal to the reference; %ld with a refused allocation; refused:",
            GRIDMEX_FUZZ_FOLDER, calls, skipped, computed, values, injected);
        for (const auto& r : refused) std::printf(" %s %ld", r.first.c_str(), r.second);
        std::printf("\n");
    }
} tally;

}  // namespace

const char mexapi::module_name[] = "fuzz";

bool mexapi::module_main(const mexapi::Call& call, mexapi::Refusal& refusal) {
    return current->entry(call, refusal);
}

namespace {

// The module an input names, with the input moved past its name; nullptr
// when it names none.
const FuzzModule* named_module(const uint8_t*& data, std::size_t& size) {
    for (const FuzzModule& m : fuzz_modules) {
        const std::size_t n = std::strlen(m.config.name);
        if (size > n && data[n] == '\n' && std::memcmp(data, m.config.name, n) == 0) {
            data += n + 1;
            size -= n + 1;
            return &m;
        }
    }
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    constexpr uint32_t count = sizeof fuzz_modules / sizeof fuzz_modules[0];
    const FuzzModule* named = named_module(data, size);
    ByteSource s(data, size);
    const FuzzModule& m = named ? *named : fuzz_modules[s.below(count)];
    Layout l = layout_of(m.config);
    BuildOptions o;
    o.hostile = s.byte() >= 48;
    CallInputs c;
    build_call(l, s, o, c);
    Expectation e = expect_call(l, c);
    if (!e.readable || (e.reasons.empty() && e.work > work_budget)) {
        ++tally.skipped;
        return 0;
    }
    if (e.reasons.empty()) compute_expected(l, c, e);
    const long fail_at = s.chance(24) ? 1 + static_cast<long>(s.below(12)) : 0;

    current = &m;
    testhost::fail_allocation(fail_at);
    const Checked r = run_and_check(call_linked, "fuzz", c, e);
    testhost::fail_allocation(0);
    ++tally.calls;
    if (r.computed)
        ++tally.computed;
    else
        ++tally.refused[r.reason];
    if (r.reason == "outOfMemory") ++tally.injected;
    tally.values += r.values;
    if (!r.fault.empty()) {
        std::fprintf(stderr, "FAULT in %s: %s\n%s\n", m.config.name, r.fault.c_str(),
                     describe_call(c).c_str());
        std::abort();
    }
    return 0;
}
