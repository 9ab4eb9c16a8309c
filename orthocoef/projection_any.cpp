// orthocoef/projection_any.cpp - the projection with the dimensions chosen at
// run time (tests and tools), in an object of its own so that no module links
// every D.
#include "orthocoef/projection.h"
#include "orthocoef/projection_paths.h"

namespace orthocoef {

void project_weights(int dims, int arrays, double* const* W, const int32_t* n, const int32_t* m,
                     int32_t T, const double* const* F, const double* C, const double* E,
                     const double* X, double* scratch) {
    const numeric::LanePath path = numeric::any_lane_path();
    switch (dims) {
        case 2: return project_weights_on<2>(path, arrays, W, n, m, T, F, C, E, X, scratch);
        case 3: return project_weights_on<3>(path, arrays, W, n, m, T, F, C, E, X, scratch);
        case 4: return project_weights_on<4>(path, arrays, W, n, m, T, F, C, E, X, scratch);
        case 5: return project_weights_on<5>(path, arrays, W, n, m, T, F, C, E, X, scratch);
        default: return;
    }
}

}  // namespace orthocoef
