// gridlin/entry.h - the copying-form entry of the gridlin modules.
//
// Inputs by position, for D dimensions, K node arrays and M query vectors:
//   1..D        grid vectors (rows; length = number of columns, at least 2)
//   D+1..2D-M   scalar coordinates (first element)
//   2D-M+1..2D  query vectors (columns; length = number of rows)
//   2D+1..2D+K  node arrays (n_1 * ... * n_D values, column-major)
// Outputs 1..K: the values of node array k at the query points, [m] for M = 1,
// [m_1, m_2] for M = 2. Every input is copied into a work array, the outputs
// are created before computing, and the results are copied back.
#pragma once
#include <cstdint>

#include "gridlin/multilinear.h"
#include "gridlin/sizes.h"
#include "mexapi/call.h"
#include "mexapi/outputs.h"
#include "mexapi/work_arrays.h"

namespace gridlin {

template <int D, int K, int M>
bool copying_entry(const mexapi::Call& call, mexapi::Refusal& refusal) {
    static_assert(D >= 2 && D <= max_dims && K >= 1 && K <= max_arrays && (M == 1 || M == 2));
    Sizes<D, M> z;
    if (!read_sizes<D, K, M>(call, refusal, /*direct=*/false, z)) return false;

    mexapi::WorkArrays work;
    const double* g[D];
    for (int d = 0; d < D; ++d)
        if (!(g[d] = mexapi::copy_input(work, call.in[d], z.n[d])))
            return mexapi::out_of_memory(call, refusal);
    const double* q[M];
    for (int j = 0; j < M; ++j)
        if (!(q[j] = mexapi::copy_input(work, call.in[2 * D - M + j], z.m[j])))
            return mexapi::out_of_memory(call, refusal);
    const double* V[K];
    for (int k = 0; k < K; ++k)
        if (!(V[k] = mexapi::copy_input(work, call.in[2 * D + k], z.nodes)))
            return mexapi::out_of_memory(call, refusal);

    double* R[K];
    if (!mexapi::take_results(call, refusal, work, K, z.points, R)) return false;
    int64_t extents[M];
    for (int j = 0; j < M; ++j) extents[j] = z.m[j];
    mexapi::Outputs outputs;
    if (!mexapi::create_numeric_outputs(call, refusal, K, M, extents, outputs)) return false;

    multilinear_batch(D, M, K, z.n, g, z.s, z.m, q, V, R);
    mexapi::copy_back(outputs, R, z.points);
    return true;
}

}  // namespace gridlin
