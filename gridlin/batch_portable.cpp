// gridlin/batch_portable.cpp - the portable path of multilinear_batch: the
// lane kernels (gridlin/batch_lanes.h) on plain doubles
// (gridlin/lanes_portable.h), for any processor and compiler.
#include "gridlin/batch_lanes.h"
#include "gridlin/batch_paths.h"
#include "gridlin/lanes_portable.h"

namespace gridlin {

template <int D, int K, int M>
void multilinear_batch_portable(const BatchCall& call) {
    LaneKernels<PortableLanes>::batch<D, K, M>(call);
}
#define GRIDLIN_INSTANTIATE(D, K, M) \
    template void multilinear_batch_portable<D, K, M>(const BatchCall&);
GRIDLIN_EACH_CONFIGURATION(GRIDLIN_INSTANTIATE)
#undef GRIDLIN_INSTANTIATE

void locate_cells_portable(int32_t n, const double* g, int32_t count, const double* x,
                           CellWeights* out) {
    LaneKernels<PortableLanes>::locate_all(n, g, count, x, out);
}

}  // namespace gridlin
