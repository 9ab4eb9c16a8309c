// gridpts/points_avx2.cpp - the AVX2 path of the scattered-point kernel: four
// points per instruction (gridpts/point_lanes.h with gridlin/lanes_avx2.h),
// taken only where the processor and the system support AVX2. FMA is never
// switched on. The shared headers come before the switch
// (numeric/lane_paths.h). gridpts/CMakeLists.txt compiles it once per D,
// with GRIDPTS_DIMS set.
#include "gridpts/point_paths.h"

#if LANE_AVX2_PATH
#include <immintrin.h>

#include "gridlin/grid_axis.h"
#include "gridlin/lane_inline.h"
#include "gridlin/node_layout.h"
#include "gridlinr/searched_axis.h"

LANE_AVX2_BEGIN
#if defined(__FMA__)
#error "the AVX2 path must not enable FMA: results would change"
#endif
#define LANE_AVX2_REGION 1

#include "gridlin/lanes_avx2.h"
#include "gridpts/point_lanes.h"

namespace gridpts {

template <int D>
void points_avx2(bool searched, const PointsCall& call) {
    typedef PointLanes<gridlin::Avx2Lanes> Lanes;
    if (searched)
        Lanes::searched<D>(call);
    else
        Lanes::arithmetic<D>(call);
}
template void points_avx2<GRIDPTS_DIMS>(bool, const PointsCall&);

}  // namespace gridpts

LANE_AVX2_END
#endif
