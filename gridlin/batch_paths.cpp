// gridlin/batch_paths.cpp - which path multilinear_batch takes.
//
// AVX2 is taken only when the processor has it and the system saves its
// registers (the compiler's processor check tests both). The check reads a
// table the runtime fills once; asking it per call costs nothing measurable.
#include "gridlin/batch_paths.h"

namespace gridlin {

bool batch_path_available(BatchPath path) {
    switch (path) {
        case BatchPath::portable:
            return true;
        case BatchPath::sse2:
            return GRIDLIN_SSE2_PATH != 0;
        case BatchPath::avx2:
#if GRIDLIN_AVX2_PATH
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx2");
#else
            return false;
#endif
    }
    return false;
}

BatchPath widest_batch_path() {
    if (batch_path_available(BatchPath::avx2)) return BatchPath::avx2;
    if (batch_path_available(BatchPath::sse2)) return BatchPath::sse2;
    return BatchPath::portable;
}

void multilinear_batch_on(BatchPath path, int dims, int queries, int arrays, const int32_t* n,
                          const double* const* g, const double* s, const int32_t* m,
                          const double* const* q, const double* const* V, double* const* R) {
    switch (path) {
#if GRIDLIN_AVX2_PATH
        case BatchPath::avx2:
            multilinear_batch_avx2(dims, queries, arrays, n, g, s, m, q, V, R);
            return;
#endif
#if GRIDLIN_SSE2_PATH
        case BatchPath::sse2:
            multilinear_batch_sse2(dims, queries, arrays, n, g, s, m, q, V, R);
            return;
#endif
        default:
            multilinear_batch_portable(dims, queries, arrays, n, g, s, m, q, V, R);
            return;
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
            for (int32_t p = 0; p < count; ++p) out[p] = locate_cell(n, g, x[p]);
            return;
    }
}

}  // namespace gridlin
