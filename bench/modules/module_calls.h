// bench/modules/module_calls.h - calling the built modules through testhost
// from a benchmark: where the modules are, the input arrays of one call, one
// call whose outputs are read or dropped, and the timed loop of calls.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/same_bits.h"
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

// The module of that name, or none when it does not load (the benchmark is
// then skipped with the reason).
inline std::unique_ptr<testhost::Module> open_or_skip(benchmark::State& state,
                                                      const std::string& name) {
    try {
        return std::make_unique<testhost::Module>(module_path(name));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

// One call whose outputs' values are kept; a refusal skips the benchmark.
inline bool outputs_or_skip(benchmark::State& state, const testhost::Module& module, int outputs,
                            const Inputs& in, std::vector<std::vector<double>>& values) {
    std::string error;
    if (call(module, outputs, in, error, &values)) return true;
    state.SkipWithError(error.c_str());
    return false;
}

// The timed loop: the same call again and again, its outputs dropped; a
// refusal ends it.
inline void time_calls(benchmark::State& state, const testhost::Module& module, int outputs,
                       const Inputs& in) {
    std::string error;
    for (auto _ : state)
        if (!call(module, outputs, in, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
}

using bench_bits::same_bits;

}  // namespace module_bench
