// bench/modules/module_calls.h - calling the built modules through testhost
// from a benchmark: where the modules are, the input arrays of one call, and
// one call whose outputs are read or dropped.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "built_modules.h"
#include "testhost/loader.h"
#include "testhost/testhost.h"

namespace module_bench {

using testhost::Handle;

// This tree's modules; GRIDMEX_BENCH_MODULE_DIR names another directory.
inline std::string module_path(const std::string& name) {
    const char* dir = std::getenv("GRIDMEX_BENCH_MODULE_DIR");
    return std::string(dir != nullptr ? dir : BENCH_MODULE_DIR) + "/" + name + BENCH_MODULE_SUFFIX;
}

inline std::vector<const ModuleConfig*> modules_of(const char* family) {
    std::vector<const ModuleConfig*> list;
    for (const auto& c : built_modules)
        if (std::string(c.family) == family) list.push_back(&c);
    return list;
}

// The input arrays of one call, destroyed with it.
struct Inputs {
    std::vector<Handle> h;
    Inputs() = default;
    Inputs(const Inputs&) = delete;
    Inputs& operator=(const Inputs&) = delete;
    ~Inputs() {
        for (Handle a : h) testhost::destroy(a);
    }
    void add(Handle a) { h.push_back(a); }
};

// One call asking for `outputs` outputs. On success the outputs' values are
// stored in `values` (when given) and the outputs destroyed; on a refusal the
// error message is returned.
inline bool call(const testhost::Module& module, int outputs, const Inputs& in, std::string& error,
                 std::vector<std::vector<double>>* values = nullptr) {
    testhost::Outcome outcome = module.call(outputs, in.h);
    if (!outcome.ok) error = outcome.error.id + ": " + outcome.error.message;
    if (values != nullptr) values->clear();
    for (Handle a : outcome.outputs) {
        if (a == 0) continue;
        if (values != nullptr) values->push_back(testhost::values(a));
        testhost::destroy(a);
    }
    return outcome.ok;
}

inline bool same_bits(const std::vector<std::vector<double>>& a,
                      const std::vector<std::vector<double>>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (a[k].size() != b[k].size() ||
            (!a[k].empty() && std::memcmp(a[k].data(), b[k].data(), a[k].size() * sizeof(double))))
            return false;
    return true;
}

}  // namespace module_bench
