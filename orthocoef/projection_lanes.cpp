// orthocoef/projection_lanes.cpp - the projection's tensor sums on one lane
// path (numeric/tensor_lane_sums.h in the path's vectors), for ORTHOCOEF_D
// dimensions; compiled once per path and D (orthocoef/CMakeLists.txt).
#include <cstdint>

#include "numeric/tensor_lane_sums.h"
#include "orthocoef/projection_paths.h"

LANE_BEGIN(orthocoef)

template <int D>
void tensor_sums(const int32_t* m, const double* F, const double* const* lane_table, double* out) {
    numeric::in_lanes::LANE_PATH::tensor_sums<D>(m, F, lane_table, out);
}

template void tensor_sums<ORTHOCOEF_D>(const int32_t*, const double*, const double* const*,
                                       double*);

LANE_END
