// gridlin/lanes_avx2.h - four query points per instruction (AVX2, no FMA).
//
// Include only where AVX2 code generation is switched on (gridlin/batch_avx2.cpp).
// Same operations and the same meaning as gridlin/lanes_sse2.h.
#pragma once
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "gridlin/lane_inline.h"

namespace gridlin {

struct Avx2Lanes {
    static constexpr int width = 4;
    typedef __m256d Vec;

    GRIDLIN_LANE_INLINE static Vec broadcast(double x) { return _mm256_set1_pd(x); }
    GRIDLIN_LANE_INLINE static Vec load(const double* p) { return _mm256_loadu_pd(p); }
    GRIDLIN_LANE_INLINE static void store(double* p, Vec v) { _mm256_storeu_pd(p, v); }

    // Lane l of first and second: p[at[l]] and p[at[l] + 1]. Lanes 0 and 2
    // share one 256-bit register, lanes 1 and 3 the other; the unpacks then
    // gather the first and the second neighbours.
    GRIDLIN_LANE_INLINE static void load_neighbours(const double* p, const size_t* at,
                                                    Vec& first, Vec& second) {
        const __m256d lanes02 = _mm256_insertf128_pd(
            _mm256_castpd128_pd256(_mm_loadu_pd(p + at[0])), _mm_loadu_pd(p + at[2]), 1);
        const __m256d lanes13 = _mm256_insertf128_pd(
            _mm256_castpd128_pd256(_mm_loadu_pd(p + at[1])), _mm_loadu_pd(p + at[3]), 1);
        first = _mm256_unpacklo_pd(lanes02, lanes13);
        second = _mm256_unpackhi_pd(lanes02, lanes13);
    }

    // Limited below by 0 (vmaxpd returns its second operand when either is
    // NaN: NaN -> 0), above by last_cell, then truncated (exact in [0, n - 2]).
    GRIDLIN_LANE_INLINE static void cells(Vec offset, double last_cell, uint32_t* cell) {
        const __m256d low = _mm256_max_pd(offset, _mm256_setzero_pd());
        const __m256d limited = _mm256_min_pd(low, _mm256_set1_pd(last_cell));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cell), _mm256_cvttpd_epi32(limited));
    }
};

}  // namespace gridlin
