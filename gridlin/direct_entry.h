// gridlin/direct_entry.h - the direct-form entry of the gridlin modules.
//
// Same inputs, positions and values as the copying form, but nothing is
// copied: the kernel reads the host's arrays in place and writes straight into
// the outputs, created as m x 1 (M = 1) or m_1 x m_2 (M = 2) double matrices.
// The query lengths are the inputs' numbers of rows.
#pragma once
#include <cstdint>

#include "gridlin/multilinear.h"
#include "gridlin/sizes.h"
#include "mexapi/call.h"
#include "mexapi/outputs.h"

namespace gridlin {

template <int D, int K, int M>
bool direct_entry(const mexapi::Call& call, mexapi::Refusal& refusal) {
    static_assert(D >= 2 && D <= max_dims && K >= 1 && K <= max_arrays && (M == 1 || M == 2));
    Sizes<D, M> z;
    if (!read_sizes<D, K, M>(call, refusal, /*direct=*/true, z)) return false;

    const double* g[D];
    for (int d = 0; d < D; ++d) g[d] = host::data(call.in[d]);
    const double* q[M];
    for (int j = 0; j < M; ++j) q[j] = host::data(call.in[2 * D - M + j]);
    const double* V[K];
    for (int k = 0; k < K; ++k) V[k] = host::data(call.in[2 * D + k]);

    mexapi::Outputs outputs;
    const int64_t rows = z.m[0], columns = M == 2 ? z.m[M - 1] : 1;
    if (!mexapi::create_matrix_outputs(call, refusal, K, rows, columns, outputs)) return false;
    if (z.points < 1) return true;

    // Node arrays whose output the caller did not ask for are not evaluated:
    // each result depends only on its own node array.
    double* R[K];
    for (int k = 0; k < outputs.count; ++k) R[k] = host::data(outputs.made[k]);
    multilinear_batch(D, M, outputs.count, z.n, g, z.s, z.m, q, V, R);
    return true;
}

}  // namespace gridlin
