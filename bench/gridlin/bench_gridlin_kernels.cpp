// Nanoseconds per query point of multilinear_batch and of the literal
// reference: D = 2..5, M = 1 and 2, 20 nodes per dimension, 10^6 points
// (M = 2: a 1000 x 1000 query grid), K = 1, coordinates uniform in the grid.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "gridlin/multilinear.h"
#include "reference/gridlin_reference.h"

namespace {

constexpr int32_t nodes_per_dim = 20;

struct Workload {
    int D, M;
    std::vector<int32_t> n;
    std::vector<std::vector<double>> grids, queries;
    std::vector<double> scalars, values, result;
    std::vector<const double*> g, q;
    std::vector<int32_t> m;
    size_t points;

    Workload(int dims, int queries_count) : D(dims), M(queries_count) {
        std::mt19937_64 engine(42);
        std::uniform_real_distribution<double> inside(0.0, 1.0), value(-1.0, 1.0);
        size_t total = 1;
        for (int d = 0; d < D; ++d) {
            std::vector<double> grid(nodes_per_dim);
            for (int32_t j = 0; j < nodes_per_dim; ++j) grid[j] = j / double(nodes_per_dim - 1);
            grids.push_back(grid);
            n.push_back(nodes_per_dim);
            total *= nodes_per_dim;
        }
        for (int d = 0; d < D - M; ++d) scalars.push_back(inside(engine));
        const int32_t length = M == 1 ? 1000000 : 1000;
        for (int j = 0; j < M; ++j) {
            std::vector<double> v(length);
            for (double& x : v) x = inside(engine);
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
};

void report(benchmark::State& state, const Workload& w) {
    state.counters["ns_per_point"] = benchmark::Counter(
        double(w.points), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void kernel(benchmark::State& state) {
    Workload w(int(state.range(0)), int(state.range(1)));
    const double* V[1] = {w.values.data()};
    double* R[1] = {w.result.data()};
    for (auto _ : state) {
        gridlin::multilinear_batch(w.D, w.M, 1, w.n.data(), w.g.data(), w.scalars.data(),
                                   w.m.data(), w.q.data(), V, R);
        benchmark::DoNotOptimize(w.result.data());
        benchmark::ClobberMemory();
    }
    report(state, w);
}

void reference(benchmark::State& state) {
    Workload w(int(state.range(0)), int(state.range(1)));
    const double* V[1] = {w.values.data()};
    double* R[1] = {w.result.data()};
    for (auto _ : state) {
        gridlin_reference::multilinear_batch(w.D, w.M, 1, w.n.data(), w.g.data(), w.scalars.data(),
                                             w.m.data(), w.q.data(), V, R);
        benchmark::DoNotOptimize(w.result.data());
        benchmark::ClobberMemory();
    }
    report(state, w);
}

void configurations(benchmark::internal::Benchmark* b) {
    b->ArgNames({"D", "M"})->Unit(benchmark::kMillisecond);
    for (int D = 2; D <= 5; ++D)
        for (int M = 1; M <= 2; ++M) b->Args({D, M});
}

BENCHMARK(kernel)->Apply(configurations);
BENCHMARK(reference)->Apply(configurations);

}  // namespace

BENCHMARK_MAIN();
