// gridlin/batch_sse2.cpp - the SSE2 path of multilinear_batch: two query points
// per instruction (gridlin/batch_lanes.h with gridlin/lanes_sse2.h). SSE2 is
// the baseline of every x86 build, so this file needs no special flags.
#include "gridlin/batch_paths.h"

#if GRIDLIN_SSE2_PATH
#include "gridlin/batch_lanes.h"
#include "gridlin/lanes_sse2.h"

namespace gridlin {

void multilinear_batch_sse2(int dims, int queries, int arrays, const int32_t* n,
                            const double* const* g, const double* s, const int32_t* m,
                            const double* const* q, const double* const* V, double* const* R) {
    LaneKernels<Sse2Lanes>::batch(dims, queries, arrays, n, g, s, m, q, V, R);
}

void locate_cells_sse2(int32_t n, const double* g, int32_t count, const double* x,
                       CellWeights* out) {
    LaneKernels<Sse2Lanes>::locate_all(n, g, count, x, out);
}

}  // namespace gridlin
#endif
