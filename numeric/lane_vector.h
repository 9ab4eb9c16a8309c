// numeric/lane_vector.h - fixed-width vectors of doubles for loops that run
// independent lanes (points, weights) side by side.
//
// Every element is its own IEEE operation (no horizontal operation, no FMA:
// contraction is off in every build), so the vector width never changes a
// value; it only decides how many lanes one instruction serves.
//
// Pair (2 doubles) is the SSE2 baseline. Quad (4 doubles) is used only inside
// functions marked LANE_WIDE_TARGET (AVX2, no FMA), which the callers choose
// at run time with lane_wide_available(). Defining LANE_BASELINE_ONLY leaves
// the wide path out, so that tests can check the baseline on any processor.
// `V acc[k] = {}` sets every lane to +0.0. The helpers are always inlined, so
// no vector crosses a call (GCC's -Wpsabi note on 32-byte vectors is moot).
#pragma once
#include <cstring>

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__)) && \
    !defined(LANE_BASELINE_ONLY)
#define LANE_WIDE 1
#define LANE_WIDE_TARGET __attribute__((target("avx2")))
#else
#define LANE_WIDE 0
#endif

#if defined(__GNUC__) || defined(__clang__)
#define LANE_INLINE inline __attribute__((always_inline))
#else
#define LANE_INLINE inline
#endif

namespace lane_vector {

#if defined(__GNUC__) || defined(__clang__)
// Compiler vectors: `scalar * vector` broadcasts the scalar (no arithmetic).
typedef double Pair __attribute__((vector_size(16)));
typedef double Quad __attribute__((vector_size(32)));
#else
// Portable stand-in with the same element-wise meaning.
struct Pair {
  double e[2];
};
LANE_INLINE Pair operator+(Pair a, Pair b) { return {{a.e[0] + b.e[0], a.e[1] + b.e[1]}}; }
LANE_INLINE Pair operator*(Pair a, Pair b) { return {{a.e[0] * b.e[0], a.e[1] * b.e[1]}}; }
LANE_INLINE Pair operator*(double s, Pair b) { return {{s * b.e[0], s * b.e[1]}}; }
#endif

template <typename V>
LANE_INLINE V load(const double* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <typename V>
LANE_INLINE void store(double* p, const V& v) {
  std::memcpy(p, &v, sizeof v);
}

template <typename V>
constexpr int width() {
  return static_cast<int>(sizeof(V) / sizeof(double));
}

#if LANE_WIDE
inline bool lane_wide_available() { return __builtin_cpu_supports("avx2"); }
#else
inline bool lane_wide_available() { return false; }
#endif

}  // namespace lane_vector
