// Whole calls of the orthoeval and orthocoef modules through testhost, beside
// the literal baselines of bench/chebyshev on the same data.
//   module/NAME/n:c                          orthoeval NAME, c coefficients per dimension
//   literal/orthoeval/D:d/K:k/Q:q/n:c        baseline with numeric::pow (same bits)
//   literal_libm/orthoeval/D:d/K:k/Q:q/n:c   baseline with the C library's pow
//   module/NAME/m:c                          orthocoef NAME (D = 3), m = n = c
//   literal/orthocoef/D:3/K:k/m:c            hand-nested baseline
// Q is 1 or 2 (query vectors of the grid form) or F (array form). Counters:
// points (query points, or weights, per call) and same_bits.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <type_traits>

#include "bench/chebyshev/runs.h"
#include "bench/modules/module_calls.h"

namespace module_bench {
namespace {

using chebyshev_bench::ProjectionWorkload;
using chebyshev_bench::SeriesWorkload;

Handle square(int32_t size, const std::vector<double>& table) {
    return testhost::make_double({size, size}, table);
}

void add_inputs(const SeriesWorkload& w, Inputs& in) {
    for (int d = 0; d < w.D; ++d)
        in.add(testhost::row({w.intervals[2 * d], w.intervals[2 * d + 1]}));
    if (w.M == 0) {
        const std::vector<int32_t> extents = {w.points};  // then D extents of 1
        for (const auto& x : w.query) in.add(testhost::make_double(extents, x));
    } else {
        for (double s : w.scalars) in.add(testhost::scalar(s));
        for (const auto& q : w.query) in.add(testhost::column(q));
    }
    for (const auto& W : w.W) in.add(testhost::make_double(w.n, W));
    in.add(square(w.r(), w.C));
    in.add(square(w.r(), w.E));
}

void add_inputs(const ProjectionWorkload& w, Inputs& in) {
    for (int32_t n : w.n) in.add(testhost::scalar(n - 1.0));  // order = n - 1
    for (const auto& F : w.F) in.add(testhost::make_double(w.m, F));
    in.add(square(w.T, w.C));
    in.add(square(w.T, w.E));
    in.add(square(w.T, w.X));
}

template <class Workload>
void module_call(benchmark::State& state, std::string name, Workload w) {
    auto module = open_or_skip(state, name);
    if (!module) return;
    Inputs in;
    add_inputs(w, in);
    std::vector<std::vector<double>> outputs;
    if (!outputs_or_skip(state, *module, w.K, in, outputs)) return;
    std::vector<std::vector<double>> literal;
    if constexpr (std::is_same_v<Workload, SeriesWorkload>) {
        literal = chebyshev_bench::results_for(w);
        chebyshev_bench::run_literal<literal_series::NumericPow>(w, literal);
        state.counters["points"] = w.points;
    } else {
        literal = chebyshev_bench::weights_for(w);
        chebyshev_bench::run_literal(w, literal);
        state.counters["points"] = static_cast<double>(w.weights());
    }
    state.counters["same_bits"] = same_bits(outputs, literal);
    time_calls(state, *module, w.K, in);
}

template <class Pow>
void series_literal(benchmark::State& state, SeriesWorkload w) {
    auto results = chebyshev_bench::results_for(w);
    for (auto _ : state) {
        chebyshev_bench::run_literal<Pow>(w, results);
        benchmark::DoNotOptimize(results[0].data());
        benchmark::ClobberMemory();
    }
    state.counters["points"] = w.points;
}

void projection_literal(benchmark::State& state, ProjectionWorkload w) {
    auto weights = chebyshev_bench::weights_for(w);
    for (auto _ : state) {
        chebyshev_bench::run_literal(w, weights);
        benchmark::DoNotOptimize(weights[0].data());
        benchmark::ClobberMemory();
    }
    state.counters["points"] = static_cast<double>(w.weights());
}

// 50,000 points where the literal baseline is quick; fewer (a multiple of 100,
// at least 2,000) where one point costs it many terms, so that a run of it
// stays within about a second.
int32_t series_points(int D, int K, int32_t n) {
    double terms = K;
    for (int d = 0; d < D; ++d) terms *= n;
    if (terms <= 4096) return 50000;
    const auto points = static_cast<int32_t>(2e8 / terms) / 100 * 100;
    return std::max(points, 2000);
}

}  // namespace

void register_chebyshev_benchmarks() {
    for (const ModuleConfig* c : modules_of("orthoeval")) {
        const int M = c->q == 'F' ? 0 : c->q - '0';
        for (int32_t n : {8, 16}) {
            if (n == 16 && c->d > 3) continue;  // the literal would take minutes
            const SeriesWorkload w(c->d, n, c->k, M, series_points(c->d, c->k, n));
            const std::string size = "/n:" + std::to_string(n);
            const std::string config = "orthoeval/D:" + std::to_string(c->d) +
                                       "/K:" + std::to_string(c->k) + "/Q:" + std::string(1, c->q) +
                                       size;
            benchmark::RegisterBenchmark(("module/" + std::string(c->name) + size).c_str(),
                                         module_call<SeriesWorkload>, std::string(c->name), w)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("literal/" + config).c_str(),
                                         series_literal<literal_series::NumericPow>, w)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("literal_libm/" + config).c_str(),
                                         series_literal<literal_series::LibraryPow>, w)
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (const ModuleConfig* c : modules_of("orthocoef")) {
        if (c->d != 3) continue;  // the hand-nested baseline is written for D = 3
        for (int32_t size : {16, 24}) {
            const ProjectionWorkload w(size, size, c->k);
            const std::string tag = "/m:" + std::to_string(size);
            benchmark::RegisterBenchmark(("module/" + std::string(c->name) + tag).c_str(),
                                         module_call<ProjectionWorkload>, std::string(c->name), w)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(
                ("literal/orthocoef/D:3/K:" + std::to_string(c->k) + tag).c_str(),
                projection_literal, w)
                ->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace module_bench
