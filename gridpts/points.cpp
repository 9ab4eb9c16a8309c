// gridpts/points.cpp - the scattered-point kernel for any D, on the path of
// the call (numeric/lane_paths.h).
#include "gridpts/points.h"

#include "gridpts/point_paths.h"

namespace gridpts {

namespace {

template <bool Searched>
void scattered(const PointsCall& call) {
    switch (call.dims) {
        case 1: return points_on<1>(Searched, call);
        case 2: return points_on<2>(Searched, call);
        case 3: return points_on<3>(Searched, call);
        case 4: return points_on<4>(Searched, call);
        case 5: return points_on<5>(Searched, call);
        default: return;  // no configuration: nothing is evaluated
    }
}

}  // namespace

void scattered_arithmetic(const PointsCall& call) { scattered<false>(call); }
void scattered_searched(const PointsCall& call) { scattered<true>(call); }

}  // namespace gridpts
