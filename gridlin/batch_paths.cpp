// gridlin/batch_paths.cpp - multilinear_batch for any configuration chosen at
// run time, and the lane cell location, on numeric::any_lane_path().
#include "gridlin/batch_paths.h"

#include "gridlin/multilinear.h"

namespace gridlin {

namespace {

// Node arrays go max_arrays at a time (the configurations that serve this
// entry: gridlin/CMakeLists.txt).
template <int D, int M>
void batch_any_count(BatchCall call) {
    const int arrays = call.arrays;
    for (int k0 = 0; k0 < arrays; k0 += max_arrays) {
        call.arrays = arrays - k0 < max_arrays ? arrays - k0 : max_arrays;
        batch_on_path<D, max_arrays, M>(numeric::any_lane_path(), call);
        call.V += max_arrays;
        call.R += max_arrays;
    }
}

template <int M>
void batch_any_dims(int dims, const BatchCall& call) {
    switch (dims) {
        case 2: batch_any_count<2, M>(call); break;
        case 3: batch_any_count<3, M>(call); break;
        case 4: batch_any_count<4, M>(call); break;
        case 5: batch_any_count<5, M>(call); break;
        default: break;
    }
}

}  // namespace

void multilinear_batch(int dims, int queries, int arrays, const int32_t* n, const double* const* g,
                       const double* s, const int32_t* m, const double* const* q,
                       const double* const* V, double* const* R, const QueryStart& start) {
    const BatchCall call{arrays, n, g, s, m, q, V, R, start};
    // Configurations outside D = 2..5, M = 1..2 evaluate nothing.
    if (queries == 1) batch_any_dims<1>(dims, call);
    if (queries == 2) batch_any_dims<2>(dims, call);
}

void locate_cells(int32_t n, const double* g, int32_t count, const double* x, CellWeights* out) {
    LANE_DISPATCH(numeric::any_lane_path(), locate_all(n, g, count, x, out));
}

}  // namespace gridlin
