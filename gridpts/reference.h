// gridpts/reference.h - literal reference for interpolation at scattered
// points, for the tests: every point on its own, every coordinate located by
// the literal location of its rule, the corner sum in the stated order.
//
// Obviously right rather than fast: cells 1-based as the host counts them;
// the arithmetic rule is gridlin's literal location, the search gridlinr's
// (a scan of every node); the corner sum is gridlin's: corner c's weight is
// ((w_1 * w_2) * w_3) ... with c_1 fastest, summed from +0.0 in corner order. With a fill value, a
// point with a coordinate below the smaller or above the larger end node of its grid vector takes
// the fill value instead.
#pragma once
#include <cstdint>

#include "gridlin/reference.h"
#include "gridlinr/reference.h"

namespace gridpts_reference {

// The value of V at the point x[0 .. D-1]: each coordinate located by its
// rule, then gridlin's corner sum (gridlin/reference.h).
inline double point_value(bool searched, int D, const int32_t* n, const double* const* g,
                          const double* x, const double* V) {
    return searched ? gridlinr_reference::multilinear_point(D, n, g, x, V)
                    : gridlin_reference::multilinear_point(D, n, g, x, V);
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
inline void points(bool searched, int D, int K, const int32_t* n, const double* const* g, int32_t N,
                   const double* const* x, const double* const* V, double* const* R, bool fill,
                   double fill_value) {
    for (int32_t p = 0; p < N; ++p) {
        double point[5];
        for (int d = 0; d < D; ++d) point[d] = x[d][p];
        for (int k = 0; k < K; ++k)
            R[k][p] = fill && outside(D, n, g, point) ? fill_value
                                                      : point_value(searched, D, n, g, point, V[k]);
    }
}

}  // namespace gridpts_reference
