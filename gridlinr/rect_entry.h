// gridlinr/rect_entry.h - the entry of the gridlinr modules, for the inputs
// and outputs of gridlinr/signature.h: gridlin's direct form on grids of any
// spacing.
//
// Same inputs, positions and output shapes as the direct gridlin modules,
// read in place; the cells are found by search, so the grid vectors need not
// be equally spaced, only strictly monotone. Every grid vector is checked
// (one pass over its nodes) before any output exists.
#pragma once
#include <cstdint>

#include "gridlin/direct_entry.h"
#include "gridlin/sizes.h"
#include "gridlinr/monotone.h"
#include "gridlinr/searched_batch.h"
#include "gridlinr/signature.h"
#include "mexapi/call.h"
#include "mexapi/inputs.h"

namespace gridlinr {

template <int D, int K, char Q>
bool rect_entry(const mexapi::Call& call, mexapi::Refusal& refusal) {
    constexpr int M = Q - '0';
    static_assert(D >= 2 && D <= gridlin::max_dims && K >= 1 && K <= gridlin::max_arrays &&
                  (M == 1 || M == 2) && D > M);
    constexpr mexapi::Signature sig = signature(D, K, Q);
    return gridlin::direct_form<D, K, M>(
        call, refusal, sig,
        [&](int d, int32_t n, const double* g) {
            const int32_t at = first_unordered_pair(n, g);
            if (at < 0) return true;
            return mexapi::refuse(
                call, refusal, "gridNotMonotone",
                "input %d (grid vector %d) is not strictly monotone: nodes %d "
                "and %d (%s, %s) %s.",
                d + 1, d + 1, static_cast<int>(at) + 1, static_cast<int>(at) + 2,
                mexapi::Number(g[at]).text, mexapi::Number(g[at + 1]).text,
                at == 0 ? "neither increase nor decrease" : "break the direction of the first two");
        },
        [](int count, const gridlin::Sizes<D, M>& z, const double* const* g, const double* const* q,
           const double* const* V,
           double* const* R) { searched_batch<D, K, M>(count, z.n, g, z.s, z.m, q, V, R); });
}

}  // namespace gridlinr
