// gridlin/grid_axis.h - one grid vector prepared for locating many coordinates.
//
// Order of operations, per coordinate x (bit-identical to locate_cell):
//   h = g[1] - g[0]                        (once per axis)
//   q = (x - g[0]) / h                     (difference first, then quotient)
//   cell = floor(q), limited to [0, n-2]   (lower limit first; NaN -> 0)
//   t = (x - g[cell]) / (g[cell+1] - g[cell]),  w0 = 1 - t,  w1 = t
//
// The floor is never formed: the quotient itself is limited to [0, n-2] and
// then truncated. For every double q this names the same cell as limiting
// floor(q): q < 0 (floor below 0) and NaN give 0; q >= n-2 gives n-2 whether
// floor(q) is n-2 or beyond (far outside, +inf); in between truncation is the
// floor. Limiting happens on the double, so offsets beyond the 32-bit range
// never reach the integer conversion.
//
// Requires n >= 2. Reads g[0], g[1] and the two nodes of the located cell.
#pragma once
#include <cstdint>

#include "gridlin/locate_cell.h"

namespace gridlin {

struct GridAxis {
    const double* g;
    double origin;     // g[0]
    double spacing;    // g[1] - g[0]: the cell is found as if all cells were this wide
    double last_cell;  // n - 2, the highest 0-based cell, as a double
};

inline GridAxis make_grid_axis(int32_t n, const double* g) {
    return GridAxis{g, g[0], g[1] - g[0], static_cast<double>(n) - 2.0};
}

// The cell alone (0-based).
inline int32_t cell_on_axis(const GridAxis& axis, double x) {
    const double offset = (x - axis.origin) / axis.spacing;
    double limited = offset >= 0.0 ? offset : 0.0;  // NaN fails the test: cell 0
    limited = limited <= axis.last_cell ? limited : axis.last_cell;
    return static_cast<int32_t>(limited);
}

inline CellWeights locate_on_axis(const GridAxis& axis, double x) {
    const int32_t cell = cell_on_axis(axis, x);
    const double lo = axis.g[cell];
    const double t = (x - lo) / (axis.g[cell + 1] - lo);
    return CellWeights{cell, 1.0 - t, t};
}

}  // namespace gridlin
