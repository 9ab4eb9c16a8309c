// gridlin/locate_cell.cpp - the cell of one coordinate and its two weights.
//
// Order of operations and special cases: see gridlin/grid_axis.h, which holds
// the arithmetic so that the batch kernels can inline it; this is the same
// computation for a single coordinate.
#include "gridlin/locate_cell.h"

#include "gridlin/grid_axis.h"

namespace gridlin {

CellWeights locate_cell(int32_t n, const double* g, double x) {
    return locate_on_axis(make_grid_axis(n, g), x);
}

}  // namespace gridlin
