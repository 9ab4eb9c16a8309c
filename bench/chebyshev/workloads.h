// bench/chebyshev/workloads.h - the data of the Chebyshev benchmarks, shared by
// the kernel benchmarks and the module benchmarks so that both time the same
// numbers: Chebyshev tables in power form, random weights and node values,
// query points uniform in their approximation intervals. Fixed seeds.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "tests/reference/chebyshev_tables.h"

namespace chebyshev_bench {

// Series evaluation: K weight arrays of n^D coefficients, tables of exactly
// n x n, points uniform in their intervals, in one of the three forms:
//   queries = 1: scalar coordinates 1 .. D-1, query vector m[0] = points long;
//   queries = 2: scalar coordinates 1 .. D-2, query vectors of m[0] = 100 and
//                m[1] = points / 100 values (the query grid);
//   queries = 0: the array form, D coordinate arrays of `points` values each.
struct SeriesWorkload {
    int D, K, M;
    int32_t points;
    int32_t m[2] = {0, 0};
    std::vector<int32_t> n;                  // n per dimension
    std::vector<double> intervals;           // lo_1, hi_1, lo_2, ...
    std::vector<double> scalars;             // D - M (grid form)
    std::vector<std::vector<double>> query;  // M query vectors, or D coordinate arrays
    std::vector<double> C, E;                // n x n
    std::vector<std::vector<double>> W;

    SeriesWorkload(int dims, int32_t coefficients, int series, int queries, int32_t count)
        : D(dims), K(series), M(queries), points(count), n(dims, coefficients) {
        std::mt19937_64 engine(7);
        std::uniform_real_distribution<double> unit(0.0, 1.0), weight(-1.0, 1.0);
        for (int d = 0; d < D; ++d) {
            const double lo = -1.5 + 0.25 * d, hi = lo + 3.0;
            intervals.push_back(lo);
            intervals.push_back(hi);
        }
        auto inside = [&](int d) {
            return intervals[2 * d] + unit(engine) * (intervals[2 * d + 1] - intervals[2 * d]);
        };
        if (M == 0) {
            for (int d = 0; d < D; ++d) {
                query.emplace_back(points);
                for (double& x : query.back()) x = inside(d);
            }
        } else {
            for (int d = 0; d < D - M; ++d) scalars.push_back(inside(d));
            m[0] = M == 1 ? points : 100;
            m[1] = M == 1 ? 0 : points / 100;
            points = M == 1 ? m[0] : m[0] * m[1];
            for (int j = 0; j < M; ++j) {
                query.emplace_back(m[j]);
                for (double& x : query.back()) x = inside(D - M + j);
            }
        }
        C = chebyshev_tables::coefficient_table(coefficients);
        E = chebyshev_tables::exponent_table(coefficients);
        int64_t count_w = 1;
        for (int d = 0; d < D; ++d) count_w *= coefficients;
        W.assign(K, std::vector<double>(count_w));
        for (auto& w : W)
            for (double& x : w) x = weight(engine);
    }
    int32_t r() const { return n[0]; }
    int32_t c() const { return n[0]; }
};

// Projection in D = 3: node arrays of m^3 values, m = n coefficients per
// dimension, Chebyshev tables of order T = m + 1 with the Chebyshev zeros as
// abscissas.
struct ProjectionWorkload {
    int D = 3, K;
    int32_t T;
    std::vector<int32_t> n, m;
    std::vector<std::vector<double>> F;
    std::vector<double> C, E, X;

    ProjectionWorkload(int32_t nodes, int32_t coefficients, int arrays)
        : K(arrays), T(nodes + 1), n(3, coefficients), m(3, nodes) {
        std::mt19937_64 engine(11);
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        F.assign(K, std::vector<double>(static_cast<std::size_t>(nodes) * nodes * nodes));
        for (auto& f : F)
            for (double& x : f) x = value(engine);
        C = chebyshev_tables::coefficient_table(T);
        E = chebyshev_tables::exponent_table(T);
        X = chebyshev_tables::abscissa_table(T);
    }
    int64_t weights() const { return static_cast<int64_t>(n[0]) * n[1] * n[2]; }
};

// Pointer tables for the kernels' argument lists.
inline std::vector<const double*> pointers(const std::vector<std::vector<double>>& arrays) {
    std::vector<const double*> p;
    for (const auto& a : arrays) p.push_back(a.data());
    return p;
}
inline std::vector<double*> pointers(std::vector<std::vector<double>>& arrays) {
    std::vector<double*> p;
    for (auto& a : arrays) p.push_back(a.data());
    return p;
}

}  // namespace chebyshev_bench
