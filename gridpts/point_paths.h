// gridpts/point_paths.h - the scattered-point kernel on each lane path
// (numeric/lane_paths.h): gridpts/points_lanes.cpp compiled once per path and
// per D, all giving the bits of gridpts/points.h. points_on<D> runs the
// path the call takes (numeric::lane_path()); tests force each in turn.
#pragma once
#include "gridpts/points.h"
#include "numeric/lane_paths.h"

namespace gridpts {

#define GRIDPTS_POINTS(path)                            \
    namespace path {                                    \
    template <int D>                                    \
    void points(bool searched, const PointsCall& call); \
    }
LANE_ALL_PATHS(GRIDPTS_POINTS)
#undef GRIDPTS_POINTS

// D dimensions (1..5) on the path of this call.
template <int D>
void points_on(bool searched, const PointsCall& call) {
    LANE_DISPATCH(numeric::lane_path(), points<D>(searched, call));
}

}  // namespace gridpts
