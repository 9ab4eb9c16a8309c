// gridpts/entry.h - the entry of the gridpts (arithmetic rule) and gridptsr
// (search) modules, for the inputs and outputs of gridpts/signature.h.
//
// Nothing is copied: grid vectors, node arrays, query points and the fill
// value are read in place, and the kernel writes straight into the K outputs,
// created as N x 1 double matrices. A searched grid vector is checked (one
// pass over its nodes) before any output exists.
#pragma once
#include <cstdint>

#include "gridlinr/monotone.h"
#include "gridpts/point_paths.h"
#include "gridpts/signature.h"
#include "mexapi/call.h"
#include "mexapi/inputs.h"
#include "mexapi/outputs.h"

namespace gridpts {

// The query points of a call: where each coordinate's N values start, and
// whether a fill value follows them.
struct Queries {
    int32_t points = 0;
    const double* x[max_dims] = {};
    bool fill = false;
    double fill_value = 0;
};

// Reads the inputs after the node arrays (from input `first`, 1-based), as
// gridpts/signature.h states.
inline bool read_queries(const mexapi::Call& call, mexapi::Refusal& refusal, int D, int first,
                         Queries& q) {
    if (!mexapi::check_call(call, refusal, call.inputs, call.requested)) return false;
    const int trailing = call.inputs - first + 1;
    const int64_t first_held = host::elements(call.in[first - 1]);
    bool matrix;
    if (D == 1)
        matrix = false;  // one array of coordinates, whatever its shape
    else if (trailing == 1)
        matrix = true;
    else if (trailing == 2 && D > 2)
        matrix = true;
    else if (trailing == 2)
        matrix = host::elements(call.in[first]) == 1 && first_held != 1;
    else if (trailing == D || trailing == D + 1)
        matrix = false;
    else
        return mexapi::refuse(call, refusal, "badQuery",
                              "%d %s after the node arrays; the query points are one N x %d "
                              "matrix or %d coordinate arrays, then an optional fill value.",
                              trailing, mexapi::plural(trailing, "input", "inputs"), D, D);
    const int arrays = matrix || D == 1 ? 1 : D;
    // Every extent of the query inputs is a size: none may pass 32 bits,
    // whatever the others (an empty 3e9 x 0 array included).
    for (int k = first; k < first + arrays && k <= call.inputs; ++k) {
        const int64_t extents[2] = {host::rows(call.in[k - 1]), host::columns(call.in[k - 1])};
        for (int64_t e : extents)
            if (e > INT32_MAX)
                return mexapi::refuse(call, refusal, "sizeTooLarge",
                                      "input %d (query points) has a size of %lld, beyond the "
                                      "largest size 2147483647.",
                                      k, static_cast<long long>(e));
    }
    const bool fill = trailing > arrays;
    if (fill && trailing > arrays + 1)
        return mexapi::refuse(call, refusal, "badQuery",
                              "%d inputs after the node arrays; the query points are one array "
                              "of coordinates, then an optional fill value.",
                              trailing);
    if (matrix) {
        const host::Array* a = call.in[first - 1];
        // Fewer values than N rows of D hold is a short array; more columns
        // than D, a wrong matrix.
        if (!mexapi::rows_size(call, refusal, first, "query points", q.points)) return false;
        if (!mexapi::holds_values(call, refusal, first, "query points",
                                  static_cast<int64_t>(q.points) * D))
            return false;
        const int64_t columns = host::columns(a);
        if (columns != D)
            return mexapi::refuse(call, refusal, "badQuery",
                                  "input %d (query points) has %lld %s; a matrix of query points "
                                  "has one column per dimension, %d.",
                                  first, static_cast<long long>(columns),
                                  mexapi::plural(columns, "column", "columns"), D);
        const double* data = host::data(a);
        for (int d = 0; d < D; ++d) q.x[d] = data + static_cast<int64_t>(q.points) * d;
    } else {
        for (int d = 0; d < arrays; ++d) {
            const int k = first + d;
            const int64_t held = host::elements(call.in[k - 1]);
            if (held > INT32_MAX)
                return mexapi::refuse(call, refusal, "sizeTooLarge",
                                      "input %d (query coordinates) has %lld values, beyond the "
                                      "largest size 2147483647.",
                                      k, static_cast<long long>(held));
            if (d > 0 && held != q.points)
                return mexapi::refuse(call, refusal, "badQuery",
                                      "input %d (coordinates %d of the query points) holds %lld "
                                      "%s, input %d holds %d; every coordinate array holds one "
                                      "value per point.",
                                      k, d + 1, static_cast<long long>(held),
                                      mexapi::plural(held, "value", "values"), first,
                                      static_cast<int>(q.points));
            q.points = static_cast<int32_t>(held);
            q.x[d] = host::data(call.in[k - 1]);
        }
    }
    q.fill = fill;
    if (!fill) return true;
    const int at = first + arrays;
    const int64_t held = host::elements(call.in[at - 1]);
    if (held != 1)
        return mexapi::refuse(call, refusal, "badQuery",
                              "input %d (fill value) holds %lld %s; a fill value is one value.", at,
                              static_cast<long long>(held),
                              mexapi::plural(held, "value", "values"));
    q.fill_value = host::scalar(call.in[at - 1]);
    return true;
}

// The entry of both rules: D grid vectors, K node arrays, the query points.
template <int D, int K, bool Searched>
bool points_entry(const mexapi::Call& call, mexapi::Refusal& refusal) {
    static_assert(D >= 1 && D <= max_dims && K >= 1 && K <= max_arrays);
    constexpr mexapi::Signature sig = signature(D, K, '-', Searched);
    if (!mexapi::check_call(call, refusal, sig.inputs(), sig.outputs)) return false;

    int32_t n[D];
    const double* g[D];
    for (int d = 0; d < D; ++d) {
        const int k = sig.first(grid_vectors) + d;
        if (!mexapi::columns_size(call, refusal, k, "grid vector", n[d])) return false;
        if (n[d] < 2)
            return mexapi::refuse(call, refusal, "gridTooShort",
                                  "input %d (grid vector %d) has %d %s; a grid vector is a "
                                  "row of at least 2 nodes.",
                                  k, d + 1, static_cast<int>(n[d]),
                                  mexapi::plural(n[d], "node", "nodes"));
    }
    int32_t nodes;
    if (!mexapi::size_product(call, refusal, n, D, "node array", nodes)) return false;
    const double* V[K];
    for (int k = 0; k < K; ++k) {
        const int at = sig.first(node_arrays) + k;
        if (!mexapi::holds_values(call, refusal, at, "node array", nodes)) return false;
        V[k] = host::data(call.in[at - 1]);
    }
    Queries q;
    if (!read_queries(call, refusal, D, sig.first(query_points), q)) return false;
    for (int d = 0; d < D; ++d) {
        g[d] = host::data(call.in[sig.first(grid_vectors) + d - 1]);
        if (!Searched) continue;
        const int32_t at = gridlinr::first_unordered_pair(n[d], g[d]);
        if (at >= 0)
            return mexapi::refuse(
                call, refusal, "gridNotMonotone",
                "input %d (grid vector %d) is not strictly monotone: nodes %d "
                "and %d (%s, %s) %s.",
                d + 1, d + 1, static_cast<int>(at) + 1, static_cast<int>(at) + 2,
                mexapi::Number(g[d][at]).text, mexapi::Number(g[d][at + 1]).text,
                at == 0 ? "neither increase nor decrease" : "break the direction of the first two");
    }

    mexapi::Outputs outputs;
    if (!mexapi::create_matrix_outputs(call, refusal, K, q.points, 1, outputs)) return false;
    if (q.points < 1) return true;
    // Node arrays whose output the caller did not ask for are not evaluated.
    double* R[K];
    for (int k = 0; k < outputs.count; ++k) R[k] = host::data(outputs.made[k]);
    const PointsCall c{D, outputs.count, n, g, q.points, q.x, V, R, q.fill, q.fill_value};
    points_on<D>(Searched, c);
    return true;
}

template <int D, int K, char Q>
bool arithmetic_entry(const mexapi::Call& call, mexapi::Refusal& refusal) {
    return points_entry<D, K, false>(call, refusal);
}

template <int D, int K, char Q>
bool searched_entry(const mexapi::Call& call, mexapi::Refusal& refusal) {
    return points_entry<D, K, true>(call, refusal);
}

}  // namespace gridpts
