// gridlin/sizes.h - the sizes and scalar coordinates of one gridlin call, read
// and checked before anything is allocated (shared by both forms).
#pragma once
#include <cstdint>

#include "mexapi/call.h"
#include "mexapi/inputs.h"

namespace gridlin {

template <int D, int M>
struct Sizes {
    int32_t n[D];       // nodes per dimension
    int32_t nodes;      // n_1 * ... * n_D
    double s[D - M];    // scalar coordinates
    int32_t m[M];       // query vector lengths
    int32_t points;     // m or m_1 * m_2
};

// Checks inputs 1..2D+K and reads every size. Query lengths are the first
// extent of the dimension vector (copying form) or the number of rows (direct
// form): the same number for every array.
template <int D, int K, int M>
bool read_sizes(const mexapi::Call& call, mexapi::Refusal& refusal, bool direct, Sizes<D, M>& z) {
    if (!mexapi::check_call(call, refusal, 2 * D + K, K)) return false;
    for (int d = 0; d < D; ++d) {
        if (!mexapi::columns_size(call, refusal, d + 1, "grid vector", z.n[d])) return false;
        if (z.n[d] < 2)
            return mexapi::refuse(call, refusal, "gridTooShort",
                                  "input %d (grid vector %d) has %d node(s); a grid vector is a "
                                  "row of at least 2 nodes.",
                                  d + 1, d + 1, static_cast<int>(z.n[d]));
    }
    if (!mexapi::size_product(call, refusal, z.n, D, "node array", z.nodes)) return false;
    for (int i = 0; i < D - M; ++i)
        if (!mexapi::scalar_value(call, refusal, D + 1 + i, "scalar coordinate", z.s[i]))
            return false;
    for (int j = 0; j < M; ++j) {
        const int k = 2 * D - M + 1 + j;
        const bool read = direct ? mexapi::rows_size(call, refusal, k, "query vector", z.m[j])
                                 : mexapi::leading_sizes(call, refusal, k, 1, "query vector", &z.m[j]);
        if (!read) return false;
        if (!mexapi::holds_values(call, refusal, k, "query vector", z.m[j])) return false;
    }
    if (!mexapi::size_product(call, refusal, z.m, M, "result", z.points)) return false;
    for (int k = 0; k < K; ++k)
        if (!mexapi::holds_values(call, refusal, 2 * D + 1 + k, "node array", z.nodes))
            return false;
    return true;
}

}  // namespace gridlin
