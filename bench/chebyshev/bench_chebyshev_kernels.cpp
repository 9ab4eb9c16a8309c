// The Chebyshev kernels against their literal baselines, in one run:
//   series/{kernel,literal,literal_libm}/D:d/n:c
//       series_eval_grid, M = 1, K = 1, 50,000 points; the literal with
//       numeric::pow (the kernel's bits) and with the C library's pow (the
//       baseline as usually written)
//   projection/{kernel,literal}/m:c
//       project_weights, D = 3, K = 1, m = n = c; the literal in hand-nested
//       loops
// Counters: points (query points, or weights, per iteration) and same_bits
// (1 when the kernel's results equal the literal's bit for bit).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/chebyshev/runs.h"
#include "bench/run_registered.h"

namespace {

using namespace chebyshev_bench;

constexpr int32_t series_points = 50000;

enum class Baseline { none, literal, literal_libm };
const char* const names[] = {"kernel", "literal", "literal_libm"};

void series(benchmark::State& state, Baseline which, int D, int32_t n) {
    const SeriesWorkload w(D, n, 1, 1, series_points);
    auto scratch = kernel_scratch(w);
    auto result = results_for(w);
    if (which == Baseline::none) {
        auto literal = results_for(w);
        run_kernel(w, result, scratch.data());
        run_literal<literal_series::NumericPow>(w, literal);
        state.counters["same_bits"] = same_bits(result, literal);
    }
    for (auto _ : state) {
        if (which == Baseline::none)
            run_kernel(w, result, scratch.data());
        else if (which == Baseline::literal)
            run_literal<literal_series::NumericPow>(w, result);
        else
            run_literal<literal_series::LibraryPow>(w, result);
        benchmark::DoNotOptimize(result[0].data());
        benchmark::ClobberMemory();
    }
    state.counters["points"] = w.points;
}

void projection(benchmark::State& state, Baseline which, int32_t size) {
    const ProjectionWorkload w(size, size, 1);
    auto scratch = kernel_scratch(w);
    auto result = weights_for(w);
    if (which == Baseline::none) {
        auto literal = weights_for(w);
        run_kernel(w, result, scratch.data());
        run_literal(w, literal);
        state.counters["same_bits"] = same_bits(result, literal);
    }
    for (auto _ : state) {
        if (which == Baseline::none)
            run_kernel(w, result, scratch.data());
        else
            run_literal(w, result);
        benchmark::DoNotOptimize(result[0].data());
        benchmark::ClobberMemory();
    }
    state.counters["points"] = static_cast<double>(w.weights());
}

}  // namespace

int main(int argc, char** argv) {
    for (int D : {2, 3})
        for (int32_t n : {8, 16})
            for (Baseline which : {Baseline::none, Baseline::literal, Baseline::literal_libm}) {
                const std::string name = std::string("series/") + names[int(which)] +
                                         "/D:" + std::to_string(D) + "/n:" + std::to_string(n);
                benchmark::RegisterBenchmark(name.c_str(), series, which, D, n)
                    ->Unit(benchmark::kMillisecond);
            }
    for (int32_t size : {16, 24})
        for (Baseline which : {Baseline::none, Baseline::literal}) {
            const std::string name =
                std::string("projection/") + names[int(which)] + "/m:" + std::to_string(size);
            benchmark::RegisterBenchmark(name.c_str(), projection, which, size)
                ->Unit(benchmark::kMillisecond);
        }
    return bench_main::run_registered(argc, argv);
}
