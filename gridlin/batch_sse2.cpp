// gridlin/batch_sse2.cpp - the SSE2 path of multilinear_batch: two query points
// per instruction (gridlin/batch_lanes.h with gridlin/lanes_sse2.h). SSE2 is
// the baseline of every x86 build, so this file needs no special flags.
//
// Compiled as it is, this file holds the path's cell location. Each
// configuration's kernel is an object of its own: gridlin/CMakeLists.txt
// generates one file per configuration that sets GRIDLIN_CONFIGURATION
// (D, K, M) and includes this one.
#include "gridlin/batch_paths.h"

#if GRIDLIN_SSE2_PATH
#include "gridlin/batch_lanes.h"
#include "gridlin/lanes_sse2.h"

namespace gridlin {

#if defined(GRIDLIN_CONFIGURATION)
template <int D, int K, int M>
void multilinear_batch_sse2(const BatchCall& call) {
    LaneKernels<Sse2Lanes>::batch<D, K, M>(call);
}
template void multilinear_batch_sse2<GRIDLIN_CONFIGURATION>(const BatchCall&);
#else
void locate_cells_sse2(int32_t n, const double* g, int32_t count, const double* x,
                       CellWeights* out) {
    LaneKernels<Sse2Lanes>::locate_all(n, g, count, x, out);
}
#endif

}  // namespace gridlin
#endif
