// gridlin/multilinear.cpp - multilinear interpolation on a D-dimensional grid.
//
// Order of operations (fixes every bit; no fused multiply-add):
//   each coordinate is located with locate_cell (gridlin/grid_axis.h);
//   corners are visited with dimension 1 fastest, dimension D slowest;
//   corner weight = ((w_1[c_1] * w_2[c_2]) * w_3[c_3]) ... left to right;
//   term = weight * V(corner); acc starts at +0.0 and acc = acc + term.
// Special cases: every corner contributes, so a NaN or Inf node value at any
// corner of the located cell reaches the result even when its weight is 0;
// an all -0.0 sum comes back +0.0. Coordinates outside the grid extrapolate
// linearly from the end cell.
//
// multilinear_batch runs one of the lane paths of gridlin/batch_paths.h
// (numeric::lane_path()); all of them give these bits. Each hoists
// out of its point loop what does not depend on the point (the scalar
// coordinates' cells and weight products, which are the first factors of
// every corner weight, rounded identically), locates each point once for all
// node arrays, and evaluates several points side by side, each in its own
// order.
#include "gridlin/multilinear.h"

#include <cstddef>

#include "gridlin/batch_paths.h"
#include "gridlin/locate_cell.h"

namespace gridlin {

double multilinear_point(int dims, const int32_t* n, const double* const* g, const double* x,
                         const double* V) {
    CellWeights w[max_dims];
    size_t stride[max_dims];
    size_t base = 0;
    size_t next_stride = 1;
    for (int d = 0; d < dims; ++d) {
        w[d] = locate_cell(n[d], g[d], x[d]);
        stride[d] = next_stride;
        base += static_cast<size_t>(w[d].cell) * next_stride;
        next_stride *= static_cast<size_t>(n[d]);
    }
    double acc = 0.0;
    for (int c = 0; c < (1 << dims); ++c) {
        double weight = (c & 1) ? w[0].w1 : w[0].w0;
        size_t at = base + ((c & 1) ? stride[0] : 0);
        for (int d = 1; d < dims; ++d) {
            const bool upper = (c >> d) & 1;
            weight = weight * (upper ? w[d].w1 : w[d].w0);
            if (upper) at += stride[d];
        }
        acc = acc + weight * V[at];
    }
    return acc;
}

}  // namespace gridlin
