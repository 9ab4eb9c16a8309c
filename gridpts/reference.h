// gridpts/reference.h - literal reference for interpolation at scattered
// points, for the tests: every point on its own, every coordinate located by
// the literal location of its rule, the corner sum in the stated order.
//
// Obviously right rather than fast: cells 1-based as the host counts them;
// the arithmetic rule is gridlin's literal location, the search gridlinr's
// (a scan of every node); corner c's weight is ((w_1 * w_2) * w_3) ... with
// c_1 fastest, summed from +0.0 in corner order. With a fill value, a point
// with a coordinate below the smaller or above the larger end node of its
// grid vector takes the fill value instead.
#pragma once
#include <cstdint>

#include "gridlin/reference.h"
#include "gridlinr/reference.h"

namespace gridpts_reference {

// The value of V at the point x[0 .. D-1].
inline double point_value(bool searched, int D, const int32_t* n, const double* const* g,
                          const double* x, const double* V) {
    int32_t cell[5];
    double w0[5], w1[5];
    for (int d = 0; d < D; ++d) {
        if (searched) {
            const gridlinr_reference::Location at = gridlinr_reference::locate_cell(n[d], g[d], x[d]);
            cell[d] = at.cell, w0[d] = at.w0, w1[d] = at.w1;
        } else {
            const gridlin_reference::Location at = gridlin_reference::locate_cell(n[d], g[d], x[d]);
            cell[d] = at.cell, w0[d] = at.w0, w1[d] = at.w1;
        }
    }
    double acc = +0.0;
    for (int corner = 0; corner < (1 << D); ++corner) {
        double weight = 0;
        int64_t position = 0, stride = 1;
        for (int d = 0; d < D; ++d) {
            const int upper = (corner >> d) & 1;
            const double w = upper ? w1[d] : w0[d];
            weight = d == 0 ? w : weight * w;
            position += (cell[d] - 1 + upper) * stride;
            stride *= n[d];
        }
        acc = acc + weight * V[position];
    }
    return acc;
}

inline bool outside(int D, const int32_t* n, const double* const* g, const double* x) {
    for (int d = 0; d < D; ++d) {
        const double a = g[d][0], b = g[d][n[d] - 1];
        const double low = a < b ? a : b, high = a < b ? b : a;
        if (x[d] < low || x[d] > high) return true;
    }
    return false;
}

// R[k][p] for the N points x[d][p], as gridpts::PointsCall describes them.
inline void points(bool searched, int D, int K, const int32_t* n, const double* const* g,
                   int32_t N, const double* const* x, const double* const* V, double* const* R,
                   bool fill, double fill_value) {
    for (int32_t p = 0; p < N; ++p) {
        double point[5];
        for (int d = 0; d < D; ++d) point[d] = x[d][p];
        for (int k = 0; k < K; ++k)
            R[k][p] = fill && outside(D, n, g, point) ? fill_value
                                                     : point_value(searched, D, n, g, point, V[k]);
    }
}

}  // namespace gridpts_reference
