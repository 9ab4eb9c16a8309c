// orthocoef/entry.h - the entry of the orthocoef modules (copying form).
//
// Inputs by position, for D dimensions and K node arrays:
//   1..D              orders N_d; coefficient count n_d = trunc(N_d) + 1
//   D+1..D+K          node arrays, m_1 x ... x m_D read from the first
//   D+K+1..D+K+3      basis coefficient table C, exponent table E and abscissa
//                     table X, each read as T x T, T = max(m_d) + 1
// Outputs 1..K: weight arrays of n_1 x ... x n_D.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "mexapi/call.h"
#include "mexapi/inputs.h"
#include "mexapi/outputs.h"
#include "mexapi/work_arrays.h"
#include "orthocoef/projection.h"

namespace orthocoef {

// n = trunc(order) + 1, for orders whose truncation lies in -1 .. 2^31 - 2.
inline bool coefficient_count(const mexapi::Call& call, mexapi::Refusal& refusal, int k,
                              double order, int32_t& n) {
    if (!(order > -2.0 && order < 2147483647.0)) {  // NaN fails both
        // NaN and Inf are spelled out: C libraries print them differently.
        char shown[32];
        if (std::isnan(order))
            std::snprintf(shown, sizeof shown, "NaN");
        else if (std::isinf(order))
            std::snprintf(shown, sizeof shown, order > 0 ? "Inf" : "-Inf");
        else
            std::snprintf(shown, sizeof shown, "%g", order);
        return mexapi::refuse(call, refusal, "badOrder",
                              "input %d (order) is %s; an order is a number from -1 up, "
                              "below 2147483647.",
                              k, shown);
    }
    n = static_cast<int32_t>(std::trunc(order)) + 1;
    return true;
}

template <int D, int K>
bool entry(const mexapi::Call& call, mexapi::Refusal& refusal) {
    static_assert(D >= 2 && D <= max_dims && K >= 1 && K <= max_arrays);
    if (!mexapi::check_call(call, refusal, D + K + 3, K)) return false;
    int32_t n[D];
    for (int d = 0; d < D; ++d) {
        double order;
        if (!mexapi::scalar_value(call, refusal, d + 1, "order", order)) return false;
        if (!coefficient_count(call, refusal, d + 1, order, n[d])) return false;
    }
    int32_t m[D];
    if (!mexapi::leading_sizes(call, refusal, D + 1, D, "node array", m)) return false;
    int32_t nodes, weights;
    if (!mexapi::size_product(call, refusal, m, D, "node array", nodes)) return false;
    for (int k = 0; k < K; ++k)
        if (!mexapi::holds_values(call, refusal, D + 1 + k, "node array", nodes)) return false;
    int32_t largest = 0;
    for (int d = 0; d < D; ++d) largest = m[d] > largest ? m[d] : largest;
    if (largest == INT32_MAX)
        return mexapi::refuse(call, refusal, "sizeTooLarge", "the node array is too large.");
    const int32_t T = largest + 1;
    const int32_t TT[2] = {T, T};
    int32_t table;
    if (!mexapi::size_product(call, refusal, TT, 2, "basis table", table)) return false;
    static const char* const roles[3] = {"coefficient table", "exponent table", "abscissa table"};
    for (int i = 0; i < 3; ++i)
        if (!mexapi::holds_values(call, refusal, D + K + 1 + i, roles[i], table)) return false;
    for (int d = 0; d < D; ++d)
        if (n[d] > T)
            return mexapi::refuse(call, refusal, "orderTooHigh",
                                  "order %d asks for %d coefficients; the tables of order %d "
                                  "give at most %d.",
                                  d + 1, static_cast<int>(n[d]), static_cast<int>(T),
                                  static_cast<int>(T));
    if (!mexapi::size_product(call, refusal, n, D, "weight array", weights)) return false;

    mexapi::WorkArrays work;
    const double* F[K];
    for (int k = 0; k < K; ++k)
        if (!(F[k] = mexapi::copy_input(work, call.in[D + k], nodes)))
            return mexapi::out_of_memory(call, refusal);
    const double* C = mexapi::copy_input(work, call.in[D + K], table);
    const double* E = C ? mexapi::copy_input(work, call.in[D + K + 1], table) : nullptr;
    const double* X = E ? mexapi::copy_input(work, call.in[D + K + 2], table) : nullptr;
    double* scratch =
        X ? work.take_scratch(projection_scratch_size(D, n, m, T)) : nullptr;
    if (scratch == nullptr) return mexapi::out_of_memory(call, refusal);
    double* W[K];
    if (!mexapi::take_results(call, refusal, work, K, weights, W)) return false;
    int64_t extents[D];
    for (int d = 0; d < D; ++d) extents[d] = n[d];
    mexapi::Outputs outputs;
    if (!mexapi::create_numeric_outputs(call, refusal, K, D, extents, outputs)) return false;

    project_weights(D, K, W, n, m, T, F, C, E, X, scratch);
    mexapi::copy_back(outputs, W, weights);
    return true;
}

}  // namespace orthocoef
