// Nanoseconds per query point of multilinear_batch and of the literal
// reference, K = 1, coordinates uniform in the grid, 10^6 points (M = 2: a
// 1000 x 1000 query grid):
//   kernel/D/M/nodes/sorted     the path multilinear_batch takes on this processor
//   kernel_sse2, kernel_portable    the narrower paths, on the same workloads
//   reference/D/M/nodes/sorted  the literal reference
// nodes is the count per dimension: 20 for every D, and 2000 for D = 2 (a
// 32 MB node array: the cost per point should not grow with the grid, but
// with random coordinates every point may miss the caches). sorted = 1 puts
// the query vectors in increasing order, as when a grid is resampled; the
// same points, visited with locality. The counter same_bits is 1 when the
// kernel's results equal the reference's bit for bit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "gridlin/multilinear.h"
#include "numeric/lane_paths.h"
#include "gridlin/reference.h"

namespace {

struct Workload {
    int D, M;
    std::vector<int32_t> n;
    std::vector<std::vector<double>> grids, queries;
    std::vector<double> scalars, values, result;
    std::vector<const double*> g, q;
    std::vector<int32_t> m;
    size_t points;

    Workload(int dims, int queries_count, int32_t nodes, bool sorted) : D(dims), M(queries_count) {
        std::mt19937_64 engine(42);
        std::uniform_real_distribution<double> inside(0.0, 1.0), value(-1.0, 1.0);
        size_t total = 1;
        for (int d = 0; d < D; ++d) {
            std::vector<double> grid(nodes);
            for (int32_t j = 0; j < nodes; ++j) grid[j] = j / double(nodes - 1);
            grids.push_back(grid);
            n.push_back(nodes);
            total *= nodes;
        }
        for (int d = 0; d < D - M; ++d) scalars.push_back(inside(engine));
        const int32_t length = M == 1 ? 1000000 : 1000;
        for (int j = 0; j < M; ++j) {
            std::vector<double> v(length);
            for (double& x : v) x = inside(engine);
            if (sorted) std::sort(v.begin(), v.end());
            queries.push_back(v);
            m.push_back(length);
        }
        values.resize(total);
        for (double& x : values) x = value(engine);
        points = M == 1 ? size_t(length) : size_t(length) * size_t(length);
        result.resize(points);
        for (const auto& grid : grids) g.push_back(grid.data());
        for (const auto& v : queries) q.push_back(v.data());
    }

    void run_reference(double* out) const {
        const double* V[1] = {values.data()};
        double* R[1] = {out};
        gridlin_reference::multilinear_batch(D, M, 1, n.data(), g.data(), scalars.data(), m.data(),
                                             q.data(), V, R);
    }
};

Workload make_workload(const benchmark::State& state) {
    return Workload(int(state.range(0)), int(state.range(1)), int32_t(state.range(2)),
                    state.range(3) != 0);
}

void report(benchmark::State& state, const Workload& w) {
    state.counters["seconds_per_point"] =
        benchmark::Counter(double(w.points), benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
}

void kernel_on(benchmark::State& state, numeric::LanePath path) {
    if (!numeric::lane_path_available(path)) {
        state.SkipWithError("path not available on this processor");
        return;
    }
    const numeric::ForcedLanePath forced(path);
    Workload w = make_workload(state);
    const double* V[1] = {w.values.data()};
    double* R[1] = {w.result.data()};
    auto run = [&] {
        gridlin::multilinear_batch(w.D, w.M, 1, w.n.data(), w.g.data(), w.scalars.data(),
                                   w.m.data(), w.q.data(), V, R);
    };
    run();
    std::vector<double> want(w.points);
    w.run_reference(want.data());
    state.counters["same_bits"] =
        std::memcmp(want.data(), w.result.data(), w.points * sizeof(double)) == 0;
    for (auto _ : state) {
        run();
        benchmark::DoNotOptimize(w.result.data());
        benchmark::ClobberMemory();
    }
    report(state, w);
}

void kernel(benchmark::State& state) { kernel_on(state, numeric::widest_lane_path()); }
void kernel_sse2(benchmark::State& state) { kernel_on(state, numeric::LanePath::sse2); }
void kernel_portable(benchmark::State& state) { kernel_on(state, numeric::LanePath::portable); }

void reference(benchmark::State& state) {
    Workload w = make_workload(state);
    for (auto _ : state) {
        w.run_reference(w.result.data());
        benchmark::DoNotOptimize(w.result.data());
        benchmark::ClobberMemory();
    }
    report(state, w);
}

void configurations(benchmark::internal::Benchmark* b) {
    b->ArgNames({"D", "M", "nodes", "sorted"})->Unit(benchmark::kMillisecond);
    for (int D = 2; D <= 5; ++D)
        for (int M = 1; M <= 2; ++M) b->Args({D, M, 20, 0});
    for (int sorted = 0; sorted <= 1; ++sorted)
        for (int nodes : {20, 2000})
            for (int M = 1; M <= 2; ++M)
                if (nodes == 2000 || sorted) b->Args({2, M, nodes, sorted});
}

BENCHMARK(kernel)->Apply(configurations);
BENCHMARK(kernel_sse2)->Apply(configurations);
BENCHMARK(kernel_portable)->Apply(configurations);
BENCHMARK(reference)->Apply(configurations);

}  // namespace

BENCHMARK_MAIN();
