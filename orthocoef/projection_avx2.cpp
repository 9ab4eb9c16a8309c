// orthocoef/projection_avx2.cpp - the AVX2 path of the projection's tensor
// sums (numeric/tensor_lane_sums.h with four doubles per instruction),
// compiled for AVX2 (never FMA) between LANE_AVX2_BEGIN and LANE_AVX2_END;
// projection.cpp takes it only when the processor and the system support
// AVX2. Every header with functions of external linkage comes first, as
// numeric/lane_paths.h requires.
#include "numeric/lane_paths.h"

#if LANE_AVX2_PATH
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "numeric/lane_vector.h"

LANE_AVX2_BEGIN
#if defined(__FMA__)
#error "the AVX2 path must not enable FMA: results would change"
#endif
#define LANE_AVX2_REGION 1  // the shared headers refuse to be included from here on

#include "numeric/tensor_lane_sums.h"

namespace orthocoef {

tensor_lane_sums::TensorSums tensor_sums_avx2(int dims) {
  return tensor_lane_sums::pick_tensor_sums<lane_vector::Quad>(dims);
}

}  // namespace orthocoef

LANE_AVX2_END
#endif
