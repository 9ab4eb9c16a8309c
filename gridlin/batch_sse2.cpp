// gridlin/batch_sse2.cpp - the SSE2 path of multilinear_batch: two query points
// per instruction (gridlin/batch_lanes.h with gridlin/lanes_sse2.h). SSE2 is
// the baseline of every x86 build, so this file needs no special flags.
#include "gridlin/batch_paths.h"

#if GRIDLIN_SSE2_PATH
#include "gridlin/batch_lanes.h"
#include "gridlin/lanes_sse2.h"

namespace gridlin {

template <int D, int K, int M>
void multilinear_batch_sse2(const BatchCall& call) {
    LaneKernels<Sse2Lanes>::batch<D, K, M>(call);
}
#define GRIDLIN_INSTANTIATE(D, K, M) \
    template void multilinear_batch_sse2<D, K, M>(const BatchCall&);
GRIDLIN_EACH_CONFIGURATION(GRIDLIN_INSTANTIATE)
#undef GRIDLIN_INSTANTIATE

void locate_cells_sse2(int32_t n, const double* g, int32_t count, const double* x,
                       CellWeights* out) {
    LaneKernels<Sse2Lanes>::locate_all(n, g, count, x, out);
}

}  // namespace gridlin
#endif
