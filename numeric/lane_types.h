// numeric/lane_types.h - the lane type of the path a lane body is compiled
// for (LANE_PATH: portable, sse2 or avx2, set by the files lane_sources
// generates), and LANE_BEGIN(family) / LANE_END, which open and close that
// path's namespace family::<path> with its code generation. How a kernel uses
// them: numeric/lane_paths.h.
//
// In namespace numeric::<path> (and so in every LANE_BEGIN region):
//   width   doubles per vector: 2 (portable, sse2) or 4 (avx2);
//   Vec     `width` doubles; + - * / lane by lane, a scalar operand repeated
//           into every lane; Vec{} is +0.0 in every lane;
//   Mask    what comparing two Vecs gives: every bit set in a lane where the
//           comparison holds, none where it fails (NaN compares false);
//           ~ & | lane by lane; `width` 64-bit integers in memory;
//   load(p), store(p, v)     width doubles at p, no alignment needed;
//   broadcast(x)             x in every lane;
//   load_pairs(p, at, first, second)
//           lane l of first: p[at[l]], of second: p[at[l] + 1] (two
//           neighbours in memory, fetched with one load per lane);
//   limited_cells(offset, last, cell)
//           cell[l] = offset of lane l limited below by 0 (NaN gives 0), then
//           above by last, then truncated; exact for cells in [0, 2^31).
// Every lane of every operation is its own IEEE operation, on every path, and
// the avx2 path never enables FMA; contraction is off in every build.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "numeric/lane_paths.h"

#define LANE_PATH_ID_portable 0
#define LANE_PATH_ID_sse2 1
#define LANE_PATH_ID_avx2 2
#define LANE_JOIN(a, b) a##b
#define LANE_EXPAND_JOIN(a, b) LANE_JOIN(a, b)
#define LANE_PATH_ID LANE_EXPAND_JOIN(LANE_PATH_ID_, LANE_PATH)

#if LANE_PATH_ID == 1 || LANE_PATH_ID == 2
#include <immintrin.h>
#endif

#if LANE_PATH_ID == 2
#if defined(__clang__)
#define LANE_TARGET_PUSH \
    _Pragma("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")
#define LANE_TARGET_POP _Pragma("clang attribute pop")
#else
#define LANE_TARGET_PUSH _Pragma("GCC push_options") _Pragma("GCC target(\"avx2\")")
#define LANE_TARGET_POP _Pragma("GCC pop_options")
#endif
#else
#define LANE_TARGET_PUSH
#define LANE_TARGET_POP
#endif

// (The lane names are declared in the region itself, so that none of the
// family's own names can hide them.)
#define LANE_BEGIN(family)                  \
    LANE_TARGET_PUSH                        \
    namespace family {                      \
    namespace LANE_PATH {                   \
    using ::numeric::LANE_PATH::width;      \
    using ::numeric::LANE_PATH::Vec;        \
    using ::numeric::LANE_PATH::Mask;       \
    using ::numeric::LANE_PATH::load;       \
    using ::numeric::LANE_PATH::store;      \
    using ::numeric::LANE_PATH::broadcast;  \
    using ::numeric::LANE_PATH::load_pairs; \
    using ::numeric::LANE_PATH::limited_cells;
#define LANE_END \
    }            \
    }            \
    LANE_TARGET_POP

LANE_TARGET_PUSH
#if defined(__FMA__)
#error "the avx2 path must not enable FMA: results would change"
#endif
namespace numeric {
namespace LANE_PATH {

#if LANE_PATH_ID == 0

constexpr int width = 2;

struct Vec {
    double e[width];
};

struct Mask {
    long long e[width];
};

#define LANE_PORTABLE_ARITHMETIC(op)                                                         \
    LANE_INLINE Vec operator op(Vec a, Vec b) {                                              \
        return Vec{{a.e[0] op b.e[0], a.e[1] op b.e[1]}};                                    \
    }                                                                                        \
    LANE_INLINE Vec operator op(Vec a, double b) { return Vec{{a.e[0] op b, a.e[1] op b}}; } \
    LANE_INLINE Vec operator op(double a, Vec b) { return Vec{{a op b.e[0], a op b.e[1]}}; }
LANE_PORTABLE_ARITHMETIC(+)
LANE_PORTABLE_ARITHMETIC(-)
LANE_PORTABLE_ARITHMETIC(*)
LANE_PORTABLE_ARITHMETIC(/)
#undef LANE_PORTABLE_ARITHMETIC

#define LANE_PORTABLE_COMPARISON(op)                                                 \
    LANE_INLINE Mask operator op(Vec a, Vec b) {                                     \
        return Mask{{a.e[0] op b.e[0] ? -1LL : 0LL, a.e[1] op b.e[1] ? -1LL : 0LL}}; \
    }                                                                                \
    LANE_INLINE Mask operator op(Vec a, double b) { return a op Vec{{b, b}}; }
LANE_PORTABLE_COMPARISON(==)
LANE_PORTABLE_COMPARISON(!=)
LANE_PORTABLE_COMPARISON(<)
LANE_PORTABLE_COMPARISON(<=)
LANE_PORTABLE_COMPARISON(>)
LANE_PORTABLE_COMPARISON(>=)
#undef LANE_PORTABLE_COMPARISON

LANE_INLINE Mask operator~(Mask a) { return Mask{{~a.e[0], ~a.e[1]}}; }
LANE_INLINE Mask operator&(Mask a, Mask b) { return Mask{{a.e[0] & b.e[0], a.e[1] & b.e[1]}}; }
LANE_INLINE Mask operator|(Mask a, Mask b) { return Mask{{a.e[0] | b.e[0], a.e[1] | b.e[1]}}; }

LANE_INLINE Vec broadcast(double x) { return Vec{{x, x}}; }

LANE_INLINE void load_pairs(const double* p, const size_t* at, Vec& first, Vec& second) {
    first = Vec{{p[at[0]], p[at[1]]}};
    second = Vec{{p[at[0] + 1], p[at[1] + 1]}};
}

LANE_INLINE void limited_cells(Vec offset, double last, uint32_t* cell) {
    for (int l = 0; l < width; ++l) {
        double limited = offset.e[l] >= 0.0 ? offset.e[l] : 0.0;  // NaN fails: 0
        limited = limited <= last ? limited : last;
        cell[l] = static_cast<uint32_t>(limited);
    }
}

#elif LANE_PATH_ID == 1

constexpr int width = 2;
typedef double Vec __attribute__((vector_size(16)));
typedef decltype(Vec{} != Vec{}) Mask;

LANE_INLINE Vec broadcast(double x) { return Vec{x, x}; }

// One load per lane, the pairs then regrouped by the unpacks.
LANE_INLINE void load_pairs(const double* p, const size_t* at, Vec& first, Vec& second) {
    const __m128d a = _mm_loadu_pd(p + at[0]);
    const __m128d b = _mm_loadu_pd(p + at[1]);
    first = _mm_unpacklo_pd(a, b);
    second = _mm_unpackhi_pd(a, b);
}

// maxpd returns its second operand when either is NaN: NaN -> 0. -0.0
// becomes +0.0, the same cell 0.
LANE_INLINE void limited_cells(Vec offset, double last, uint32_t* cell) {
    const __m128d low = _mm_max_pd(offset, _mm_setzero_pd());
    const __m128d limited = _mm_min_pd(low, _mm_set1_pd(last));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(cell), _mm_cvttpd_epi32(limited));
}

#elif LANE_PATH_ID == 2

constexpr int width = 4;
typedef double Vec __attribute__((vector_size(32)));
typedef decltype(Vec{} != Vec{}) Mask;

LANE_INLINE Vec broadcast(double x) { return Vec{x, x, x, x}; }

// Lanes 0 and 2 share one 256-bit register, lanes 1 and 3 the other; the
// unpacks then gather the first and the second neighbours.
LANE_INLINE void load_pairs(const double* p, const size_t* at, Vec& first, Vec& second) {
    const __m256d lanes02 = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p + at[0])),
                                                 _mm_loadu_pd(p + at[2]), 1);
    const __m256d lanes13 = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p + at[1])),
                                                 _mm_loadu_pd(p + at[3]), 1);
    first = _mm256_unpacklo_pd(lanes02, lanes13);
    second = _mm256_unpackhi_pd(lanes02, lanes13);
}

// vmaxpd returns its second operand when either is NaN: NaN -> 0.
LANE_INLINE void limited_cells(Vec offset, double last, uint32_t* cell) {
    const __m256d low = _mm256_max_pd(offset, _mm256_setzero_pd());
    const __m256d limited = _mm256_min_pd(low, _mm256_set1_pd(last));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cell), _mm256_cvttpd_epi32(limited));
}

#else
#error "LANE_PATH names no path: lane bodies are compiled through lane_sources"
#endif

// Loads and stores: the instruction set's own unaligned moves on the vector
// paths (a copy through memcpy may take an integer move and a spill).
#if LANE_PATH_ID == 0
LANE_INLINE Vec load(const double* p) {
    Vec v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
LANE_INLINE void store(double* p, const Vec& v) { std::memcpy(p, &v, sizeof v); }
#elif LANE_PATH_ID == 1
LANE_INLINE Vec load(const double* p) { return _mm_loadu_pd(p); }
LANE_INLINE void store(double* p, const Vec& v) { _mm_storeu_pd(p, v); }
#else
LANE_INLINE Vec load(const double* p) { return _mm256_loadu_pd(p); }
LANE_INLINE void store(double* p, const Vec& v) { _mm256_storeu_pd(p, v); }
#endif

static_assert(sizeof(Vec) == width * sizeof(double) && sizeof(Mask) == width * 8,
              "a vector is `width` doubles, a mask `width` 64-bit integers");

}  // namespace LANE_PATH
}  // namespace numeric
LANE_TARGET_POP
