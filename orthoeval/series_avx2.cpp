// orthoeval/series_avx2.cpp - the AVX2 path of the series point loops:
// orthoeval/series_lanes.h with four doubles per instruction, compiled for
// AVX2 (never FMA) between LANE_AVX2_BEGIN and LANE_AVX2_END; series.cpp
// calls in here only when the processor and the system support AVX2. Every
// header with functions of external linkage comes first, as
// numeric/lane_paths.h requires.
#include "numeric/lane_paths.h"

#if LANE_AVX2_PATH
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "numeric/distinct_powers.h"
#include "numeric/lane_vector.h"
#include "numeric/pow.h"
#include "orthoeval/series.h"
#include "orthoeval/series_points.h"

LANE_AVX2_BEGIN
#if defined(__FMA__)
#error "the AVX2 path must not enable FMA: results would change"
#endif
#define LANE_AVX2_REGION 1  // the shared headers refuse to be included from here on

#include "orthoeval/series_lanes.h"

namespace orthoeval {

void grid_points_avx2(const Prepared& p, const GridPoints& call) {
  grid_points<lane_vector::Quad>(p, call);
}

void array_points_avx2(const Prepared& p, const ArrayPoints& call) {
  array_points<lane_vector::Quad>(p, call);
}

}  // namespace orthoeval

LANE_AVX2_END
#endif
