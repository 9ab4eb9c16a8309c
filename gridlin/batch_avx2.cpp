// gridlin/batch_avx2.cpp - the AVX2 path of multilinear_batch: four query
// points per instruction (gridlin/batch_lanes.h with gridlin/lanes_avx2.h).
//
// Compiled as it is, this file holds the path's cell location. Each
// configuration's kernel is an object of its own: gridlin/CMakeLists.txt
// generates one file per configuration that sets GRIDLIN_CONFIGURATION
// (D, K, M) and includes this one.
//
// Only the code between LANE_AVX2_BEGIN and LANE_AVX2_END (numeric/
// lane_paths.h) is compiled for AVX2, so the rest of the build runs on any x86
// processor; multilinear_batch calls in here only when the processor and the
// system support AVX2. FMA is not switched on (target "avx2" does not imply
// it), and contraction is off in every build anyway. The shared headers are
// included before the switch, as numeric/lane_paths.h requires; each of them
// stops the build if it is first included after it.
#include "gridlin/batch_paths.h"

#if GRIDLIN_AVX2_PATH
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "gridlin/corner_weights.h"
#include "gridlin/grid_axis.h"
#include "gridlin/lane_inline.h"
#include "gridlin/locate_cell.h"
#include "gridlin/multilinear.h"
#include "gridlin/node_layout.h"
#include "gridlin/query_tiles.h"

LANE_AVX2_BEGIN
#if defined(__FMA__)
#error "the AVX2 path must not enable FMA: results would change"
#endif
#define LANE_AVX2_REGION 1  // the shared headers refuse to be included from here on

#include "gridlin/batch_lanes.h"
#include "gridlin/lanes_avx2.h"

namespace gridlin {

#if defined(GRIDLIN_CONFIGURATION)
template <int D, int K, int M>
void multilinear_batch_avx2(const BatchCall& call) {
    LaneKernels<Avx2Lanes>::batch<D, K, M>(call);
}
template void multilinear_batch_avx2<GRIDLIN_CONFIGURATION>(const BatchCall&);
#else
void locate_cells_avx2(int32_t n, const double* g, int32_t count, const double* x,
                       CellWeights* out) {
    LaneKernels<Avx2Lanes>::locate_all(n, g, count, x, out);
}
#endif

}  // namespace gridlin

LANE_AVX2_END
#endif
