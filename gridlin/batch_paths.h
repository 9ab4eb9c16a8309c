// gridlin/batch_paths.h - the lane paths of multilinear_batch
// (numeric/lane_paths.h).
//
// Every path computes the same bits: each point is located and summed in the
// order stated in gridlin/multilinear.cpp, and vector lanes only run separate
// points side by side. All are the one kernel body of gridlin/batch_lanes.cpp,
// compiled per path for every configuration of the modules (D dimensions, up
// to K node arrays, M query vectors: config/modules.table), each in an object
// of its own, so that a module links only its own configuration's code.
// multilinear_batch takes numeric::lane_path(), checked once per call.
#pragma once
#include <cstddef>
#include <cstdint>

#include "gridlin/locate_cell.h"
#include "numeric/lane_paths.h"

namespace gridlin {

// The first value of each query vector evaluated: 0 for a whole call. Tests
// start near the end of a vector of 2^31 - 1 values, to run the loops' last
// steps without evaluating everything before them. A path starts at the
// block, chunk or tile that holds that value, as a whole call reaches it.
struct QueryStart {
    int32_t first[2] = {0, 0};
};

// One call of multilinear_batch: the first `arrays` node arrays V (1 .. K of
// the configuration) evaluated into R; the other arguments as there.
struct BatchCall {
    int arrays;
    const int32_t* n;
    const double* const* g;
    const double* s;
    const int32_t* m;
    const double* const* q;
    const double* const* V;
    double* const* R;
    QueryStart start;
    const size_t* strides = nullptr;  // batch_strided: the node arrays' (gridlin/node_layout.h)
};

// Each path's kernel of one configuration, and its cell location of
// x[0 .. count-1] on the grid (n, g) (locate_cells, gridlin/multilinear.h).
#define GRIDLIN_BATCH_PATH(path)                                                                   \
    namespace path {                                                                               \
    template <int D, int K, int M>                                                                 \
    void batch(const BatchCall& call);                                                             \
    template <int D, int K, int M>                                                                 \
    void batch_strided(const BatchCall& call);                                                     \
    void locate_all(int32_t n, const double* g, int32_t count, const double* x, CellWeights* out); \
    }
LANE_ALL_PATHS(GRIDLIN_BATCH_PATH)
#undef GRIDLIN_BATCH_PATH

// The configuration's kernel on the given path (numeric::lane_path() for a
// module, any_lane_path() for the entry with the configuration at run time).
template <int D, int K, int M>
void batch_on_path(numeric::LanePath path, const BatchCall& call) {
    LANE_DISPATCH(path, batch<D, K, M>(call));
}

// The same for node arrays of any strides (call.strides, not nullptr).
template <int D, int K, int M>
void batch_strided_on_lane_path(const BatchCall& call) {
    LANE_DISPATCH(numeric::lane_path(), batch_strided<D, K, M>(call));
}

}  // namespace gridlin
