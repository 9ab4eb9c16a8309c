// bench/modules/gridlin_workload.h - the data of the gridlin benchmarks: a grid
// of `nodes` equally spaced nodes on [0, 1] per dimension, K node arrays of
// random values, and query points uniform inside the grid: one query vector of
// 10^6 values (M = 1) or a 1000 x 1000 query grid (M = 2), in random order or
// (sorted) increasing. Fixed seed.
#pragma once
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/modules/plain_loop.h"
#include "gridlin/multilinear.h"
#include "gridlin/reference.h"

namespace module_bench {

struct GridWorkload {
    int D, K, M;
    int64_t points;
    std::vector<int32_t> n, m;
    std::vector<std::vector<double>> grids, queries, values;
    std::vector<double> scalars;
    std::vector<const double*> g, q, V;

    GridWorkload(int dims, int arrays, int query_vectors, int32_t nodes, bool sorted = false)
        : D(dims), K(arrays), M(query_vectors) {
        std::mt19937_64 engine(42);
        std::uniform_real_distribution<double> inside(0.0, 1.0), value(-1.0, 1.0);
        int64_t total = 1;
        for (int d = 0; d < D; ++d) {
            grids.emplace_back(nodes);
            for (int32_t j = 0; j < nodes; ++j) grids.back()[j] = j / double(nodes - 1);
            n.push_back(nodes);
            total *= nodes;
        }
        for (int d = 0; d < D - M; ++d) scalars.push_back(inside(engine));
        const int32_t length = M == 1 ? 1000000 : 1000;
        points = 1;
        for (int j = 0; j < M; ++j) {
            queries.emplace_back(length);
            for (double& x : queries.back()) x = inside(engine);
            if (sorted) std::sort(queries.back().begin(), queries.back().end());
            m.push_back(length);
            points *= length;
        }
        values.assign(K, std::vector<double>(total));
        for (auto& v : values)
            for (double& x : v) x = value(engine);
        for (const auto& a : grids) g.push_back(a.data());
        for (const auto& a : queries) q.push_back(a.data());
        for (const auto& a : values) V.push_back(a.data());
    }

    std::vector<std::vector<double>> results() const {
        return std::vector<std::vector<double>>(K, std::vector<double>(points));
    }
};

inline void run_kernel(const GridWorkload& w, std::vector<std::vector<double>>& results) {
    std::vector<double*> R;
    for (auto& r : results) R.push_back(r.data());
    gridlin::multilinear_batch(w.D, w.M, w.K, w.n.data(), w.g.data(), w.scalars.data(), w.m.data(),
                               w.q.data(), w.V.data(), R.data());
}

inline void run_literal(const GridWorkload& w, std::vector<std::vector<double>>& results) {
    std::vector<double*> R;
    for (auto& r : results) R.push_back(r.data());
    gridlin_reference::multilinear_batch(w.D, w.M, w.K, w.n.data(), w.g.data(), w.scalars.data(),
                                         w.m.data(), w.q.data(), w.V.data(), R.data());
}

// The plain rows run the family's one literal reference too.
inline void run_plain_literal(const GridWorkload& w, std::vector<std::vector<double>>& results) {
    run_literal(w, results);
}

inline void run_plain_loop(const GridWorkload& w, std::vector<std::vector<double>>& results) {
    std::vector<double*> R;
    for (auto& r : results) R.push_back(r.data());
    plain_loop::multilinear_batch(w.D, w.M, w.K, w.n.data(), w.g.data(), w.scalars.data(),
                                  w.m.data(), w.q.data(), w.V.data(), R.data());
}

}  // namespace module_bench
