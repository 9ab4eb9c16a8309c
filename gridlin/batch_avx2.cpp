// gridlin/batch_avx2.cpp - the AVX2 path of multilinear_batch: four query
// points per instruction (gridlin/batch_lanes.h with gridlin/lanes_avx2.h).
//
// Only the code between the target switches below is compiled for AVX2, so
// the rest of the build runs on any x86 processor; gridlin/batch_paths.cpp
// calls in here only when the processor and the system support AVX2. FMA is
// not switched on (target "avx2" does not imply it), and contraction is off
// in every build anyway. The shared headers are included before the switch:
// their inline functions and templates stay baseline code even where this
// file uses them, so no AVX2 copy of them can reach the other paths (the
// linker keeps one copy of each inline function for the whole program). Each
// of them stops the build if it is first included after the switch.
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

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
#if defined(__FMA__)
#error "the AVX2 path must not enable FMA: results would change"
#endif
#define GRIDLIN_AVX2_REGION 1  // the shared headers refuse to be included from here on

#include "gridlin/batch_lanes.h"
#include "gridlin/lanes_avx2.h"

namespace gridlin {

void multilinear_batch_avx2(int dims, int queries, int arrays, const int32_t* n,
                            const double* const* g, const double* s, const int32_t* m,
                            const double* const* q, const double* const* V, double* const* R) {
    LaneKernels<Avx2Lanes>::batch(dims, queries, arrays, n, g, s, m, q, V, R);
}

void locate_cells_avx2(int32_t n, const double* g, int32_t count, const double* x,
                       CellWeights* out) {
    LaneKernels<Avx2Lanes>::locate_all(n, g, count, x, out);
}

}  // namespace gridlin

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif
