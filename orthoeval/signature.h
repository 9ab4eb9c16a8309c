// orthoeval/signature.h - what an orthoeval module reads and returns, for D
// dimensions, K series and Q = '1' or '2' query vectors (M; grid form) or
// 'F' (array form):
//   1..D            intervals [lo hi]: Derived, the first two values
//   grid form:  D+1..2D-M scalar coordinates (Value), 2D-M+1..2D query
//               vectors (Leading dimensions: the first extent)
//   array form: D+1 coordinate array X1 (Leading dimensions: D+1 extents),
//               D+2..2D X2..XD (Derived: as many values as X1's extents
//               make, whatever their shape)
//   2D+1            weight array W1: Leading dimensions, n_1 .. n_D
//   2D+2..2D+K      W2..WK: Derived, n_1 * ... * n_D values
//   2D+K+1, 2D+K+2  coefficient table C (Leading dimensions: r x c) and
//                   exponent table E (Derived: r * c values)
// Outputs 1..K: N x 1, N1 x N2, or p_1 x ... x p_{D+1}, one per series.
#pragma once
#include "mexapi/signature.h"

namespace orthoeval {

enum Group {
    intervals,
    scalar_coordinates,
    query_vectors,
    first_coordinates,
    other_coordinates,
    first_weights,
    other_weights,
    coefficient_table,
    exponent_table
};

constexpr mexapi::Signature signature(int D, int K, char Q) {
    const bool array_form = Q == 'F';
    const int M = array_form ? 0 : Q - '0';
    mexapi::Signature s;
    s.family = "orthoeval";
    s.add("interval", D, mexapi::Reading::derived)
        .add("scalar coordinate", array_form ? 0 : D - M, mexapi::Reading::value)
        .add("query vector", M, mexapi::Reading::leading, 1)
        .add("coordinate array", array_form ? 1 : 0, mexapi::Reading::leading, D + 1)
        .add("coordinate array", array_form ? D - 1 : 0, mexapi::Reading::derived)
        .add("weight array", 1, mexapi::Reading::leading, D)
        .add("weight array", K - 1, mexapi::Reading::derived)
        .add("coefficient table", 1, mexapi::Reading::leading, 2)
        .add("exponent table", 1, mexapi::Reading::derived);
    s.outputs = K;
    s.output_extents = array_form ? D + 1 : M;
    if (!array_form && D > M) s.refuses("emptyInput");  // a scalar coordinate without a value
    s.refuses("tooManyCoefficients");
    return s;
}

}  // namespace orthoeval
