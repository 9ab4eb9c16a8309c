// gridlin/batch_paths.h - the instruction-set paths of multilinear_batch.
//
// Every path computes the same bits: each point is located and summed in the
// order stated in gridlin/multilinear.cpp, and vector lanes only run separate
// points side by side (no horizontal operation, no fused multiply-add). The
// paths differ in how many points one instruction serves:
//   portable  plain C++, four points as independent chains (any processor);
//   sse2      two points per instruction (every x86 build: SSE2 is the
//             baseline of x86-64, and the 32-bit builds use -msse2);
//   avx2      four points per instruction, compiled for AVX2 (never FMA) and
//             taken only when the processor and the system support it.
// multilinear_batch takes the widest available path, checked once per call.
// Tests and benchmarks call each path by name, so that all of them are
// compared with the reference on one machine.
#pragma once
#include <cstdint>

#include "gridlin/locate_cell.h"

#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define GRIDLIN_SSE2_PATH 1
#else
#define GRIDLIN_SSE2_PATH 0
#endif

#if GRIDLIN_SSE2_PATH && (defined(__x86_64__) || defined(__i386__))
#define GRIDLIN_AVX2_PATH 1
#else
#define GRIDLIN_AVX2_PATH 0
#endif

namespace gridlin {

enum class BatchPath { portable, sse2, avx2 };

// Compiled into this build and supported by this processor.
bool batch_path_available(BatchPath path);

// The path multilinear_batch takes on this processor.
BatchPath widest_batch_path();

// multilinear_batch on the given path, which must be available.
void multilinear_batch_on(BatchPath path, int dims, int queries, int arrays, const int32_t* n,
                          const double* const* g, const double* s, const int32_t* m,
                          const double* const* q, const double* const* V, double* const* R);

// The cells and weights of x[0 .. count-1] on the grid (n, g), located by the
// path's vector code as the batch kernels do, lanes and remainder alike; the
// same as locate_cell. For tests: cells are not visible in the results when
// the weights are NaN, but a wrong cell reads outside the grid.
void locate_cells_on(BatchPath path, int32_t n, const double* g, int32_t count,
                     const double* x, CellWeights* out);

// The paths themselves (same arguments as multilinear_batch).
void multilinear_batch_portable(int dims, int queries, int arrays, const int32_t* n,
                                const double* const* g, const double* s, const int32_t* m,
                                const double* const* q, const double* const* V,
                                double* const* R);
#if GRIDLIN_SSE2_PATH
void multilinear_batch_sse2(int dims, int queries, int arrays, const int32_t* n,
                            const double* const* g, const double* s, const int32_t* m,
                            const double* const* q, const double* const* V, double* const* R);
void locate_cells_sse2(int32_t n, const double* g, int32_t count, const double* x,
                       CellWeights* out);
#endif
#if GRIDLIN_AVX2_PATH
void multilinear_batch_avx2(int dims, int queries, int arrays, const int32_t* n,
                            const double* const* g, const double* s, const int32_t* m,
                            const double* const* q, const double* const* V, double* const* R);
void locate_cells_avx2(int32_t n, const double* g, int32_t count, const double* x,
                       CellWeights* out);
#endif

}  // namespace gridlin
