// gridlin/corner_weights.h - corner weights of the leading dimensions.
//
// A corner weight is ((w_1 * w_2) * w_3) ... left to right, with corners
// numbered dimension 1 fastest. The weights of the first dimensions are
// therefore the first factors of every corner weight, rounded identically,
// and can be formed once and extended one dimension at a time.
#pragma once
#include <cstddef>
#include <cstdint>

#include "gridlin/locate_cell.h"

namespace gridlin {

// Extends the corner weights of the leading dimensions by one more dimension:
// out[j] = lead[j] * w0, out[j + Count] = lead[j] * w1 (the new dimension is
// the slowest, its weight the rightmost factor).
template <int Count>
inline void append_dimension(const double* lead, const CellWeights& w, double* out) {
    for (int j = 0; j < Count; ++j) out[j] = lead[j] * w.w0;
    for (int j = 0; j < Count; ++j) out[Count + j] = lead[j] * w.w1;
}

// Corner weights of the first Dims dimensions, ((w_1 * w_2) * w_3) ...
template <int Dims>
inline void leading_weights(const CellWeights* w, double* out) {
    static_assert(Dims >= 1, "at least one dimension");
    if constexpr (Dims == 1) {
        out[0] = w[0].w0;
        out[1] = w[0].w1;
    } else {
        double lead[1 << (Dims - 1)];
        leading_weights<Dims - 1>(w, lead);
        append_dimension<1 << (Dims - 1)>(lead, w[Dims - 1], out);
    }
}

// Cells and weights of the first Scalars coordinates (the scalar ones), and
// the position of the lowest corner they contribute.
template <int Scalars>
inline size_t locate_scalars(const size_t* stride, const int32_t* n, const double* const* g,
                             const double* s, CellWeights* w) {
    size_t base = 0;
    for (int d = 0; d < Scalars; ++d) {
        w[d] = locate_cell(n[d], g[d], s[d]);
        base += static_cast<size_t>(w[d].cell) * stride[d];
    }
    return base;
}

}  // namespace gridlin
