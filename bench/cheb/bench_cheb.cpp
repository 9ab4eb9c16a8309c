// bench/cheb/bench_cheb.cpp - the Chebyshev-basis kernels at the sizes their
// peers are compared at (cheb_peers.py prints the ratios), and the
// power-form projection with the same nodes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "cheb/clenshaw.h"
#include "cheb/points.h"
#include "cheb/transform.h"
#include "orthocoef/projection.h"
#include "tests/reference/chebyshev_tables.h"

namespace {

// Times the Chebyshev fit, pointwise evaluation and grid evaluation, plus the power-form
// projection, on uniform random data. Inputs, outputs and scratch are allocated before the timing
// loop, so an iteration measures one kernel call that overwrites the same result buffer. Fixed
// seeds make the data repeat from run to run, and DoNotOptimize keeps the compiler from dropping
// results that nothing reads.
std::vector<double> random_values(std::size_t count, double lo, double hi, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(lo, hi);
    std::vector<double> v(count);
    for (double& x : v) x = u(rng);
    return v;
}

// One node count per dimension comes in n, and F and C both hold their product: {33, 33} gives
// 1089 values in and 1089 coefficients out.
void fit(benchmark::State& state, std::vector<int32_t> n) {
    std::size_t count = 1;
    for (int32_t e : n) count *= std::size_t(e);
    const std::vector<double> F = random_values(count, -1, 1, 1);
    std::vector<double> C(count), scratch(cheb::fit_scratch_size(int(n.size()), n.data()));
    for (auto _ : state) {
        cheb::chebfit(int(n.size()), n.data(), F.data(), C.data(), scratch.data());
        benchmark::DoNotOptimize(C.data());
    }
}

void BM_chebfit_1d_1024(benchmark::State& state) { fit(state, {1024}); }
void BM_chebfit_2d_33x33(benchmark::State& state) { fit(state, {33, 33}); }

// orthocoef21's kernel on the same 33 x 33 nodes, all 33 x 33 coefficients.
void BM_orthocoef21_33x33(benchmark::State& state) {
    // T is one more than the node count because the abscissas for m nodes are read from row m - 1
    // of a table with T rows, here row 32 of 34.
    const int32_t n[2] = {33, 33}, m[2] = {33, 33}, T = 34;
    const std::vector<double> C = chebyshev_tables::coefficient_table(T),
                              E = chebyshev_tables::exponent_table(T),
                              X = chebyshev_tables::abscissa_table(T);
    const std::vector<double> F = random_values(33 * 33, -1, 1, 2);
    std::vector<double> W(33 * 33), scratch(orthocoef::projection_scratch_size(2, n, m, T));
    // The kernel takes tables of array pointers, so the single node array and single weight array
    // each become a table of one entry.
    const double* Fp[1] = {F.data()};
    double* Wp[1] = {W.data()};
    for (auto _ : state) {
        orthocoef::project_weights(2, 1, Wp, n, m, T, Fp, C.data(), E.data(), X.data(),
                                   scratch.data());
        benchmark::DoNotOptimize(W.data());
    }
}

void BM_chebval_2d_16x16_1e6(benchmark::State& state) {
    const int32_t n[2] = {16, 16};
    // The seeds must differ: x and y drawn with the same seed, count and range would be identical,
    // putting every point on the diagonal.
    const std::vector<double> C = random_values(256, -1, 1, 3),
                              x = random_values(1000000, -1, 1, 4),
                              y = random_values(1000000, -1, 1, 5);
    // The intervals match the range the points are drawn from, [-1, 1] in both dimensions.
    const double a[2] = {-1, -1}, b[2] = {1, 1};
    const double* X[2] = {x.data(), y.data()};
    std::vector<double> R(1000000);
    for (auto _ : state) {
        cheb::chebval(2, n, C.data(), a, b, 1000000, X, R.data());
        benchmark::DoNotOptimize(R.data());
    }
}

// Two vectors of 1000 coordinates span 1000 x 1000 results, as many as the pointwise benchmark
// produces with the same 16 x 16 coefficient count, so the two times per call compare directly.
void BM_chebgrid_2d_16x16_1000x1000(benchmark::State& state) {
    const int32_t n[2] = {16, 16}, m[2] = {1000, 1000};
    const std::vector<double> C = random_values(256, -1, 1, 6), x = random_values(1000, -1, 1, 7),
                              y = random_values(1000, -1, 1, 8);
    const double a[2] = {-1, -1}, b[2] = {1, 1};
    const double* X[2] = {x.data(), y.data()};
    std::vector<double> R(1000000), scratch(cheb::grid_scratch_size(2, n, m));
    for (auto _ : state) {
        cheb::chebgrid(2, n, C.data(), a, b, m, X, R.data(), scratch.data());
        benchmark::DoNotOptimize(R.data());
    }
}

}  // namespace

BENCHMARK(BM_chebfit_1d_1024);
BENCHMARK(BM_chebfit_2d_33x33);
BENCHMARK(BM_orthocoef21_33x33);
BENCHMARK(BM_chebval_2d_16x16_1e6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_chebgrid_2d_16x16_1000x1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
