// numeric/lane_paths.h - the instruction-set paths of the lane kernels, one
// chosen per call.
//
// Every kernel that runs independent points or weights side by side has its
// body written once, as a template over its lane type, and one instantiation
// per path:
//   portable  plain C++ (any processor and compiler);
//   sse2      two doubles per instruction (the baseline of every x86 build,
//             the 32-bit ones with -msse2);
//   avx2      four doubles per instruction, compiled in a file of its own
//             whose code generation is AVX2 (never FMA) between
//             LANE_AVX2_BEGIN and LANE_AVX2_END, and taken only when the
//             processor and the system support it.
// A call asks once for the widest available path and runs that instantiation
// to its end. The lanes never change a value: each lane is its own IEEE
// operation (no horizontal operation, contraction off), so every path gives
// the same bits, and tests run each of them by name on one machine.
//
// An AVX2 file includes every header with functions of external linkage
// before LANE_AVX2_BEGIN: inline functions and templates defined before it
// stay baseline code, so no AVX2 copy of them can reach the other paths (the
// linker keeps one copy of each inline function for the whole program). After
// it come only headers whose functions have internal linkage (each file then
// has its own copy), and no std:: templates, for the same reason. The file
// defines LANE_AVX2_REGION after LANE_AVX2_BEGIN; each shared header stops
// the build if it is first included after that.
//
// LANE_BASELINE_ONLY leaves the AVX2 path out of a build (the tests' twin
// kernel libraries, which check the narrower path on any processor).
#pragma once

#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define LANE_SSE2_PATH 1
#else
#define LANE_SSE2_PATH 0
#endif

#if LANE_SSE2_PATH && (defined(__x86_64__) || defined(__i386__)) && !defined(LANE_BASELINE_ONLY)
#define LANE_AVX2_PATH 1
#else
#define LANE_AVX2_PATH 0
#endif

#if defined(__clang__)
#define LANE_AVX2_BEGIN \
    _Pragma("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")
#define LANE_AVX2_END _Pragma("clang attribute pop")
#else
#define LANE_AVX2_BEGIN _Pragma("GCC push_options") _Pragma("GCC target(\"avx2\")")
#define LANE_AVX2_END _Pragma("GCC pop_options")
#endif

namespace numeric {

enum class LanePath { portable, sse2, avx2 };

// Compiled into this build and supported by this processor.
inline bool lane_path_available(LanePath path) {
    switch (path) {
        case LanePath::portable:
            return true;
        case LanePath::sse2:
            return LANE_SSE2_PATH != 0;
        case LanePath::avx2:
#if LANE_AVX2_PATH
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx2");
#else
            return false;
#endif
    }
    return false;
}

// The path a call takes on this processor.
inline LanePath widest_lane_path() {
    if (lane_path_available(LanePath::avx2)) return LanePath::avx2;
    if (lane_path_available(LanePath::sse2)) return LanePath::sse2;
    return LanePath::portable;
}

}  // namespace numeric
