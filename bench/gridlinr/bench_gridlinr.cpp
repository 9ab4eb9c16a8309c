// Whole calls of the gridlinr modules through testhost beside the direct
// gridlin modules on the same data: n nodes per dimension on [0, 1], equally
// spaced or squared (linspace(0, 1, n).^2, dense near 0), 10^6 query points
// uniform in [0, 1] (one query vector, or a 1000 x 1000 query grid).
//   module/NAME/GRID:n     one call; GRID is equal or squared
// Counters: points, s_per_point, and same_bits (gridlinr only, equal grids:
// 1 when its outputs equal the direct gridlin module's bit for bit).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench/modules/module_calls.h"
#include "bench/run_registered.h"

namespace module_bench {
namespace {

// Measures module calls on generated interpolation data and registers the runs at startup. main
// registers a benchmark for each module, grid kind and node count, then hands over to the runner.
// When a benchmark runs, module_call opens its module, builds a Workload, obtains one set of
// outputs, compares them with a twin module's if one is named, and only then times the calls. The
// Workload's input list is shared by both modules of a comparison, so its order of grids, scalars,
// query vectors and value arrays must suit both.
struct Workload {
    Inputs in;
    int64_t points = 1;
    Workload(int D, int K, int M, int32_t nodes, bool squared) {
        // Grid nodes draw nothing from the engine, so equal and squared workloads of the same
        // shape get identical scalars, queries and values.
        std::mt19937_64 engine(42);
        std::uniform_real_distribution<double> inside(0.0, 1.0), value(-1.0, 1.0);
        std::vector<int32_t> n(D, nodes);
        int64_t total = 1;
        for (int d = 0; d < D; ++d) {
            std::vector<double> g(nodes);
            for (int32_t j = 0; j < nodes; ++j) {
                // Needs at least two nodes. Both grids run from 0 to exactly 1, so the queries
                // stay inside; with 20 nodes the squared grid's first gap is 1/361, about 0.003,
                // and its last about 0.10.
                const double u = j / double(nodes - 1);
                g[j] = squared ? u * u : u;
            }
            in.add(testhost::row(g));
            total *= nodes;
        }
        // The first D - M coordinates are fixed scalars and the last M are vectors: D = 5, M = 2
        // gives three scalars and two vectors.
        for (int d = 0; d < D - M; ++d) in.add(testhost::scalar(inside(engine)));
        const int32_t length = M == 1 ? 1000000 : 1000;
        for (int j = 0; j < M; ++j) {
            std::vector<double> q(length);
            for (double& x : q) x = inside(engine);
            in.add(testhost::column(q));
            // Either form ends at 10^6 points: one vector of 1000000, or 1000 * 1000.
            points *= length;
        }
        for (int k = 0; k < K; ++k) {
            std::vector<double> v(total);
            for (double& x : v) x = value(engine);
            in.add(testhost::make_double(n, v));
        }
    }
};

// Opens the named module just for this one call, outside the timed part.
std::vector<std::vector<double>> outputs_of(const std::string& name, int K, const Inputs& in) {
    std::vector<std::vector<double>> out;
    std::string error;
    call(testhost::Module(module_path(name)), K, in, error, &out);
    return out;
}

void module_call(benchmark::State& state, std::string name, std::string twin, int D, int K, int M,
                 int32_t nodes, bool squared) {
    // Opening comes before the Workload is built, so a skipped benchmark does not pay for
    // generating data.
    const auto module = open_or_skip(state, name);
    if (!module) return;
    const Workload w(D, K, M, nodes, squared);
    std::vector<std::vector<double>> outputs;
    if (!outputs_or_skip(state, *module, K, w.in, outputs)) return;
    if (!twin.empty()) state.counters["same_bits"] = same_bits(outputs, outputs_of(twin, K, w.in));
    time_calls(state, *module, K, w.in);
    state.counters["points"] = static_cast<double>(w.points);
    // The rate counts points over all iterations and the inversion turns it into seconds per
    // point: 10 calls of 10^6 points in 0.5 s give 5e-8.
    state.counters["s_per_point"] = benchmark::Counter(
        static_cast<double>(w.points),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Both modules of a pair must accept the same D, K and M.
struct Pair {
    const char* searched;
    const char* direct;
    int D, K, M;
    std::vector<int32_t> nodes;
};

}  // namespace

void register_gridlinr_benchmarks() {
    const Pair pairs[] = {{"gridlinr211", "gridlin211d", 2, 1, 1, {20, 2000}},
                          {"gridlinr321", "gridlin321d", 3, 2, 1, {20}},
                          {"gridlinr532", "gridlin532d", 5, 3, 2, {12}}};
    for (const Pair& p : pairs)
        for (int32_t n : p.nodes) {
            const std::string equal = "/equal:" + std::to_string(n),
                              squared = "/squared:" + std::to_string(n);
            benchmark::RegisterBenchmark(("module/" + std::string(p.direct) + equal).c_str(),
                                         module_call, p.direct, "", p.D, p.K, p.M, n, false);
            benchmark::RegisterBenchmark(("module/" + std::string(p.searched) + equal).c_str(),
                                         module_call, p.searched, p.direct, p.D, p.K, p.M, n,
                                         false);
            // No twin is named here, so squared runs carry no same_bits counter; the direct module
            // is registered on equal grids only.
            benchmark::RegisterBenchmark(("module/" + std::string(p.searched) + squared).c_str(),
                                         module_call, p.searched, "", p.D, p.K, p.M, n, true);
        }
}

}  // namespace module_bench

int main(int argc, char** argv) {
    module_bench::register_gridlinr_benchmarks();
    return bench_main::run_registered(argc, argv);
}
