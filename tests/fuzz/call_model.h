// tests/fuzz/call_model.h - what a call of a module must do, worked out from
// its inputs independently of the modules: the refusals it has earned, or the
// outputs it must return (by its family's literal reference). The rules every
// module shares are here; each family's own are its model
// (FOLDER/testing.h, in the words of tests/fuzz/call_rules.h).
#pragma once
#include <algorithm>
#include <vector>

#include "tests/families.h"
#include "tests/fuzz/call_layout.h"
#include "tests/fuzz/call_rules.h"

namespace fuzz_calls {

// The rules a call breaks, and the shape and cost of its outputs when it
// breaks none. Values are filled in by compute_expected.
inline Expectation expect_call(const Layout& l, const CallInputs& c) {
    Expectation e;
    model::Verdict v{e};
    const int R = l.inputs();
    e.outputs = std::min(l.K, std::max(c.nlhs, 1));
    if (static_cast<int>(c.args.size()) < R) {
        v.add("notEnoughInputs");
        return e;  // what is missing cannot be read
    }
    if (c.nlhs > l.K) v.add("tooManyOutputs");
    std::vector<model::Seen> in;
    const int seen = l.signature.optional_inputs ? static_cast<int>(c.args.size()) : R;
    e.need.assign(static_cast<std::size_t>(seen), 0);
    for (int k = 0; k < seen; ++k) {
        in.push_back(model::see(c.args[k], k));
        if (!in.back().real_double) v.add("notRealDouble");
    }
    test_families::with_family(l.family, [&](auto family) { family.model(l, in, v, nullptr); });
    return e;
}

// The values of a valid call's outputs, by the family's literal reference.
inline void compute_expected(const Layout& l, const CallInputs& c, Expectation& e) {
    std::vector<model::Seen> in;
    const int seen = l.signature.optional_inputs ? static_cast<int>(c.args.size()) : l.inputs();
    for (int k = 0; k < seen; ++k) in.push_back(model::see(c.args[k], k));
    Expectation scratch;
    scratch.need.assign(in.size(), 0);
    model::Verdict v{scratch};
    std::vector<std::vector<double>> R;
    test_families::with_family(l.family, [&](auto family) { family.model(l, in, v, &R); });
    R.resize(static_cast<std::size_t>(e.outputs));
    e.values = std::move(R);
}

}  // namespace fuzz_calls
