// tests/host/host_fixture.h - calling built modules through the emulated host.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "built_modules.h"
#include "tests/reference/bits.h"
#include "testhost/loader.h"
#include "testhost/testhost.h"

namespace host_test {

using testhost::Handle;

inline std::string module_path(const std::string& name) {
    return std::string(TESTHOST_DIR) + "/" + name + TESTHOST_SUFFIX;
}

inline const ModuleConfig* config(const std::string& name) {
    for (const auto& c : built_modules)
        if (name == c.name) return &c;
    return nullptr;
}

// The built modules of these families, in the table's order.
inline std::vector<const ModuleConfig*> modules_of(std::initializer_list<std::string> families) {
    std::vector<const ModuleConfig*> list;
    for (const auto& c : built_modules)
        if (std::find(families.begin(), families.end(), c.family) != families.end())
            list.push_back(&c);
    return list;
}

// The data pointers of a set of arrays, as the kernels and references take
// them.
inline std::vector<double*> pointers(std::vector<std::vector<double>>& arrays) {
    std::vector<double*> p;
    for (auto& a : arrays) p.push_back(a.data());
    return p;
}
inline std::vector<const double*> pointers(const std::vector<std::vector<double>>& arrays) {
    std::vector<const double*> p;
    for (const auto& a : arrays) p.push_back(a.data());
    return p;
}

// Input arrays of one call, destroyed with it.
struct Inputs {
    std::vector<Handle> h;
    Inputs() = default;
    Inputs(const Inputs&) = delete;
    ~Inputs() {
        for (Handle a : h) testhost::destroy(a);
    }
    Handle add(Handle a) {
        h.push_back(a);
        return a;
    }
    void set(int k, Handle a) {  // replaces input k, 1-based
        testhost::destroy(h[k - 1]);
        h[k - 1] = a;
    }
};

// Inputs use default_nan() for every NaN, so results compare bit for bit,
// NaNs included (tests/reference/bits.h).
using test_bits::bits_of;
using test_bits::default_nan;
using test_bits::same_bits;

// Outputs of a call, destroyed with it.
struct Result {
    testhost::Outcome outcome;
    Result() = default;
    Result(const Result&) = delete;
    Result(Result&& o) noexcept : outcome(std::move(o.outcome)) { o.outcome.outputs.clear(); }
    ~Result() {
        for (Handle a : outcome.outputs) testhost::destroy(a);
    }
};

inline Result call(const testhost::Module& m, int nlhs, const Inputs& in) {
    Result r;
    r.outcome = m.call(nlhs, in.h);
    return r;
}

}  // namespace host_test
