// orthocoef/projection_paths.h - the lane paths of the projection's tensor
// sums (numeric/lane_paths.h): S_k of a block of weights, each lane its own
// weight in node storage order (numeric/tensor_lane_sums.h).
#pragma once
#include <cstdint>

#include "numeric/lane_paths.h"

namespace orthocoef {

#define ORTHOCOEF_TENSOR_SUMS(path)                                                      \
    namespace path {                                                                     \
    template <int D>                                                                     \
    void tensor_sums(const int32_t* m, const double* F, const double* const* lane_table, \
                     double* out);                                                       \
    }
LANE_ALL_PATHS(ORTHOCOEF_TENSOR_SUMS)
#undef ORTHOCOEF_TENSOR_SUMS

}  // namespace orthocoef
