// gridlinr/block_sums_avx2.cpp - the corner sums of gridlinr/block_sums.h
// four points per instruction (the order stated there, lane by lane).
//
// Only the code between the target switches is compiled for AVX2 (never FMA,
// and contraction is off in every build); the shared headers come before the
// switch so that their inline functions stay baseline code.
#include "gridlinr/block_sums.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define GRIDLINR_AVX2 1
#include <immintrin.h>
#else
#define GRIDLINR_AVX2 0
#endif

namespace gridlinr {

bool avx2_available() {
#if GRIDLINR_AVX2
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

}  // namespace gridlinr

#if GRIDLINR_AVX2
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
#if defined(__FMA__)
#error "the AVX2 sums must not enable FMA: results would change"
#endif

namespace gridlinr {
namespace {

// Lane l of first and second: p[at[l]] and p[at[l] + 1], two neighbours in
// memory (the nodes of a cell along dimension 1, or of a grid vector's cell),
// loaded a pair at a time rather than gathered one by one.
inline void neighbours(const double* p, const size_t* at, __m256d& first, __m256d& second) {
    const __m256d lanes02 =
        _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p + at[0])), _mm_loadu_pd(p + at[2]), 1);
    const __m256d lanes13 =
        _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p + at[1])), _mm_loadu_pd(p + at[3]), 1);
    first = _mm256_unpacklo_pd(lanes02, lanes13);
    second = _mm256_unpackhi_pd(lanes02, lanes13);
}

template <int Lead, bool Fixed>
int32_t sums(const BlockSums& b, int32_t count, const double* x, const int32_t* cell) {
    constexpr int corners = Fixed ? 4 * Lead : 2 * Lead;
    const __m256d one = _mm256_set1_pd(1.0);
    const int32_t done = count & ~3;
    for (int32_t j = 0; j < done; j += 4) {
        size_t node[4], at[4];
        for (int l = 0; l < 4; ++l) {
            node[l] = static_cast<size_t>(cell[j + l]);
            at[l] = b.base + node[l] * b.stride;
        }
        __m256d lo, hi;
        neighbours(b.g, node, lo, hi);
        const __m256d t = _mm256_div_pd(_mm256_sub_pd(_mm256_loadu_pd(x + j), lo), _mm256_sub_pd(hi, lo));
        const __m256d w[2] = {_mm256_sub_pd(one, t), t};
        __m256d weight[corners];
        for (int c = 0; c < corners; ++c) {
            weight[c] = _mm256_mul_pd(_mm256_set1_pd(b.lead[c % Lead]), w[(c / Lead) & 1]);
            if constexpr (Fixed)
                weight[c] = _mm256_mul_pd(weight[c], _mm256_set1_pd(c < 2 * Lead ? b.last.w0 : b.last.w1));
        }
        for (int k = 0; k < b.arrays; ++k) {
            __m256d acc = _mm256_setzero_pd();
            for (int c = 0; c < corners; c += 2) {  // corners c and c + 1 are neighbours
                __m256d even, odd;
                neighbours(b.V[k] + b.corner[c], at, even, odd);
                acc = _mm256_add_pd(acc, _mm256_mul_pd(weight[c], even));
                acc = _mm256_add_pd(acc, _mm256_mul_pd(weight[c + 1], odd));
            }
            _mm256_storeu_pd(b.R[k] + b.out + static_cast<size_t>(j), acc);
        }
    }
    return done;
}

}  // namespace

int32_t sum_points_avx2(int lead, bool fixed, const BlockSums& b, int32_t count, const double* x,
                        const int32_t* cell) {
    switch (lead * 2 + (fixed ? 1 : 0)) {
        case 4: return sums<2, false>(b, count, x, cell);
        case 8: return sums<4, false>(b, count, x, cell);
        case 16: return sums<8, false>(b, count, x, cell);
        case 32: return sums<16, false>(b, count, x, cell);
        case 5: return sums<2, true>(b, count, x, cell);
        case 9: return sums<4, true>(b, count, x, cell);
        case 17: return sums<8, true>(b, count, x, cell);
        default: return 0;
    }
}

}  // namespace gridlinr

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif
