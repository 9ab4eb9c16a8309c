// gridlin/entry.h - the copying-form entry of the gridlin modules, for the
// inputs and outputs of gridlin/signature.h.
//
// Every input is copied into a work array, the outputs are created before
// computing, and the results are copied back.
#pragma once
#include <cstdint>

#include "gridlin/multilinear.h"
#include "gridlin/sizes.h"
#include "mexapi/call.h"
#include "mexapi/outputs.h"
#include "mexapi/work_arrays.h"

namespace gridlin {

template <int D, int K, char Q>
bool copying_entry(const mexapi::Call& call, mexapi::Refusal& refusal) {
    constexpr int M = Q - '0';
    static_assert(D >= 2 && D <= max_dims && K >= 1 && K <= max_arrays && (M == 1 || M == 2));
    constexpr mexapi::Signature sig = signature(D, K, Q);
    Sizes<D, M> z;
    if (!read_sizes<D, M>(call, refusal, sig, z)) return false;

    mexapi::WorkArrays work;
    const double* g[D];
    for (int d = 0; d < D; ++d)
        if (!(g[d] = mexapi::copy_input(work, call.in[sig.index(grid_vectors, d)], z.n[d])))
            return mexapi::out_of_memory(call, refusal);
    const double* q[M];
    for (int j = 0; j < M; ++j)
        if (!(q[j] = mexapi::copy_input(work, call.in[sig.index(query_vectors, j)], z.m[j])))
            return mexapi::out_of_memory(call, refusal);
    const double* V[K];
    for (int k = 0; k < K; ++k)
        if (!(V[k] = mexapi::copy_input(work, call.in[sig.index(node_arrays, k)], z.nodes)))
            return mexapi::out_of_memory(call, refusal);

    double* R[K];
    if (!mexapi::take_results(call, refusal, work, K, z.points, R)) return false;
    int64_t extents[M];
    for (int j = 0; j < M; ++j) extents[j] = z.m[j];
    mexapi::Outputs outputs;
    if (!mexapi::create_numeric_outputs(call, refusal, K, M, extents, outputs)) return false;

    multilinear_batch<D, K, M>(K, z.n, g, z.s, z.m, q, V, R);
    mexapi::copy_back(outputs, R, z.points);
    return true;
}

}  // namespace gridlin
