// gridlin/sizes.h - the sizes and scalar coordinates of one gridlin call, read
// and checked before anything is allocated (shared by both forms), at the
// positions and by the readings of the family's signature.
#pragma once
#include <cstdint>

#include "gridlin/signature.h"
#include "mexapi/call.h"
#include "mexapi/inputs.h"

namespace gridlin {

template <int D, int M>
struct Sizes {
    int32_t n[D];     // nodes per dimension
    int32_t nodes;    // n_1 * ... * n_D
    double s[D - M];  // scalar coordinates
    int32_t m[M];     // query vector lengths
    int32_t points;   // m or m_1 * m_2
};

// Checks every input read and reads every size. Query lengths are the first
// extent of the dimension vector (copying form) or the number of rows (direct
// form): the same number for every array.
template <int D, int M>
bool read_sizes(const mexapi::Call& call, mexapi::Refusal& refusal, const mexapi::Signature& sig,
                Sizes<D, M>& z) {
    if (!mexapi::check_call(call, refusal, sig.inputs(), sig.outputs)) return false;
    for (int d = 0; d < D; ++d) {
        const int k = sig.first(grid_vectors) + d;
        if (!mexapi::columns_size(call, refusal, k, sig.groups[grid_vectors].role, z.n[d]))
            return false;
        if (z.n[d] < 2)
            return mexapi::refuse(call, refusal, "gridTooShort",
                                  "input %d (grid vector %d) has %d %s; a grid vector is a "
                                  "row of at least 2 nodes.",
                                  k, d + 1, static_cast<int>(z.n[d]),
                                  mexapi::plural(z.n[d], "node", "nodes"));
    }
    if (!mexapi::size_product(call, refusal, z.n, D, "node array", z.nodes)) return false;
    for (int i = 0; i < D - M; ++i)
        if (!mexapi::scalar_value(call, refusal, sig.first(scalar_coordinates) + i,
                                  sig.groups[scalar_coordinates].role, z.s[i]))
            return false;
    const bool rows = sig.groups[query_vectors].reading == mexapi::Reading::rows;
    const char* const query = sig.groups[query_vectors].role;
    for (int j = 0; j < M; ++j) {
        const int k = sig.first(query_vectors) + j;
        const bool read = rows ? mexapi::rows_size(call, refusal, k, query, z.m[j])
                               : mexapi::leading_sizes(call, refusal, k, 1, query, &z.m[j]);
        if (!read) return false;
        if (!mexapi::holds_values(call, refusal, k, query, z.m[j])) return false;
    }
    if (!mexapi::size_product(call, refusal, z.m, M, "result", z.points)) return false;
    for (int k = 0; k < sig.groups[node_arrays].count; ++k)
        if (!mexapi::holds_values(call, refusal, sig.first(node_arrays) + k,
                                  sig.groups[node_arrays].role, z.nodes))
            return false;
    return true;
}

}  // namespace gridlin
