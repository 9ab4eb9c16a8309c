// gridpts/points.cpp - the scattered-point kernel on the widest path, and on a
// path chosen by name for any D.
#include "gridpts/points.h"

#include "gridpts/point_paths.h"

namespace gridpts {

void points_on(LanePath path, bool searched, const PointsCall& call) {
    switch (call.dims) {
        case 1: return points_on<1>(path, searched, call);
        case 2: return points_on<2>(path, searched, call);
        case 3: return points_on<3>(path, searched, call);
        case 4: return points_on<4>(path, searched, call);
        case 5: return points_on<5>(path, searched, call);
        default: return;
    }
}

void scattered_arithmetic(const PointsCall& call) {
    points_on(numeric::widest_lane_path(), false, call);
}

void scattered_searched(const PointsCall& call) {
    points_on(numeric::widest_lane_path(), true, call);
}

}  // namespace gridpts
