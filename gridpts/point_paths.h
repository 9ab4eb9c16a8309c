// gridpts/point_paths.h - the instruction-set paths of the scattered-point
// kernel (numeric/lane_paths.h): portable, sse2 (two points per
// instruction) and avx2 (four, never FMA). All give the bits of
// gridpts/points.h; a call takes the widest available path, and tests call
// each by name.
//
// Each path's kernel is a template over D, instantiated for D = 1..5 in
// objects of their own (gridpts/CMakeLists.txt): a module links only its own
// dimension's.
#pragma once
#include "gridpts/points.h"
#include "numeric/lane_paths.h"

namespace gridpts {

using numeric::LanePath;

template <int D>
void points_portable(bool searched, const PointsCall& call);
#if LANE_SSE2_PATH
template <int D>
void points_sse2(bool searched, const PointsCall& call);
#endif
#if LANE_AVX2_PATH
template <int D>
void points_avx2(bool searched, const PointsCall& call);
#endif

// D dimensions on the given path, which must be available.
template <int D>
void points_on(LanePath path, bool searched, const PointsCall& call) {
    switch (path) {
#if LANE_AVX2_PATH
        case LanePath::avx2:
            points_avx2<D>(searched, call);
            return;
#endif
#if LANE_SSE2_PATH
        case LanePath::sse2:
            points_sse2<D>(searched, call);
            return;
#endif
        default:
            points_portable<D>(searched, call);
            return;
    }
}

// Any D (call.dims, 1..5; others evaluate nothing), for tests and benchmarks.
void points_on(LanePath path, bool searched, const PointsCall& call);

}  // namespace gridpts
