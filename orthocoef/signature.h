// orthocoef/signature.h - what an orthocoef module reads and returns, for D
// dimensions and K node arrays (Q is '-'):
//   1..D          orders N_d: Value; n_d = trunc(N_d) + 1 coefficients
//   D+1           node array F1: Leading dimensions, m_1 .. m_D
//   D+2..D+K      F2..FK: Derived, m_1 * ... * m_D values
//   D+K+1..D+K+3  coefficient, exponent and abscissa tables C, E, X: Derived,
//                 T * T values each, T = max(m_d) + 1
// Outputs 1..K: weight arrays n_1 x ... x n_D, one per node array.
#pragma once
#include "mexapi/signature.h"

namespace orthocoef {

enum Group { orders, first_nodes, other_nodes, coefficient_table, exponent_table, abscissa_table };

constexpr mexapi::Signature signature(int D, int K, char /*Q*/) {
    mexapi::Signature s;
    s.family = "orthocoef";
    s.add("order", D, mexapi::Reading::value)
        .add("node array", 1, mexapi::Reading::leading, D)
        .add("node array", K - 1, mexapi::Reading::derived)
        .add("coefficient table", 1, mexapi::Reading::derived)
        .add("exponent table", 1, mexapi::Reading::derived)
        .add("abscissa table", 1, mexapi::Reading::derived);
    s.outputs = K;
    s.output_extents = D;
    s.refuses("emptyInput").refuses("badOrder").refuses("orderTooHigh");
    return s;
}

}  // namespace orthocoef
