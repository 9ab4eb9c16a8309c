// numeric/lane_vector.h - fixed-width vectors of doubles for loops that run
// independent lanes (points, weights) side by side.
//
// Every element is its own IEEE operation (no horizontal operation, no FMA:
// contraction is off in every build), so the vector width never changes a
// value; it only decides how many lanes one instruction serves.
//
// Pair (2 doubles) is the SSE2 baseline. Quad (4 doubles) is used only in the
// AVX2 path's files (numeric/lane_paths.h), compiled for AVX2 without FMA.
// `V acc[k] = {}` sets every lane to +0.0. The helpers are always inlined, so
// no vector crosses a call (GCC's -Wpsabi note on 32-byte vectors is moot).
#pragma once
#ifdef LANE_AVX2_REGION
#error "include the shared headers before LANE_AVX2_BEGIN (numeric/lane_paths.h)"
#endif
#include <cstring>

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

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
// Quad's loads and stores carry the AVX2 path's target, so that no 32-byte
// vector passes between code compiled with and without AVX (clang refuses
// such a call even when it is inlined).
template <>
LANE_INLINE __attribute__((target("avx2"))) Quad load<Quad>(const double* p) {
  Quad v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <>
LANE_INLINE __attribute__((target("avx2"))) void store<Quad>(double* p, const Quad& v) {
  std::memcpy(p, &v, sizeof v);
}
#endif

template <typename V>
constexpr int width() {
  return static_cast<int>(sizeof(V) / sizeof(double));
}

}  // namespace lane_vector
