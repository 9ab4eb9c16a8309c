// gridlin/lanes_sse2.h - two query points per instruction (SSE2).
//
// The operations the lane kernels (gridlin/batch_lanes.h) need beyond + - * /
// on the vector type, which GCC and Clang apply lane by lane, each lane its
// own IEEE operation (a scalar operand is repeated into every lane).
#pragma once
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "gridlin/lane_inline.h"

namespace gridlin {

struct Sse2Lanes {
    static constexpr int width = 2;
    typedef __m128d Vec;

    GRIDLIN_LANE_INLINE static Vec broadcast(double x) { return _mm_set1_pd(x); }
    GRIDLIN_LANE_INLINE static Vec load(const double* p) { return _mm_loadu_pd(p); }
    GRIDLIN_LANE_INLINE static void store(double* p, Vec v) { _mm_storeu_pd(p, v); }

    // Lane l of first and second: p[at[l]] and p[at[l] + 1], two neighbours in
    // memory (the nodes of a cell, or two corners apart in dimension 1),
    // fetched with one load per lane.
    GRIDLIN_LANE_INLINE static void load_neighbours(const double* p, const size_t* at,
                                                    Vec& first, Vec& second) {
        const __m128d a = _mm_loadu_pd(p + at[0]);
        const __m128d b = _mm_loadu_pd(p + at[1]);
        first = _mm_unpacklo_pd(a, b);
        second = _mm_unpackhi_pd(a, b);
    }

    // The cell of each lane from its offset, as gridlin/grid_axis.h finds it:
    // limited below by 0, NaN included (maxpd returns its second operand when
    // either is NaN), then above by last_cell, then truncated, which is exact
    // in [0, n - 2]. -0.0 becomes +0.0 here, the same cell 0.
    GRIDLIN_LANE_INLINE static void cells(Vec offset, double last_cell, uint32_t* cell) {
        const __m128d low = _mm_max_pd(offset, _mm_setzero_pd());
        const __m128d limited = _mm_min_pd(low, _mm_set1_pd(last_cell));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(cell), _mm_cvttpd_epi32(limited));
    }
};

}  // namespace gridlin
