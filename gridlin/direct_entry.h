// gridlin/direct_entry.h - the direct-form entry of the gridlin modules, for
// the inputs and outputs of gridlin/signature.h (direct_signature).
//
// Same inputs, positions and values as the copying form, but nothing is
// copied: the kernel reads the host's arrays in place and writes straight into
// the outputs, created as m x 1 (M = 1) or m_1 x m_2 (M = 2) double matrices.
// The query lengths are the inputs' numbers of rows.
//
// direct_form is the body every module with these inputs shares (gridlinr's
// too): it reads the sizes, lets the caller look at each grid vector before
// any output exists, creates the outputs and hands the pointers to the kernel.
// With Strided, node arrays that the host holds in another order (all K in
// the same one) reach the kernel where they are, with their strides. Only
// bindings whose hosts hold such arrays (GRIDMEX_STRIDED_NODES: the Python
// package's) compile it, so that the other modules carry no strided kernel.
#pragma once
#include <cstddef>
#include <cstdint>

#include "gridlin/multilinear.h"
#include "gridlin/sizes.h"
#include "mexapi/call.h"
#include "mexapi/outputs.h"

namespace gridlin {

// The node arrays where the host holds them, when all K share one set of
// strides (host::strided_values); false leaves them to host::values.
template <int D, int K>
bool strided_nodes(const mexapi::Call& call, const mexapi::Signature& sig, const int32_t* n,
                   const double** V, size_t* strides) {
    for (int k = 0; k < K; ++k) {
        int64_t s[D];
        V[k] = host::strided_values(call.in[sig.index(node_arrays, k)], D, n, s);
        if (V[k] == nullptr) return false;
        for (int d = 0; d < D; ++d) {
            if (k > 0 && strides[d] != static_cast<size_t>(s[d])) return false;
            strides[d] = static_cast<size_t>(s[d]);
        }
    }
    return true;
}

// Strides of a column-major node array: the kernel's own layout.
template <int D>
bool column_major(const int32_t* n, const size_t* strides) {
    size_t expected = 1;
    for (int d = 0; d < D; ++d) {
        if (strides[d] != expected) return false;
        expected *= static_cast<size_t>(n[d]);
    }
    return true;
}

// check_grid(d, n_d, g_d) returns false once it has refused the call;
// kernel(count, z, g, q, V, R) evaluates the first `count` node arrays.
template <int D, int K, int M, bool Strided = false, class CheckGrid, class Kernel>
bool direct_form(const mexapi::Call& call, mexapi::Refusal& refusal, const mexapi::Signature& sig,
                 CheckGrid check_grid, Kernel kernel) {
    Sizes<D, M> z;
    if (!read_sizes<D, M>(call, refusal, sig, z)) return false;

    const double* g[D];
    for (int d = 0; d < D; ++d) {
        g[d] = host::values(call.in[sig.index(grid_vectors, d)], z.n[d]);
        if (g[d] == nullptr) return mexapi::out_of_memory(call, refusal);
        if (!check_grid(d, z.n[d], g[d])) return false;
    }
    const double* q[M];
    for (int j = 0; j < M; ++j)  // an empty query vector may have no data at all
        if (!(q[j] = host::values(call.in[sig.index(query_vectors, j)], z.m[j])) && z.m[j] > 0)
            return mexapi::out_of_memory(call, refusal);
    const double* V[K];
    size_t strides[D];
    bool strided = false;
    if constexpr (Strided) strided = strided_nodes<D, K>(call, sig, z.n, V, strides);
    for (int k = 0; k < K && !strided; ++k)
        if (!(V[k] = host::values(call.in[sig.index(node_arrays, k)], z.nodes)))
            return mexapi::out_of_memory(call, refusal);

    mexapi::Outputs outputs;
    const int64_t rows = z.m[0], columns = M == 2 ? z.m[M - 1] : 1;
    if (!mexapi::create_matrix_outputs(call, refusal, K, rows, columns, outputs)) return false;
    if (z.points < 1) return true;

    // Node arrays whose output the caller did not ask for are not evaluated:
    // each result depends only on its own node array.
    double* R[K];
    for (int k = 0; k < outputs.count; ++k) R[k] = host::data(outputs.made[k]);
    if constexpr (Strided)
        kernel(outputs.count, z, g, q, V, R,
               strided && !column_major<D>(z.n, strides) ? strides : nullptr);
    else
        kernel(outputs.count, z, g, q, V, R);
    return true;
}

template <int D, int K, char Q>
bool direct_entry(const mexapi::Call& call, mexapi::Refusal& refusal) {
    constexpr int M = Q - '0';
    static_assert(D >= 2 && D <= max_dims && K >= 1 && K <= max_arrays && (M == 1 || M == 2));
    constexpr mexapi::Signature sig = direct_signature(D, K, Q);
#if GRIDMEX_STRIDED_NODES
    return direct_form<D, K, M, true>(
        call, refusal, sig, [](int, int32_t, const double*) { return true; },
        [](int count, const Sizes<D, M>& z, const double* const* g, const double* const* q,
           const double* const* V, double* const* R, const size_t* strides) {
            if (strides != nullptr)
                multilinear_batch_strided<D, K, M>(count, z.n, g, z.s, z.m, q, V, R, strides);
            else
                multilinear_batch<D, K, M>(count, z.n, g, z.s, z.m, q, V, R);
        });
#else
    return direct_form<D, K, M>(
        call, refusal, sig, [](int, int32_t, const double*) { return true; },
        [](int count, const Sizes<D, M>& z, const double* const* g, const double* const* q,
           const double* const* V,
           double* const* R) { multilinear_batch<D, K, M>(count, z.n, g, z.s, z.m, q, V, R); });
#endif
}

}  // namespace gridlin
