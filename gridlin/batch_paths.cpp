// gridlin/batch_paths.cpp - multilinear_batch on a path chosen by name, for
// any configuration chosen at run time.
//
// AVX2 is taken only when the processor has it and the system saves its
// registers (the compiler's processor check tests both). The check reads a
// table the runtime fills once; asking it per call costs nothing measurable.
#include "gridlin/batch_paths.h"

#include "gridlin/multilinear.h"

namespace gridlin {

namespace {

// Node arrays beyond the configurations' K go max_arrays at a time.
template <int D, int M>
void batch_any_count(BatchPath path, BatchCall call) {
    const int arrays = call.arrays;
    for (int k0 = 0; k0 < arrays; k0 += max_arrays) {
        call.arrays = arrays - k0 < max_arrays ? arrays - k0 : max_arrays;
        multilinear_batch_on<D, max_arrays, M>(path, call);
        call.V += max_arrays;
        call.R += max_arrays;
    }
}

}  // namespace

void multilinear_batch_on(BatchPath path, int dims, int queries, int arrays, const int32_t* n,
                          const double* const* g, const double* s, const int32_t* m,
                          const double* const* q, const double* const* V, double* const* R,
                          const QueryStart& start) {
    const BatchCall call{arrays, n, g, s, m, q, V, R, start};
    // Configurations outside D = 2..5, M = 1..2 evaluate nothing.
    if (queries == 1) {
        switch (dims) {
            case 2: batch_any_count<2, 1>(path, call); break;
            case 3: batch_any_count<3, 1>(path, call); break;
            case 4: batch_any_count<4, 1>(path, call); break;
            case 5: batch_any_count<5, 1>(path, call); break;
            default: break;
        }
    } else if (queries == 2) {
        switch (dims) {
            case 2: batch_any_count<2, 2>(path, call); break;
            case 3: batch_any_count<3, 2>(path, call); break;
            case 4: batch_any_count<4, 2>(path, call); break;
            case 5: batch_any_count<5, 2>(path, call); break;
            default: break;
        }
    }
}

void locate_cells_on(BatchPath path, int32_t n, const double* g, int32_t count,
                     const double* x, CellWeights* out) {
    switch (path) {
#if GRIDLIN_AVX2_PATH
        case BatchPath::avx2:
            locate_cells_avx2(n, g, count, x, out);
            return;
#endif
#if GRIDLIN_SSE2_PATH
        case BatchPath::sse2:
            locate_cells_sse2(n, g, count, x, out);
            return;
#endif
        default:
            locate_cells_portable(n, g, count, x, out);
            return;
    }
}

}  // namespace gridlin
