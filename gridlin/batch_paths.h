// gridlin/batch_paths.h - the instruction-set paths of multilinear_batch.
//
// The paths of numeric/lane_paths.h. Every path computes the same bits: each
// point is located and summed in the order stated in gridlin/multilinear.cpp,
// and vector lanes only run separate points side by side (no horizontal
// operation, no fused multiply-add). All three are the one kernel body of
// gridlin/batch_lanes.h over a lane type; they differ in how many points one
// instruction serves:
//   portable  plain C++, two points per lane vector (any processor);
//   sse2      two points per instruction (every x86 build: SSE2 is the
//             baseline of x86-64, and the 32-bit builds use -msse2);
//   avx2      four points per instruction, compiled for AVX2 (never FMA) and
//             taken only when the processor and the system support it.
// multilinear_batch takes the widest available path, checked once per call.
// Tests and benchmarks call each path by name, so that all of them are
// compared with the reference on one machine.
//
// Each path is a template over the module's configuration (D dimensions, up
// to K node arrays, M query vectors), instantiated for every configuration
// (D = 2..5, K = 1..4, M = 1..2, listed in gridlin/CMakeLists.txt), each in an
// object of its own: a module links only the objects of its own configuration.
#pragma once
#include <cstdint>

#include "gridlin/locate_cell.h"

#include "numeric/lane_paths.h"

#define GRIDLIN_SSE2_PATH LANE_SSE2_PATH
#define GRIDLIN_AVX2_PATH LANE_AVX2_PATH

namespace gridlin {

using BatchPath = numeric::LanePath;

// Compiled into this build and supported by this processor.
inline bool batch_path_available(BatchPath path) { return numeric::lane_path_available(path); }

// The path multilinear_batch takes on this processor.
inline BatchPath widest_batch_path() { return numeric::widest_lane_path(); }

// The first value of each query vector a path evaluates: 0 for a whole call.
// Tests start near the end of a vector of 2^31 - 1 values, to run the loops'
// last steps without evaluating everything before them. A path starts at the
// block, chunk or tile that holds that value, as a whole call reaches it.
struct QueryStart {
    int32_t first[2] = {0, 0};
};

// One call of multilinear_batch: the first `arrays` node arrays V (1 .. K of
// the configuration) evaluated into R; the other arguments as there.
struct BatchCall {
    int arrays;
    const int32_t* n;
    const double* const* g;
    const double* s;
    const int32_t* m;
    const double* const* q;
    const double* const* V;
    double* const* R;
    QueryStart start;
};

// The paths themselves, for one configuration.
template <int D, int K, int M>
void multilinear_batch_portable(const BatchCall& call);
#if GRIDLIN_SSE2_PATH
template <int D, int K, int M>
void multilinear_batch_sse2(const BatchCall& call);
#endif
#if GRIDLIN_AVX2_PATH
template <int D, int K, int M>
void multilinear_batch_avx2(const BatchCall& call);
#endif

// The configuration's kernel on the given path, which must be available.
template <int D, int K, int M>
void multilinear_batch_on(BatchPath path, const BatchCall& call) {
    switch (path) {
#if GRIDLIN_AVX2_PATH
        case BatchPath::avx2:
            multilinear_batch_avx2<D, K, M>(call);
            return;
#endif
#if GRIDLIN_SSE2_PATH
        case BatchPath::sse2:
            multilinear_batch_sse2<D, K, M>(call);
            return;
#endif
        default:
            multilinear_batch_portable<D, K, M>(call);
            return;
    }
}

// multilinear_batch on the given path for any dims (2..5), queries (1..2)
// and number of node arrays, chosen at run time: for tests and benchmarks,
// which run many configurations from one program.
void multilinear_batch_on(BatchPath path, int dims, int queries, int arrays, const int32_t* n,
                          const double* const* g, const double* s, const int32_t* m,
                          const double* const* q, const double* const* V, double* const* R,
                          const QueryStart& start = QueryStart());

// The cells and weights of x[0 .. count-1] on the grid (n, g), located by the
// path's lane code as the batch kernels do, lanes and remainder alike; the
// same as locate_cell. For tests: cells are not visible in the results when
// the weights are NaN, but a wrong cell reads outside the grid.
void locate_cells_on(BatchPath path, int32_t n, const double* g, int32_t count,
                     const double* x, CellWeights* out);

void locate_cells_portable(int32_t n, const double* g, int32_t count, const double* x,
                           CellWeights* out);
#if GRIDLIN_SSE2_PATH
void locate_cells_sse2(int32_t n, const double* g, int32_t count, const double* x,
                       CellWeights* out);
#endif
#if GRIDLIN_AVX2_PATH
void locate_cells_avx2(int32_t n, const double* g, int32_t count, const double* x,
                       CellWeights* out);
#endif

}  // namespace gridlin
