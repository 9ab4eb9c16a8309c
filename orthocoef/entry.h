// orthocoef/entry.h - the entry of the orthocoef modules (copying form), for
// the inputs and outputs of orthocoef/signature.h.
#pragma once
#include <cmath>
#include <cstdint>

#include "mexapi/call.h"
#include "mexapi/inputs.h"
#include "mexapi/outputs.h"
#include "mexapi/work_arrays.h"
#include "orthocoef/projection.h"
#include "orthocoef/projection_paths.h"
#include "orthocoef/signature.h"

namespace orthocoef {

// n = trunc(order) + 1, for orders in (-2, 2^31 - 1): their truncation lies in
// -1 .. 2^31 - 2.
inline bool coefficient_count(const mexapi::Call& call, mexapi::Refusal& refusal, int k,
                              double order, int32_t& n) {
    // Both bounds are exclusive, so n ends up in 0 .. 2^31 - 1: an order of 2.9 gives 3
    // coefficients, and -1.5 truncates to -1 and gives 0, which is accepted and leads to empty
    // weight arrays.
    if (!(order > -2.0 && order < 2147483647.0))  // NaN fails both
        return mexapi::refuse(call, refusal, "badOrder",
                              "input %d (order) is %s; an order is a number above -2 and "
                              "below 2147483647, truncated toward zero.",
                              k, mexapi::Number(order).text);
    // The range test has to come first: converting a double outside int32_t's range is undefined,
    // and the largest accepted truncation, 2^31 - 2, still leaves room for the + 1.
    n = static_cast<int32_t>(std::trunc(order)) + 1;
    return true;
}

// Validates every argument before copying anything, then computes on private copies and fills the
// outputs last. Each failure returns false at once, so the order of the checks decides which
// refusal the caller sees.
template <int D, int K, char Q>
bool entry(const mexapi::Call& call, mexapi::Refusal& refusal) {
    static_assert(D >= 2 && D <= max_dims && K >= 1 && K <= max_arrays);
    constexpr mexapi::Signature sig = signature(D, K, Q);
    if (!mexapi::check_call(call, refusal, sig.inputs(), sig.outputs)) return false;
    int32_t n[D];
    double order[D];
    for (int d = 0; d < D; ++d) {
        const int k = sig.first(orders) + d;
        if (!mexapi::scalar_value(call, refusal, k, "order", order[d])) return false;
        if (!coefficient_count(call, refusal, k, order[d], n[d])) return false;
    }
    const int f1 = sig.first(first_nodes);
    int32_t m[D];
    if (!mexapi::leading_sizes(call, refusal, f1, D, "node array", m)) return false;
    int32_t nodes, weights;
    if (!mexapi::size_product(call, refusal, m, D, "node array", nodes)) return false;
    // F1 alone supplies the extents m; F2..FK only need the same number of values. They directly
    // follow F1 in the signature, hence f1 + k.
    for (int k = 0; k < K; ++k)
        if (!mexapi::holds_values(call, refusal, f1 + k, "node array", nodes)) return false;
    int32_t largest = 0;
    for (int d = 0; d < D; ++d) largest = m[d] > largest ? m[d] : largest;
    // Must precede the + 1 below, which would overflow a signed int32_t.
    if (largest == INT32_MAX)
        return mexapi::refuse(call, refusal, "sizeTooLarge",
                              "input %d (node array) has an extent of 2147483647; the tables "
                              "are one larger, beyond the largest size 2147483647.",
                              f1);
    // For example, m = {4, 6} gives T = 7, so each table must hold 49 values.
    const int32_t T = largest + 1;
    const int32_t TT[2] = {T, T};
    int32_t table;
    if (!mexapi::size_product(call, refusal, TT, 2, "basis table", table)) return false;
    // Relies on the three table groups being consecutive in Group and added to the signature in
    // that same order.
    for (int g = coefficient_table; g <= abscissa_table; ++g)
        if (!mexapi::holds_values(call, refusal, sig.first(g), sig.groups[g].role, table))
            return false;
    // The tables are read as T x T, T one more than the node array's largest
    // extent: they hold T basis polynomials.
    for (int d = 0; d < D; ++d)
        if (n[d] > T)
            return mexapi::refuse(call, refusal, "orderTooHigh",
                                  "input %d (order %s) asks for %d coefficients; the tables give "
                                  "at most %d: they are read as %d x %d, one more than the largest "
                                  "extent (%d) of the node array, input %d.",
                                  sig.first(orders) + d, mexapi::Number(order[d]).text,
                                  static_cast<int>(n[d]), static_cast<int>(T), static_cast<int>(T),
                                  static_cast<int>(T), static_cast<int>(largest), f1);
    // Bounds the output size to 32 bits, as the kernel presumes; a zero n[d] makes it 0 and the
    // kernel then returns without writing.
    if (!mexapi::size_product(call, refusal, n, D, "weight array", weights)) return false;

    mexapi::WorkArrays work;
    const double* F[K];
    for (int k = 0; k < K; ++k)
        if (!(F[k] = mexapi::copy_input(work, call.in[sig.index(first_nodes, k)], nodes)))
            return mexapi::out_of_memory(call, refusal);
    const double* C = mexapi::copy_input(work, call.in[sig.index(coefficient_table)], table);
    // A failed copy passes its null down the chain through E, X and scratch, so the single test of
    // scratch covers all four.
    const double* E =
        C ? mexapi::copy_input(work, call.in[sig.index(exponent_table)], table) : nullptr;
    const double* X =
        E ? mexapi::copy_input(work, call.in[sig.index(abscissa_table)], table) : nullptr;
    // With n = {3, 3}, m = {4, 6}, T = 7 and 16 lanes this is (12 + 64) + (18 + 96) + 3 * 3 * 7 =
    // 253 doubles.
    double* scratch = X ? work.take_scratch(projection_scratch_size(D, n, m, T)) : nullptr;
    if (scratch == nullptr) return mexapi::out_of_memory(call, refusal);
    double* W[K];
    // The result buffers are taken before the outputs are created, so running out of memory here
    // leaves no output behind.
    if (!mexapi::take_results(call, refusal, work, K, weights, W)) return false;
    int64_t extents[D];
    for (int d = 0; d < D; ++d) extents[d] = n[d];
    mexapi::Outputs outputs;
    if (!mexapi::create_numeric_outputs(call, refusal, K, D, extents, outputs)) return false;

    // The kernel checks no sizes itself and depends on all the tests above, including n[d] <= T.
    project_weights<D>(K, W, n, m, T, F, C, E, X, scratch);
    mexapi::copy_back(outputs, W, weights);
    return true;
}

}  // namespace orthocoef
