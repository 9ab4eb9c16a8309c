// gridlinr/testing.h - what the shared tests know of the gridlinr modules:
// gridlin's calls (gridlin/testing.h), grids that must be strictly monotone,
// and results by the search reference (tests/registry/family_testing.h).
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "gridlin/testing.h"
#include "gridlinr/reference.h"

namespace gridlinr {

struct Testing : gridlin::Testing {
    // Grids of any spacing must be strictly monotone: checked on the grid
    // vectors that are readable and long enough.
    static void monotone_rule(const Layout& l, const std::vector<Seen>& in, Verdict& v,
                              const Sizes& z) {
        for (int d = 0; d < l.D; ++d) {
            const int64_t n = z.n[d];
            if (n < 2 || !in[d].real_double || in[d].elements < n) continue;
            if (!fuzz_calls::strictly_monotone(in[d].first(n))) v.add("gridNotMonotone");
        }
    }

    // Grids that cannot be searched, of the base call's lengths.
    static void monotone_faults(const Layout& l, const Expectation& e, std::vector<Fault>& f) {
        const double nan = fuzz_calls::detail::quiet_nan();
        for (int d = 0; d < l.D; ++d) {
            const int32_t n = static_cast<int32_t>(e.need[d]);
            const std::vector<double> up = size_inputs::ramp(n);
            std::vector<double> down(up.rbegin(), up.rend());
            std::vector<std::pair<std::string, std::vector<double>>> unordered = {
                {"a repeated first node", up}, {"a NaN first node", up}};
            unordered[0].second[1] = up[0];
            unordered[1].second[0] = nan;
            if (n >= 3) {
                unordered.push_back({"a repeated last node", up});
                unordered.back().second[n - 1] = up[n - 2];
                unordered.push_back({"a NaN interior node", down});
                unordered.back().second[n - 2] = nan;
                unordered.push_back({"a turn", up});
                unordered.back().second[n - 1] = up[n - 3];
                unordered.push_back({"a turn of a decreasing grid", down});
                unordered.back().second[n - 1] = down[n - 3];
            }
            for (const auto& [what, g] : unordered)
                f.push_back({"gridNotMonotone", "input " + std::to_string(d + 1) + " with " + what,
                             [d, n, g = g](CallInputs& c) {
                                 c.replace(d + 1, fuzz_calls::double_arg({1, n}, g));
                             }});
        }
    }

    // --- the contract (tests/registry/family_testing.h); the rest is gridlin's

    static void model(const Layout& l, const std::vector<Seen>& in, Verdict& v, Results* values) {
        Sizes z;
        rules(l, in, v, z);
        monotone_rule(l, in, v, z);
        if (values) compute(l, in, z, gridlinr_reference::multilinear_batch, *values);
    }
    static void faults(const Layout& l, const CallInputs&, const Expectation& e,
                       std::vector<Fault>& out) {
        size_faults(l, out);
        monotone_faults(l, e, out);
    }
    static void corpus_refusals(const ModuleConfig& c, CorpusRng& r,
                                std::vector<CorpusInputs>& out) {
        gridlin::Testing::corpus_refusals(c, r, out, true);
    }
    static void golden_cases(const ModuleConfig& c, std::vector<golden::Case>& out) {
        golden_cases_by(c, gridlinr_reference::multilinear_batch, out);
    }
};

}  // namespace gridlinr
