// orthocoef/projection_paths.h - the lane paths of the projection's tensor
// sums (numeric/lane_paths.h): S_k of a block of weights, each lane its own
// weight in node storage order (numeric/tensor_lane_sums.h); one object per
// path and D (orthocoef/CMakeLists.txt).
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

using TensorSums = void (*)(const int32_t*, const double*, const double* const*, double*);

// project_weights for `dims` dimensions with the tensor sums of one path
// (orthocoef/projection.cpp).
void project_blocks(int dims, int arrays, double* const* W, const int32_t* n, const int32_t* m,
                    int32_t T, const double* const* F, const double* C, const double* E,
                    const double* X, double* scratch, TensorSums sums);

// The kernel for D dimensions, fixed when the module is compiled, on the
// given path (numeric::lane_path() for a module, any_lane_path() for the
// entry with D at run time): only D's tensor sums reach the module.
template <int D>
void project_weights_on(numeric::LanePath path, int arrays, double* const* W, const int32_t* n,
                        const int32_t* m, int32_t T, const double* const* F, const double* C,
                        const double* E, const double* X, double* scratch) {
    project_blocks(D, arrays, W, n, m, T, F, C, E, X, scratch, LANE_FUNCTION(path, tensor_sums<D>));
}

template <int D>
void project_weights(int arrays, double* const* W, const int32_t* n, const int32_t* m, int32_t T,
                     const double* const* F, const double* C, const double* E, const double* X,
                     double* scratch) {
    project_weights_on<D>(numeric::lane_path(), arrays, W, n, m, T, F, C, E, X, scratch);
}

}  // namespace orthocoef
