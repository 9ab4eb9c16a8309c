// gridlin/locate_cell.h - the cell of one coordinate and its two linear weights.
//
// The cell is found arithmetically, as if the grid were equally spaced with the
// spacing of its first two nodes; the weights then come from the actual nodes
// of that cell. Coordinates outside the grid land in the end cells (however far
// out, infinities included) and are extrapolated linearly. NaN lands in the
// first cell with NaN weights.
//
// Requires n >= 2; reads g[0], g[1] and the two nodes of the located cell only.
#pragma once
#include <cstdint>

namespace gridlin {

struct CellWeights {
    int32_t cell;  // 0-based: the cell spans nodes cell and cell + 1
    double w0;     // weight of node cell
    double w1;     // weight of node cell + 1
};

CellWeights locate_cell(int32_t n, const double* g, double x);

}  // namespace gridlin
