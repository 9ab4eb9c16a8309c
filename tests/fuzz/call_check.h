// tests/fuzz/call_check.h - runs one call and checks everything it did.
//
// A call that breaks no rule must compute: exactly min(K, slots) outputs of
// the expected dimensions holding the reference's values bit for bit (NaN
// matches any NaN: which NaN an operation passes on is not fixed), no further
// slot written, no work memory left. Unless an allocation was refused on
// purpose: then it must be refused as outOfMemory. A call that breaks a rule
// must be refused with the id of a rule it breaks, before allocating anything.
// A refused call writes no output slot and leaves no array and no memory
// block alive. No call changes its inputs.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/fuzz/call_layout.h"
#include "tests/fuzz/call_model.h"
#include "testhost/loader.h"
#include "testhost/testhost.h"

namespace fuzz_calls {

// Calls the module under test the way the host does (testhost::Module::call,
// or a module linked into the test).
using Caller = std::function<testhost::Outcome(int nlhs, const std::vector<Handle>& inputs)>;

struct Checked {
    std::string fault;  // empty: the call behaved
    bool computed = false;
    std::string reason;  // of a refused call: the part of the id after the colon
    long values = 0;     // output values compared with the reference
};

inline bool same_value(double a, double b) {
    if (std::isnan(a) && std::isnan(b)) return true;
    uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

inline std::string describe(const std::vector<std::string>& reasons) {
    std::string s;
    for (const auto& r : reasons) s += (s.empty() ? "" : ", ") + r;
    return s.empty() ? "none" : s;
}

inline std::string describe(const std::vector<int32_t>& dims) {
    std::string s;
    for (int32_t d : dims) s += (s.empty() ? "" : "x") + std::to_string(d);
    return s;
}

// The inputs of a call, for a report: class, dimensions and first values.
inline std::string describe_call(const CallInputs& c) {
    std::string s =
        "nlhs " + std::to_string(c.nlhs) + ", " + std::to_string(c.args.size()) + " inputs:";
    for (std::size_t k = 0; k < c.args.size(); ++k) {
        const Arg& a = c.args[k];
        s += "\n  " + std::to_string(k + 1) + ": class " +
             std::to_string(static_cast<int>(testhost::class_of(a.h))) +
             (a.complex ? " complex" : "") + (a.sparse ? " sparse" : "") + " " +
             describe(testhost::dimensions(a.h)) + " [";
        for (std::size_t i = 0; i < a.made_with.size() && i < 8; ++i) {
            char v[32];
            std::snprintf(v, sizeof v, "%s%.17g", i ? " " : "", a.made_with[i]);
            s += v;
        }
        s += a.made_with.size() > 8 ? " ...]" : "]";
    }
    return s;
}

// `prefix` is the first part of every error id (the module's name).
inline Checked run_and_check(const Caller& call_module, const std::string& prefix,
                             const CallInputs& c, const Expectation& e) {
    Checked r;
    const testhost::Counters before = testhost::counters();
    testhost::Outcome o = call_module(c.nlhs, c.handles());
    const testhost::Counters after = testhost::counters();
    const bool refused_memory = after.failures > before.failures;
    auto fail = [&](const std::string& what) {
        if (r.fault.empty()) r.fault = what;
    };

    const std::size_t slots = static_cast<std::size_t>(c.nlhs > 1 ? c.nlhs : 1);
    if (o.outputs.size() != slots) fail("the host's slots came back changed in number");
    if (!o.ok) {
        const std::string head = prefix + ":";
        if (o.error.id.compare(0, head.size(), head) != 0)
            fail("error id " + o.error.id + " does not start with " + head);
        r.reason = o.error.id.substr(std::min(head.size(), o.error.id.size()));
        if (e.reasons.empty()) {
            if (r.reason != "outOfMemory" || !refused_memory)
                fail("a valid call was refused as " + r.reason);
        } else if (!e.breaks(r.reason)) {
            fail("refused as " + r.reason + "; the call breaks " + describe(e.reasons));
        }
        if (!e.reasons.empty() && refused_memory)
            fail("memory was asked for before the call was refused");
        if (o.error.message.empty()) fail("the refusal has no message");
        for (Handle h : o.outputs)
            if (h != 0) {
                fail("a refused call left an output slot written");
                testhost::destroy(h);
            }
        if (after.arrays_live != before.arrays_live) fail("a refused call left arrays alive");
    } else {
        r.computed = true;
        if (!e.reasons.empty()) fail("computed a call that breaks " + describe(e.reasons));
        if (refused_memory) fail("computed although an allocation was refused");
        long made = 0;
        for (std::size_t k = 0; k < o.outputs.size(); ++k) {
            const Handle h = o.outputs[k];
            if (static_cast<int>(k) >= e.outputs) {
                if (h != 0)
                    fail("slot " + std::to_string(k + 1) + " was written; it has no output");
                continue;
            }
            if (h == 0) {
                fail("output " + std::to_string(k + 1) + " is missing");
                continue;
            }
            ++made;
            if (testhost::class_of(h) != testhost::double_class) fail("an output is not double");
            const std::vector<int32_t> dims = testhost::dimensions(h);
            if (e.reasons.empty() && dims != e.dims)
                fail("output " + std::to_string(k + 1) + " is " + describe(dims) + ", expected " +
                     describe(e.dims));
            if (e.reasons.empty() && !e.values.empty()) {
                const std::vector<double> got = testhost::values(h);
                const std::vector<double>& want = e.values[k];
                if (got.size() != want.size()) {
                    fail("output " + std::to_string(k + 1) + " has the wrong number of values");
                } else {
                    for (std::size_t i = 0; i < got.size(); ++i)
                        if (!same_value(got[i], want[i])) {
                            fail("output " + std::to_string(k + 1) + " value " + std::to_string(i) +
                                 " is " + std::to_string(got[i]) + ", the reference gives " +
                                 std::to_string(want[i]));
                            break;
                        }
                    r.values += static_cast<long>(got.size());
                }
            }
        }
        if (after.arrays_live != before.arrays_live + made) fail("arrays were left alive");
        for (Handle h : o.outputs) testhost::destroy(h);
    }
    if (after.blocks_live != before.blocks_live) fail("work memory was left allocated");
    for (std::size_t k = 0; k < c.args.size(); ++k) {
        const std::vector<double> now = testhost::values(c.args[k].h);
        if (now.size() != c.args[k].made_with.size() ||
            (!now.empty() &&
             std::memcmp(now.data(), c.args[k].made_with.data(), now.size() * sizeof(double)) != 0))
            fail("input " + std::to_string(k + 1) + " was changed");
    }
    return r;
}

}  // namespace fuzz_calls
