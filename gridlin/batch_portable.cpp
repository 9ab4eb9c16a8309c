// gridlin/batch_portable.cpp - the portable path of multilinear_batch: the
// lane kernels (gridlin/batch_lanes.h) on plain doubles
// (gridlin/lanes_portable.h), for any processor and compiler.
//
// Compiled as it is, this file holds the path's cell location. Each
// configuration's kernel is an object of its own: gridlin/CMakeLists.txt
// generates one file per configuration that sets GRIDLIN_CONFIGURATION
// (D, K, M) and includes this one.
#include "gridlin/batch_lanes.h"
#include "gridlin/batch_paths.h"
#include "gridlin/lanes_portable.h"

namespace gridlin {

#if defined(GRIDLIN_CONFIGURATION)
template <int D, int K, int M>
void multilinear_batch_portable(const BatchCall& call) {
    LaneKernels<PortableLanes>::batch<D, K, M>(call);
}
template void multilinear_batch_portable<GRIDLIN_CONFIGURATION>(const BatchCall&);
#else
void locate_cells_portable(int32_t n, const double* g, int32_t count, const double* x,
                           CellWeights* out) {
    LaneKernels<PortableLanes>::locate_all(n, g, count, x, out);
}
#endif

}  // namespace gridlin
