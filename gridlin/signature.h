// gridlin/signature.h - what a gridlin module reads and returns, for D
// dimensions, K node arrays and Q = '1' or '2' query vectors (M):
//   1..D        grid vectors: Columns (rows of n_d >= 2 nodes)
//   D+1..2D-M   scalar coordinates: Value
//   2D-M+1..2D  query vectors: Leading dimensions (copying form: the first
//               extent) or the number of rows (direct form)
//   2D+1..2D+K  node arrays: Derived, n_1 * ... * n_D values, column-major
// Outputs 1..K: m x 1 (M = 1) or m_1 x m_2 (M = 2), one per node array.
#pragma once
#include "mexapi/signature.h"

namespace gridlin {

enum Group { grid_vectors, scalar_coordinates, query_vectors, node_arrays };

constexpr mexapi::Signature signature(int D, int K, char Q, bool direct = false) {
    const int M = Q - '0';
    mexapi::Signature s;
    s.family = direct ? "gridlind" : "gridlin";
    s.add("grid vector", D, mexapi::Reading::columns)
        .add("scalar coordinate", D - M, mexapi::Reading::value)
        .add("query vector", M, direct ? mexapi::Reading::rows : mexapi::Reading::leading,
             direct ? 0 : 1)
        .add("node array", K, mexapi::Reading::derived);
    s.outputs = K;
    s.output_extents = M;
    s.refuses("gridTooShort");
    if (D > M) s.refuses("emptyInput");  // a scalar coordinate without a value
    return s;
}

constexpr mexapi::Signature direct_signature(int D, int K, char Q) {
    return signature(D, K, Q, true);
}

}  // namespace gridlin
