// cheb/entry.h - the entries of the Chebyshev-basis modules (copying form),
// for the inputs and outputs of cheb/signature.h: entry<0, 1, Q>, Q one of
// 'p', 'f', 'v', 'g'.
#pragma once
#include <cmath>
#include <cstdint>

#include "cheb/clenshaw.h"
#include "cheb/points.h"
#include "cheb/signature.h"
#include "cheb/transform.h"
#include "mexapi/call.h"
#include "mexapi/inputs.h"
#include "mexapi/outputs.h"
#include "mexapi/work_arrays.h"

namespace cheb {

// The intervals of a call: D from the lengths of inputs 2 and 3, each pair
// of ends finite and distinct.
struct Intervals {
    // Stays 0 until read_intervals sets it. Only the first D entries of a and b are ever written,
    // so nothing may read beyond them.
    int D = 0;
    double a[max_dims], b[max_dims];
};

// D comes from the ends' lengths, whatever their class, so that the count of
// inputs can be checked before any class: check_dimensions, then check_call
// for 3 + D inputs, then read_intervals.
inline bool check_dimensions(const mexapi::Call& call, mexapi::Refusal& refusal, int& D) {
    // Inputs 2 and 3 are read just below, so their presence has to be settled here, before
    // check_call can know the full count.
    if (call.inputs < 3)
        return mexapi::refuse(call, refusal, "notEnoughInputs",
                              "%s inputs are needed, %d %s given.", "at least 3", call.inputs,
                              mexapi::plural(call.inputs, "was", "were"));
    const int64_t na = host::elements(call.in[1]), nb = host::elements(call.in[2]);
    if (na != nb)
        return mexapi::refuse(call, refusal, "badDimensions",
                              "input 2 (lower ends) has %lld %s and input 3 (upper ends) %lld; "
                              "each dimension needs both ends of its interval.",
                              static_cast<long long>(na), mexapi::plural(na, "value", "values"),
                              static_cast<long long>(nb));
    // The upper bound keeps every later array of max_dims entries (ends, extents, coordinates,
    // shape) within its size; the lower one guarantees at least one axis to all code that follows.
    if (na < 1 || na > max_dims)
        return mexapi::refuse(call, refusal, "badDimensions",
                              "inputs 2 and 3 (lower and upper ends) have %lld %s each; their "
                              "length is the number of dimensions, 1 to %d.",
                              static_cast<long long>(na), mexapi::plural(na, "value", "values"),
                              max_dims);
    // Written only on success: after a refusal the caller's D keeps its old value.
    D = static_cast<int>(na);
    return true;
}

// Needs the D that check_dimensions accepted, and runs after check_call, because the ends are
// copied here as values and no longer just counted.
inline bool read_intervals(const mexapi::Call& call, mexapi::Refusal& refusal, int D,
                           Intervals& v) {
    v.D = D;
    host::copy_from(call.in[1], v.a, D);
    host::copy_from(call.in[2], v.b, D);
    // Equal ends would make the width b - a zero, and the interval map divides by it. Descending
    // ends pass: with [1, -1] the width is -2, so x = 1 maps to t = -1 and x = -1 to t = 1.
    for (int d = 0; d < v.D; ++d)
        if (!(std::isfinite(v.a[d]) && std::isfinite(v.b[d]) && v.a[d] != v.b[d]))
            return mexapi::refuse(call, refusal, "badInterval",
                                  "the interval of dimension %d is [%s, %s]; its ends must be "
                                  "finite and distinct.",
                                  d + 1, mexapi::Number(v.a[d]).text, mexapi::Number(v.b[d]).text);
    return true;
}

// The extents n_1 .. n_D of input 1 for D dimensions: a vector of any
// orientation for D = 1, otherwise extents after the D-th all 1; none 0.
inline bool read_extents(const mexapi::Call& call, mexapi::Refusal& refusal, int D,
                         const char* role, int32_t* n) {
    const host::Array* in = call.in[0];
    const int count = host::dimension_count(in);
    int64_t dims[64];
    const int shown = count < 64 ? count : 64;
    host::leading_dimensions(in, shown, dims);
    // Axes the array does not have keep extent 1: a 4 x 3 array with D = 3 is taken as 4 x 3 x 1.
    int64_t extents[max_dims] = {1, 1, 1, 1, 1};
    bool fits = true;
    // Counts the extents other than 1 and keeps the last one found. A 1 x 7 or 1 x 1 x 7 array
    // gives n_1 = 7; a scalar has none and keeps 1; a 1 x 0 array gives 0, which passes here and
    // is refused as empty below.
    if (D == 1) {
        int long_ones = 0;
        for (int i = 0; i < shown; ++i)
            if (dims[i] != 1) ++long_ones, extents[0] = dims[i];
        fits = long_ones <= 1;
    } else {
        for (int i = 0; i < shown; ++i) {
            if (i < D)
                extents[i] = dims[i];
            else if (dims[i] != 1)
                fits = false;
        }
    }
    if (!fits)
        return mexapi::refuse(call, refusal, "badShape",
                              D == 1 ? "input 1 (%s) has %d dimensions of more than one element; "
                                       "with one interval it must be a vector (%d dimension)."
                                     : "input 1 (%s) has %d dimensions; with %d intervals its "
                                       "extents after dimension %d must be 1.",
                              role, count, D, D);
    // The sums read coefficient 0 of every axis without testing for it, so an extent of 0 must not
    // get past this loop.
    for (int d = 0; d < D; ++d) {
        if (extents[d] == 0)
            return mexapi::refuse(call, refusal, "badShape",
                                  "input 1 (%s) is empty in dimension %d; a series needs at least "
                                  "one value per dimension.",
                                  role, d + 1);
        // Tested before the cast below, which would otherwise change the value; the sums index
        // each axis with int32_t.
        if (extents[d] > INT32_MAX)
            return mexapi::refuse(call, refusal, "sizeTooLarge",
                                  "input 1 (%s) has a size of %lld, beyond the largest size "
                                  "2147483647.",
                                  role, static_cast<long long>(extents[d]));
        n[d] = static_cast<int32_t>(extents[d]);
    }
    return true;
}

inline bool points_entry(const mexapi::Call& call, mexapi::Refusal& refusal) {
    constexpr mexapi::Signature sig = signature(0, 1, 'p');
    if (!mexapi::check_call(call, refusal, sig.inputs(), sig.outputs)) return false;
    double count, a, b;
    // scalar_value takes the input's number counted from 1, as the messages do, whereas call.in
    // counts from 0. The first value that fails ends the chain.
    if (!mexapi::scalar_value(call, refusal, 1, "count", count) ||
        !mexapi::scalar_value(call, refusal, 2, "lower end", a) ||
        !mexapi::scalar_value(call, refusal, 3, "upper end", b))
        return false;
    // Written as a negated conjunction so that NaN, which fails every comparison, is refused too.
    // Infinity fails the upper bound and 2.5 the floor test, so the cast to int32_t below is
    // exact.
    if (!(count >= 1 && count <= 2147483647.0 && count == std::floor(count)))
        return mexapi::refuse(call, refusal, "badCount",
                              "input 1 (count) is %s; the number of points is a whole number "
                              "from 1 to 2147483647.",
                              mexapi::Number(count).text);
    if (!(std::isfinite(a) && std::isfinite(b) && a != b))
        return mexapi::refuse(call, refusal, "badInterval",
                              "the interval is [%s, %s]; its ends must be finite and distinct.",
                              mexapi::Number(a).text, mexapi::Number(b).text);
    const int32_t n = static_cast<int32_t>(count);
    mexapi::WorkArrays work;
    double* x[1];
    // Work arrays and outputs are both obtained before anything is computed; the points are made
    // in x[0] and reach the output only through copy_back.
    if (!mexapi::take_results(call, refusal, work, 1, n, x)) return false;
    // The points come out as a column, n x 1.
    const int64_t extents[2] = {n, 1};
    mexapi::Outputs outputs;
    if (!mexapi::create_numeric_outputs(call, refusal, 1, 2, extents, outputs)) return false;
    chebpoints(n, a, b, x[0]);
    mexapi::copy_back(outputs, x, n);
    return true;
}

inline bool fit_entry(const mexapi::Call& call, mexapi::Refusal& refusal) {
    constexpr mexapi::Signature sig = signature(0, 1, 'f');
    int D = 0;
    if (!check_dimensions(call, refusal, D)) return false;
    if (!mexapi::check_call(call, refusal, sig.inputs(), sig.outputs)) return false;
    Intervals v;
    // The ends are checked here but not handed to chebfit: the coefficients depend on the values
    // alone, and of v only D is used from here on.
    if (!read_intervals(call, refusal, D, v)) return false;
    int32_t n[max_dims], values;
    if (!read_extents(call, refusal, v.D, "value array", n)) return false;
    if (!mexapi::size_product(call, refusal, n, v.D, "value array", values)) return false;
    // The result has F's own shape (a row stays a row).
    const int dims = host::dimension_count(call.in[0]);
    int64_t shape[max_dims + 1];
    int shape_count = 0;
    // With one interval, a 1 x 7 or 7 x 1 input keeps its orientation. An input such as 1 x 1 x 7
    // has more than two dimensions and gives a 7 x 1 column, the length taken from n[0].
    if (v.D == 1) {
        host::leading_dimensions(call.in[0], 2, shape);
        if (dims > 2 || (shape[0] != 1 && shape[1] != 1)) shape[0] = n[0], shape[1] = 1;
        shape_count = 2;
    } else {
        for (int d = 0; d < v.D; ++d) shape[d] = n[d];
        shape_count = v.D;
    }
    mexapi::WorkArrays work;
    const double* F = mexapi::copy_input(work, call.in[0], values);
    const std::size_t scratch_size = fit_scratch_size(v.D, n);
    // A failed input copy leaves scratch null as well, so the single test below covers both
    // allocations.
    double* scratch = F ? work.take_scratch(scratch_size) : nullptr;
    if (scratch == nullptr) return mexapi::out_of_memory(call, refusal);
    double* C[1];
    if (!mexapi::take_results(call, refusal, work, 1, values, C)) return false;
    mexapi::Outputs outputs;
    if (!mexapi::create_numeric_outputs(call, refusal, 1, shape_count, shape, outputs))
        return false;
    chebfit(v.D, n, F, C[0], scratch);
    mexapi::copy_back(outputs, C, values);
    return true;
}

// chebval (grid false) and chebgrid (grid true).
inline bool sum_entry(const mexapi::Call& call, mexapi::Refusal& refusal, bool grid) {
    int D = 0;
    if (!check_dimensions(call, refusal, D)) return false;
    // One coordinate input per dimension follows the three fixed ones, so D = 2 needs 5 inputs.
    // This must pass before the loop below reads call.in[3 + d].
    if (!mexapi::check_call(call, refusal, 3 + D, 1)) return false;
    Intervals v;
    if (!read_intervals(call, refusal, D, v)) return false;
    int32_t n[max_dims], coefficients, m[max_dims];
    if (!read_extents(call, refusal, v.D, "coefficient array", n)) return false;
    if (!mexapi::size_product(call, refusal, n, v.D, "coefficient array", coefficients))
        return false;
    // Only the number of coordinates counts, not their shape. Scattered points need the same
    // number in every dimension, while a grid's axes may differ in length and may be empty.
    for (int d = 0; d < v.D; ++d) {
        const int64_t held = host::elements(call.in[3 + d]);
        if (held > INT32_MAX)
            return mexapi::refuse(call, refusal, "sizeTooLarge",
                                  "input %d (coordinates) has %lld values, beyond the largest "
                                  "size 2147483647.",
                                  4 + d, static_cast<long long>(held));
        m[d] = static_cast<int32_t>(held);
        if (!grid && m[d] != m[0])
            return mexapi::refuse(call, refusal, "lengthMismatch",
                                  "input %d (coordinates of dimension %d) holds %d %s, input 4 "
                                  "(dimension 1) %d: every point has one coordinate in each.",
                                  4 + d, d + 1, static_cast<int>(m[d]),
                                  mexapi::plural(m[d], "value", "values"), static_cast<int>(m[0]));
    }
    // Scattered points give one result per point; a grid gives the product of its axis lengths, so
    // 3 and 4 coordinates make 12 results.
    int32_t results = m[0];
    if (grid && !mexapi::size_product(call, refusal, m, v.D, "result", results)) return false;
    mexapi::WorkArrays work;
    const double* C = mexapi::copy_input(work, call.in[0], coefficients);
    const double* X[max_dims];
    // C is tested inside the loop, which is enough because D is at least 1 and the loop therefore
    // runs at least once.
    for (int d = 0; d < v.D; ++d)
        if (!C || !(X[d] = mexapi::copy_input(work, call.in[3 + d], m[d])))
            return mexapi::out_of_memory(call, refusal);
    // An empty grid has nothing to sum: its axes' intermediate results (which
    // may be large when one axis alone is empty) are never made.
    double* scratch = nullptr;
    // Scratch stays null for scattered points, which need none, and for an empty grid; a null here
    // means failure only when the grid has results.
    if (grid && results > 0 && !(scratch = work.take_scratch(grid_scratch_size(v.D, n, m))))
        return mexapi::out_of_memory(call, refusal);
    double* R[1];
    if (!mexapi::take_results(call, refusal, work, 1, results, R)) return false;
    // A column by default, for scattered points and for a grid with one axis; only a grid of two
    // or more axes takes the shape m_1 x ... x m_D.
    int64_t shape[max_dims] = {results, 1};
    int shape_count = 2;
    if (grid && v.D > 1) {
        for (int d = 0; d < v.D; ++d) shape[d] = m[d];
        shape_count = v.D;
    }
    mexapi::Outputs outputs;
    if (!mexapi::create_numeric_outputs(call, refusal, 1, shape_count, shape, outputs))
        return false;
    if (grid) {
        // Guarded because chebgrid writes the mapped coordinates into scratch, which an empty grid
        // does not have. chebval needs no guard: with no points its loop does not run.
        if (results > 0) chebgrid(v.D, n, C, v.a, v.b, m, X, R[0], scratch);
    } else {
        chebval(v.D, n, C, v.a, v.b, m[0], X, R[0]);
    }
    mexapi::copy_back(outputs, R, results);
    return true;
}

// Q alone selects the entry at compile time. K is 1 because each of these entries makes one
// output, and D is 0 because the number of dimensions is known only from a call's inputs.
template <int D, int K, char Q>
bool entry(const mexapi::Call& call, mexapi::Refusal& refusal) {
    static_assert(D == 0 && K == 1, "the cheb modules take D from their inputs");
    if constexpr (Q == 'p')
        return points_entry(call, refusal);
    else if constexpr (Q == 'f')
        return fit_entry(call, refusal);
    else if constexpr (Q == 'v')
        return sum_entry(call, refusal, false);
    else
        return sum_entry(call, refusal, true);
}

}  // namespace cheb
