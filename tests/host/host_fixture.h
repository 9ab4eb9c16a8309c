// tests/host/host_fixture.h - calling built modules through the emulated host.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "built_modules.h"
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
};

inline uint64_t bits_of(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// The NaN the processor makes for 0/0. Inputs use it for every NaN: which of
// two NaN operands an operation passes on is not fixed by the source, so with
// one pattern in play results compare bit for bit.
inline double default_nan() {
    volatile double zero = 0.0;
    return zero / zero;
}

inline bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    return a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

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
