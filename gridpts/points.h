// gridpts/points.h - multilinear interpolation of K gridded functions at a
// list of scattered points (D = 1..5 dimensions, any number of node arrays).
//
// Order of operations (fixes every bit; no fused multiply-add), per point
// and node array, that of gridlin:
//   each coordinate d is located on grid vector d: arithmetically, as if
//   the grid were equally spaced (gridlin/grid_axis.h), or by search, on a
//   strictly monotone grid of any spacing (gridlinr/searched_axis.h);
//   t = (x - g[i]) / (g[i+1] - g[i]),  w0 = 1 - t,  w1 = t;
//   corners are visited with dimension 1 fastest, dimension D slowest;
//   corner weight = ((w_1[c_1] * w_2[c_2]) * w_3[c_3]) ... left to right;
//   term = weight * V(corner); acc starts at +0.0 and acc = acc + term.
// These are the steps of gridlin's and gridlinr's line forms, where the
// scalar coordinates' weights are the first factors of the same products, so
// points that lie on a line get their bits exactly.
//
// Special cases: every corner contributes, so a NaN or Inf node value at any
// corner of the located cell reaches the result even when its weight is 0;
// an all -0.0 sum comes back +0.0; a NaN coordinate is in the first cell
// with NaN weights. Outside the grid the value is extrapolated linearly from
// the end cell, unless a fill value is given: then a point with any
// coordinate below the lowest or above the highest node of its grid vector
// (infinities included; NaN is never outside) gets the fill value in every
// result, and the others exactly the values they get without it.
//
// Sizes are trusted: n_d >= 2 (strictly monotone grids for the search), node
// arrays of n_1 * ... * n_D values, coordinate arrays of `points` values.
#pragma once
#include <cstdint>

namespace gridpts {

struct PointsCall {
    int dims;                // D, 1 .. 5
    int arrays;              // node arrays (and results)
    const int32_t* n;        // nodes per dimension
    const double* const* g;  // grid vectors
    int32_t points;          // N; below 1 evaluates nothing
    const double* const* x;  // x[d][p]: coordinate d of point p
    const double* const* V;  // node arrays
    double* const* R;        // R[k][p]: the value of V[k] at point p
    bool fill;               // points outside take fill_value
    double fill_value;
};

void scattered_arithmetic(const PointsCall& call);
void scattered_searched(const PointsCall& call);

}  // namespace gridpts
