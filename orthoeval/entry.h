// orthoeval/entry.h - the entries of the orthoeval modules (copying form),
// for the inputs and outputs of orthoeval/signature.h: entry<D, K, Q> is the
// grid form for Q = '1' or '2' and the array form for Q = 'F'.
#pragma once
#include <cstdint>

#include "mexapi/call.h"
#include "mexapi/inputs.h"
#include "mexapi/outputs.h"
#include "mexapi/work_arrays.h"
#include "orthoeval/series.h"
#include "orthoeval/series_points.h"
#include "orthoeval/signature.h"

namespace orthoeval {

// What grid and array form share: intervals, weight arrays and tables.
template <int D, int K>
struct Series {
    // Lower and upper end of dimension d at 2 * d and 2 * d + 1. read_series only checks these
    // inputs; copy_series fills the values in.
    double intervals[2 * D];
    int32_t n[D];     // coefficient counts
    int32_t weights;  // n_1 * ... * n_D
    int32_t r, c;     // table extents
    int32_t table;    // r * c
};

// Checks the series inputs and fills z with their sizes, without allocating. The first failure
// fills the refusal and returns false, so the order of the checks decides which fault is reported
// when a call has several.
template <int D, int K>
bool read_series(const mexapi::Call& call, mexapi::Refusal& refusal, const mexapi::Signature& sig,
                 Series<D, K>& z) {
    for (int d = 0; d < D; ++d)
        if (!mexapi::holds_values(call, refusal, sig.first(intervals) + d, "interval", 2))
            return false;
    // first() gives input numbers counted from 1, as the messages print them, while index() gives
    // places in call.in.
    const int w = sig.first(first_weights), tc = sig.first(coefficient_table);
    // The counts are taken from the first weight array alone. The loop below asks that the K
    // arrays hold that many values, not that their shapes agree.
    if (!mexapi::leading_sizes(call, refusal, w, D, "weight array", z.n)) return false;
    if (!mexapi::size_product(call, refusal, z.n, D, "weight array", z.weights)) return false;
    for (int k = 0; k < K; ++k)
        if (!mexapi::holds_values(call, refusal, w + k, "weight array", z.weights)) return false;
    int32_t rc[2];
    if (!mexapi::leading_sizes(call, refusal, tc, 2, "coefficient table", rc)) return false;
    z.r = rc[0];
    z.c = rc[1];
    if (!mexapi::size_product(call, refusal, rc, 2, "coefficient table", z.table)) return false;
    // An extent of 0 after the two read (r x c x 0) leaves C itself without values.
    if (!mexapi::holds_values(call, refusal, tc, "coefficient table", z.table)) return false;
    // Measured against the extents of the coefficient table, because both tables are later read
    // with the same r and c.
    if (!mexapi::holds_values(call, refusal, sig.first(exponent_table), "exponent table", z.table))
        return false;
    // The terms of dimension d use an n x n block, so its count has to fit both extents: 5
    // coefficients are refused by an 8 x 4 table, since 5 > 4.
    for (int d = 0; d < D; ++d)
        if (z.n[d] > z.r || z.n[d] > z.c)
            return mexapi::refuse(call, refusal, "tooManyCoefficients",
                                  "input %d (weight array) has %d coefficients in dimension %d, "
                                  "which need a %d x %d block of the tables; input %d "
                                  "(coefficient table) is %d x %d.",
                                  w, static_cast<int>(z.n[d]), d + 1, static_cast<int>(z.n[d]),
                                  static_cast<int>(z.n[d]), tc, static_cast<int>(z.r),
                                  static_cast<int>(z.c));
    return true;
}

// Copies of intervals, weight arrays, tables and the kernel's scratch.
template <int D, int K>
struct SeriesCopies {
    // These pointers lead into the WorkArrays given to copy_series, so they are valid only as long
    // as that object lives.
    const double* W[K];
    const double* C;
    const double* E;
    double* scratch;
};

// Call only after read_series has succeeded: the lengths copied and the scratch size come from the
// sizes it checked and stored in z.
template <int D, int K>
bool copy_series(const mexapi::Call& call, mexapi::Refusal& refusal, const mexapi::Signature& sig,
                 mexapi::WorkArrays& work, Series<D, K>& z, SeriesCopies<D, K>& copies) {
    // The interval ends go into the fixed array in z, so this step needs no allocation and cannot
    // run out of memory.
    for (int d = 0; d < D; ++d)
        host::copy_from(call.in[sig.index(intervals, d)], z.intervals + 2 * d, 2);
    for (int k = 0; k < K; ++k)
        if (!(copies.W[k] =
                  mexapi::copy_input(work, call.in[sig.index(first_weights, k)], z.weights)))
            return mexapi::out_of_memory(call, refusal);
    // The chain stops at the first null pointer, so after a failed allocation the later ones are
    // not tried.
    if (!(copies.C = mexapi::copy_input(work, call.in[sig.index(coefficient_table)], z.table)) ||
        !(copies.E = mexapi::copy_input(work, call.in[sig.index(exponent_table)], z.table)) ||
        !(copies.scratch = work.take_scratch(series_scratch_size(D, z.n, K))))
        return mexapi::out_of_memory(call, refusal);
    return true;
}

// Evaluates on the grid of M query vectors, with the other D - M coordinates fixed as scalars.
// Sizes are checked first, then inputs copied, results and outputs allocated, and only then is the
// series computed.
template <int D, int K, int M>
bool grid_entry(const mexapi::Call& call, mexapi::Refusal& refusal) {
    static_assert(D >= 2 && D <= max_dims && K >= 1 && K <= max_series && (M == 1 || M == 2));
    // Turns the count into the signature's character: M = 2 gives '2'.
    constexpr mexapi::Signature sig = signature(D, K, '0' + M);
    if (!mexapi::check_call(call, refusal, sig.inputs(), sig.outputs)) return false;
    // An array cannot have length 0, so with D = M one unused element stands in and the loop below
    // does not run.
    double s[D - M > 0 ? D - M : 1];
    for (int i = 0; i < D - M; ++i)
        if (!mexapi::scalar_value(call, refusal, sig.first(scalar_coordinates) + i,
                                  "scalar coordinate", s[i]))
            return false;
    int32_t m[M];
    for (int j = 0; j < M; ++j) {
        const int k = sig.first(query_vectors) + j;
        if (!mexapi::leading_sizes(call, refusal, k, 1, "query vector", &m[j])) return false;
        if (!mexapi::holds_values(call, refusal, k, "query vector", m[j])) return false;
    }
    int32_t points;
    // The result has one value per grid point: vectors of 3 and 4 values give 12. The product is
    // checked here so that the sizes used below fit int32_t.
    if (!mexapi::size_product(call, refusal, m, M, "result", points)) return false;
    Series<D, K> z;
    if (!read_series<D, K>(call, refusal, sig, z)) return false;

    // Declared after the input checks, so a call with wrong sizes is refused before any copy is
    // made.
    mexapi::WorkArrays work;
    const double* q[M];
    for (int j = 0; j < M; ++j)
        if (!(q[j] = mexapi::copy_input(work, call.in[sig.index(query_vectors, j)], m[j])))
            return mexapi::out_of_memory(call, refusal);
    SeriesCopies<D, K> copies;
    if (!copy_series<D, K>(call, refusal, sig, work, z, copies)) return false;
    double* R[K];
    if (!mexapi::take_results(call, refusal, work, K, points, R)) return false;
    int64_t extents[M];
    for (int j = 0; j < M; ++j) extents[j] = m[j];
    // The outputs are created before the evaluation, so a failure to allocate them costs no
    // computing time.
    mexapi::Outputs outputs;
    if (!mexapi::create_numeric_outputs(call, refusal, K, M, extents, outputs)) return false;

    series_eval_grid<D, M>(K, R, m, s, q, z.intervals, z.r, z.c, z.n, copies.C, copies.E, copies.W,
                           copies.scratch);
    // The kernel wrote to the work arrays in R, so the K results reach the caller's outputs only
    // through this copy.
    mexapi::copy_back(outputs, R, points);
    return true;
}

// Evaluates at points given by D coordinate arrays of equal length, in the same sequence of steps
// as the grid form.
template <int D, int K>
bool array_entry(const mexapi::Call& call, mexapi::Refusal& refusal) {
    static_assert(D >= 2 && D <= max_dims && K >= 1 && K <= max_series);
    constexpr mexapi::Signature sig = signature(D, K, 'F');
    if (!mexapi::check_call(call, refusal, sig.inputs(), sig.outputs)) return false;
    const int x1 = sig.first(first_coordinates);
    // D + 1 extents of the first coordinate array set the shape of the results. The other arrays
    // only have to hold as many values.
    int32_t p[D + 1];
    if (!mexapi::leading_sizes(call, refusal, x1, D + 1, "coordinate array", p)) return false;
    int32_t points;
    if (!mexapi::size_product(call, refusal, p, D + 1, "result", points)) return false;
    for (int d = 0; d < D; ++d)
        if (!mexapi::holds_values(call, refusal, x1 + d, "coordinate array", points)) return false;
    Series<D, K> z;
    if (!read_series<D, K>(call, refusal, sig, z)) return false;

    mexapi::WorkArrays work;
    const double* X[D];
    for (int d = 0; d < D; ++d)
        if (!(X[d] = mexapi::copy_input(work, call.in[sig.index(first_coordinates, d)], points)))
            return mexapi::out_of_memory(call, refusal);
    SeriesCopies<D, K> copies;
    if (!copy_series<D, K>(call, refusal, sig, work, z, copies)) return false;
    double* R[K];
    if (!mexapi::take_results(call, refusal, work, K, points, R)) return false;
    int64_t extents[D + 1];
    // Widened to 64 bits because create_numeric_outputs takes its extents that way.
    for (int i = 0; i <= D; ++i) extents[i] = p[i];
    mexapi::Outputs outputs;
    if (!mexapi::create_numeric_outputs(call, refusal, K, D + 1, extents, outputs)) return false;

    series_eval_array<D>(K, R, points, X, z.intervals, z.r, z.c, z.n, copies.C, copies.E, copies.W,
                         copies.scratch);
    mexapi::copy_back(outputs, R, points);
    return true;
}

// The module's entry: Q = '1' or '2' query vectors, or 'F' coordinate arrays.
template <int D, int K, char Q>
bool entry(const mexapi::Call& call, mexapi::Refusal& refusal) {
    // The choice is made at compile time, and it has to be: for 'F' the other branch would ask for
    // 'F' - '0' = 22 query vectors and fail grid_entry's static_assert.
    if constexpr (Q == 'F')
        return array_entry<D, K>(call, refusal);
    else
        return grid_entry<D, K, Q - '0'>(call, refusal);
}

}  // namespace orthoeval
