// gridpts/points_sse2.cpp - the SSE2 path of the scattered-point kernel: two
// points per instruction (gridpts/point_lanes.h with gridlin/lanes_sse2.h).
// gridpts/CMakeLists.txt compiles it once per D, with GRIDPTS_DIMS set.
#include "gridpts/point_paths.h"

#if LANE_SSE2_PATH
#include "gridlin/grid_axis.h"
#include "gridlin/lanes_sse2.h"
#include "gridlin/node_layout.h"
#include "gridlinr/searched_axis.h"
#include "gridpts/point_lanes.h"

namespace gridpts {

template <int D>
void points_sse2(bool searched, const PointsCall& call) {
    typedef PointLanes<gridlin::Sse2Lanes> Lanes;
    if (searched)
        Lanes::searched<D>(call);
    else
        Lanes::arithmetic<D>(call);
}
template void points_sse2<GRIDPTS_DIMS>(bool, const PointsCall&);

}  // namespace gridpts
#endif
