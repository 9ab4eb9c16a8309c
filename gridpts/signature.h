// gridpts/signature.h - what a gridpts or gridptsr module reads and returns,
// for D dimensions and K node arrays (the table's Q is '-'):
//   1..D        grid vectors: Columns (rows of n_d >= 2 nodes)
//   D+1..D+K    node arrays: Derived, n_1 * ... * n_D values, column-major
//   then the query points, in one of two forms:
//     one N x D point matrix (column d holds coordinate d), or
//     D coordinate arrays of N values each, whatever their shapes;
//   then, optionally, a fill value (one value).
// Outputs 1..K: N x 1, one per node array.
//
// Which form a call uses follows from the number t of inputs after the node
// arrays: t = 1 is the point matrix, t = D the coordinate arrays, and one
// more (t = 2 or D + 1) adds the fill value. Where both readings give the
// same count (D = 2, t = 2), the two are a point matrix and a fill value when
// the second holds one value and the first does not; otherwise they are the
// two coordinate arrays. (Two coordinate arrays hold equally many values, so
// no call that computes is read the other way.) D = 1 has one form: an array
// of N coordinates.
//
// The signature lists the inputs every call reads (the point matrix form);
// the entry reads the rest from the input count.
#pragma once
#include "mexapi/signature.h"
#include "numeric/kernel_limits.h"

namespace gridpts {

enum Group { grid_vectors, node_arrays, query_points };

using numeric::max_arrays;
using numeric::max_dims;

constexpr mexapi::Signature signature(int D, int K, char /*Q*/, bool searched = false) {
    mexapi::Signature s;
    s.family = searched ? "gridptsr" : "gridpts";
    s.add("grid vector", D, mexapi::Reading::columns)
        .add("node array", K, mexapi::Reading::derived)
        .add("query points", 1, mexapi::Reading::rows);
    s.optional_inputs = true;  // D - 1 more coordinate arrays, a fill value
    s.outputs = K;
    s.output_extents = 1;
    s.refuses("gridTooShort");
    if (searched) s.refuses("gridNotMonotone");
    s.refuses("badQuery");
    return s;
}

constexpr mexapi::Signature searched_signature(int D, int K, char Q) {
    return signature(D, K, Q, true);
}

}  // namespace gridpts
