// gridpts/points_portable.cpp - the portable path of the scattered-point
// kernel: gridpts/point_lanes.h on plain doubles (gridlin/lanes_portable.h).
// gridpts/CMakeLists.txt compiles it once per D, with GRIDPTS_DIMS set.
#include "gridlin/grid_axis.h"
#include "gridlin/lanes_portable.h"
#include "gridlin/node_layout.h"
#include "gridlinr/searched_axis.h"
#include "gridpts/point_lanes.h"
#include "gridpts/point_paths.h"

namespace gridpts {

template <int D>
void points_portable(bool searched, const PointsCall& call) {
    typedef PointLanes<gridlin::PortableLanes> Lanes;
    if (searched)
        Lanes::searched<D>(call);
    else
        Lanes::arithmetic<D>(call);
}
template void points_portable<GRIDPTS_DIMS>(bool, const PointsCall&);

}  // namespace gridpts
