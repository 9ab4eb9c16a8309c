// tests/registry/refusal_faults.h - the faults of the refusal matrix: a valid
// base call of a module (every array holding values, K outputs asked for),
// and every way to spoil it that applies, each with the refusal it must raise.
// The faults every module shares are read from the signature (too few inputs,
// too many outputs, classes at every position, short arrays, empty scalars,
// grids of one node); each family adds its own (FOLDER/testing.h) and calls at
// its limits that must compute (Fault::reason empty). The refusal matrix runs
// them through the emulated host; make_corpus writes them for the Octave
// refusal replay.
#pragma once
#include <random>
#include <string>
#include <vector>

#include "tests/families.h"
#include "tests/fuzz/call_builder.h"
#include "tests/fuzz/call_check.h"
#include "tests/fuzz/call_model.h"
#include "tests/registry/family_testing.h"
#include "tests/registry/size_inputs.h"

namespace refusal_faults {

using namespace fuzz_calls;
using family_testing::Fault;
using size_inputs::ramp;

// A valid call in which every array holds values and K outputs are asked for
// (the first valid one the seed's stream builds: grids of any spacing must be
// monotone, which a random grid need not be). `l` is the module's layout as
// the call fixes it.
inline void base_call(const ModuleConfig& config, Layout& l, uint32_t seed, CallInputs& c) {
    std::mt19937 rng(seed);
    do {
        c.keep_first(0);
        l = layout_of(config);
        const std::vector<uint8_t> bytes = random_bytes(rng, 8192);
        ByteSource s(bytes);
        BuildOptions o;
        o.min_size = 1;
        build_call(l, s, o, c);
        c.keep_first(l.inputs());
        c.nlhs = l.K;
    } while (!expect_call(l, c).reasons.empty());
}

// The signature's group of input k (0-based).
inline const mexapi::InputGroup& group_of(const Layout& l, int k) {
    return l.signature.groups[l.signature.group_at(k + 1)];
}

// Extents read from input k (0-based) to set sizes, or 0: those of the first
// weight, coordinate and node arrays and of the coefficient table.
inline int extents_read(const Layout& l, int k) {
    const mexapi::InputGroup& g = group_of(l, k);
    return g.reading == mexapi::Reading::leading ? g.extents : 0;
}

inline std::vector<int32_t> leading(Handle h, int count) {
    std::vector<int32_t> d = testhost::dimensions(h);
    d.resize(static_cast<std::size_t>(count), 1);
    return d;
}

inline std::vector<Fault> faults_for(const Layout& l, const CallInputs& base) {
    const Expectation e = expect_call(l, base);
    const int R = l.inputs(), K = l.K;
    std::vector<Fault> f;
    auto at = [](int k) { return "input " + std::to_string(k + 1); };

    for (int n = 0; n < R; ++n)
        f.push_back({"notEnoughInputs", std::to_string(n) + " inputs",
                     [n](CallInputs& c) { c.keep_first(n); }});
    for (int extra : {1, 3})
        f.push_back({"tooManyOutputs", "nlhs K+" + std::to_string(extra),
                     [K, extra](CallInputs& c) { c.nlhs = K + extra; }});

    for (int k = 0; k < R; ++k) {
        const std::vector<int32_t> dims = testhost::dimensions(base.args[k].h);
        for (testhost::ClassId cls : detail::other_classes)
            f.push_back(
                {"notRealDouble", at(k) + " class " + std::to_string(cls),
                 [k, cls, dims](CallInputs& c) { c.replace(k + 1, class_arg(cls, dims)); }});
        f.push_back({"notRealDouble", at(k) + " complex",
                     [k, dims](CallInputs& c) { c.replace(k + 1, complex_arg(dims)); }});
        const int32_t rows = dims[0];
        const int32_t columns = rows ? static_cast<int32_t>(detail::product(dims) / rows) : 0;
        f.push_back({"notRealDouble", at(k) + " sparse", [k, rows, columns](CallInputs& c) {
                         c.replace(k + 1, sparse_arg(rows, columns));
                     }});
    }

    for (int k = 0; k < R; ++k) {
        const int read = extents_read(l, k);
        const int64_t need = e.need[k];
        const mexapi::Reading reading = group_of(l, k).reading;
        if (reading == mexapi::Reading::columns) {  // grid vectors
            const int32_t n = static_cast<int32_t>(need);
            f.push_back({"arrayTooShort", at(k) + " 0 x n", [k, n](CallInputs& c) {
                             c.replace(k + 1, double_arg({0, n}, {}));
                         }});
        } else if (std::string(group_of(l, k).role) == "query vector") {
            const int32_t m = static_cast<int32_t>(need);
            f.push_back({"arrayTooShort", at(k) + " m x 0", [k, m](CallInputs& c) {
                             c.replace(k + 1, double_arg({m, 0}, {}));
                         }});
        } else if (read > 0) {  // the sizes it sets, and an extent of 0 after them
            std::vector<int32_t> dims = leading(base.args[k].h, read);
            dims.push_back(0);
            f.push_back({"arrayTooShort", at(k) + " with a trailing extent of 0",
                         [k, dims](CallInputs& c) { c.replace(k + 1, double_arg(dims, {})); }});
        } else if (need > 0) {
            const int32_t n = static_cast<int32_t>(need - 1);
            f.push_back({"arrayTooShort", at(k) + " one value short", [k, n](CallInputs& c) {
                             c.replace(k + 1, double_arg({n, 1}, ramp(n)));
                         }});
        }
    }

    for (int k = 0; k < R; ++k) {
        const mexapi::Reading reading = group_of(l, k).reading;
        if (reading == mexapi::Reading::value)  // scalar coordinates and orders
            for (std::vector<int32_t> dims : {std::vector<int32_t>{0, 0}, {1, 0}, {0, 3}})
                f.push_back({"emptyInput", at(k) + " " + describe(dims),
                             [k, dims](CallInputs& c) { c.replace(k + 1, double_arg(dims, {})); }});
        if (reading == mexapi::Reading::columns)  // grid vectors
            for (std::vector<int32_t> dims : {std::vector<int32_t>{3, 1}, {1, 1}, {1, 0}})
                f.push_back(
                    {"gridTooShort", at(k) + " " + describe(dims), [k, dims](CallInputs& c) {
                         c.replace(k + 1, double_arg(dims, {0, 1, 2}));
                     }});
    }

    test_families::with_family(l.family, [&](auto family) { family.faults(l, base, e, f); });
    return f;
}

}  // namespace refusal_faults
