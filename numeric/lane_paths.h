// numeric/lane_paths.h - how kernels run independent points or weights side
// by side in vector lanes: one body, a namespace per instruction-set path,
// one path chosen per call.
//
// The paths:
//   portable  plain C++, two lanes per vector (any processor and compiler);
//   sse2      two doubles per instruction (the baseline of every x86 build,
//             the 32-bit ones with -msse2);
//   avx2      four doubles per instruction, compiled for AVX2 (never FMA) and
//             taken only when the processor and the system support it.
// The lanes never change a value: each lane is its own IEEE operation (no
// horizontal operation, contraction off), so every path gives the same bits;
// the path only decides how many lanes one instruction serves.
//
// Writing a kernel with lanes:
//  1. The body goes in a source file of its own (say fam/sums_lanes.cpp). It
//     includes what it needs at its top, as any file does, numeric/
//     lane_types.h among them, and puts its lane code between
//         LANE_BEGIN(fam)   // namespace fam::<path>, compiled for the path
//         template <int D>
//         void sums(const SumsCall& call) { ... Vec, load, store ... }
//         template void sums<2>(const SumsCall&);   // the configurations
//         LANE_END
//     Inside, the path's lane type is in scope (numeric/lane_types.h: Vec,
//     Mask, width, load, store, broadcast, load_pairs, limited_cells). The
//     body may call any ordinary inline function or template of the tree:
//     those are compiled for the baseline outside the region and inlined
//     into it. Lane helpers shared between kernels are headers of the same
//     form, their functions in an anonymous namespace within the region
//     (each body its own copy, inlined as in one file): numeric/
//     tensor_lane_sums.h and numeric/lane_integer_powers.h, in
//     numeric::in_lanes::<path>, called as numeric::in_lanes::LANE_PATH::f
//     (numeric/lane_block.h gives their block of 16 lanes). Headers are never
//     included inside a region (it is a namespace), so no include order
//     matters.
//  2. Its CMakeLists.txt compiles the body once per path:
//         include(${PROJECT_SOURCE_DIR}/numeric/kernel_library.cmake)
//         lane_sources(sums_paths fam/sums_lanes.cpp)
//         kernel_library(fam_kernels sums.cpp ${sums_paths})
//     (each generated file sets LANE_PATH to its path and includes the body;
//     a path this build leaves out compiles to nothing). For one object per
//     configuration, table_configurations lists config/modules.table's, and
//     lane_sources(... NAME stem DEFINE "FAM_CONFIGURATION 2, 1, 1") compiles
//     the body once per path with that macro (gridlin/CMakeLists.txt).
//  3. A header declares the body's entry on every path, and the kernel's
//     ordinary entry runs the chosen one:
//         #define FAM_SUMS(p) namespace p { template <int D> void sums(const SumsCall&); }
//         LANE_ALL_PATHS(FAM_SUMS)
//         ...
//         LANE_DISPATCH(numeric::lane_path(), sums<D>(call));
//     which calls avx2::sums<D>(call), sse2::sums<D>(call) or
//     portable::sums<D>(call) of the enclosing namespace (entries return
//     nothing: results go through their arguments). The configuration (D,
//     K, M) is a template parameter from the module's entry down.
//     A module's entry takes numeric::lane_path(), an entry that takes the
//     configuration at run time (for tests and tools) any_lane_path(): the
//     portable path then stays out of the modules of builds with SSE2.
//  4. The tests run every path through the public entry: a test of a suite
//     derived from tests/lane_path_test.h's LanePathTest runs once per path
//     (LANE_PATH_TESTS(Suite)), the path forced for its duration
//     (numeric::ForcedLanePath), and compares bits with the reference.
//
// Each path's code lives in a namespace of its own (fam::portable, fam::sse2,
// fam::avx2), so the linker never takes one path's copy of a function for
// another's.
#pragma once

#include <atomic>

#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#define LANE_SSE2_PATH 1
#else
#define LANE_SSE2_PATH 0
#endif

#if LANE_SSE2_PATH && (defined(__x86_64__) || defined(__i386__))
#define LANE_AVX2_PATH 1
#else
#define LANE_AVX2_PATH 0
#endif

#if defined(__GNUC__) || defined(__clang__)
// Helpers of the lane loops that must be inlined into them: no vector crosses
// a call (GCC's -Wpsabi note on 32-byte vectors is moot), and the sums of a
// block stay in registers.
#define LANE_INLINE inline __attribute__((always_inline))
#else
#define LANE_INLINE inline
#endif

// X(portable) X(sse2) X(avx2): for declaring what every path defines.
#define LANE_ALL_PATHS(X) X(portable) X(sse2) X(avx2)

// Runs `call` (an expression naming a function of the path's namespace) on
// the given path, which must be available.
#define LANE_CASE(path, ...)        \
    case ::numeric::LanePath::path: \
        path::__VA_ARGS__;          \
        break;
#if LANE_AVX2_PATH
#define LANE_CASE_AVX2(...) LANE_CASE(avx2, __VA_ARGS__)
#else
#define LANE_CASE_AVX2(...)
#endif
#if LANE_SSE2_PATH
#define LANE_CASE_SSE2(...) LANE_CASE(sse2, __VA_ARGS__)
#else
#define LANE_CASE_SSE2(...)
#endif
#define LANE_DISPATCH(path, ...)                   \
    do {                                           \
        switch (path) {                            \
            LANE_CASE_AVX2(__VA_ARGS__)            \
            LANE_CASE_SSE2(__VA_ARGS__)            \
            default: portable::__VA_ARGS__; break; \
        }                                          \
    } while (0)

// The function `name` (a function of the path's namespace, as in
// LANE_DISPATCH) of the given path, as a pointer: for a kernel that calls it
// many times per call.
#if LANE_AVX2_PATH
#define LANE_PICK_AVX2(path, ...) (path) == ::numeric::LanePath::avx2 ? &avx2::__VA_ARGS__:
#else
#define LANE_PICK_AVX2(path, ...)
#endif
#if LANE_SSE2_PATH
#define LANE_PICK_SSE2(path, ...) (path) == ::numeric::LanePath::sse2 ? &sse2::__VA_ARGS__:
#else
#define LANE_PICK_SSE2(path, ...)
#endif
#define LANE_FUNCTION(path, ...) \
    (LANE_PICK_AVX2(path, __VA_ARGS__) LANE_PICK_SSE2(path, __VA_ARGS__) & portable::__VA_ARGS__)

namespace numeric {

enum class LanePath { portable, sse2, avx2 };

// Every path, narrowest first.
constexpr LanePath all_lane_paths[] = {LanePath::portable, LanePath::sse2, LanePath::avx2};

inline const char* lane_path_name(LanePath path) {
    switch (path) {
        case LanePath::portable: return "portable";
        case LanePath::sse2: return "sse2";
        case LanePath::avx2: return "avx2";
    }
    return "?";
}

// Compiled into this build and supported by this processor. AVX2 needs the
// processor's support and the system's saving of its registers (the
// compiler's check tests both; it reads a table the runtime fills once).
inline bool lane_path_available(LanePath path) {
    switch (path) {
        case LanePath::portable: return true;
        case LanePath::sse2: return LANE_SSE2_PATH != 0;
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

// The widest path available here.
inline LanePath widest_lane_path() {
    if (lane_path_available(LanePath::avx2)) return LanePath::avx2;
    if (lane_path_available(LanePath::sse2)) return LanePath::sse2;
    return LanePath::portable;
}

// The path forced on every kernel of this program (-1: none). Only tests and
// benchmarks set it, through ForcedLanePath.
inline std::atomic<int> forced_lane_path{-1};

// The path a call of an entry with the configuration at run time takes
// (tests, tools): the forced one where it is available, else the widest.
inline LanePath any_lane_path() {
    const int forced = forced_lane_path.load(std::memory_order_relaxed);
    if (forced >= 0 && lane_path_available(static_cast<LanePath>(forced)))
        return static_cast<LanePath>(forced);
    return widest_lane_path();
}

// The path a module's kernel call takes: the same, but never the portable
// one in a build with SSE2, so that the compiler leaves the portable code out
// of the modules (the 64-bit Windows linker keeps every function of an
// object it links). Tests reach the portable path through the entries with
// the configuration at run time, on the same kernel objects.
inline LanePath lane_path() {
    const LanePath path = any_lane_path();
    return LANE_SSE2_PATH && path == LanePath::portable ? LanePath::sse2 : path;
}

// Forces a path on every kernel for the object's lifetime (one that is not
// available here is not taken).
class ForcedLanePath {
public:
    explicit ForcedLanePath(LanePath path)
        : previous_(forced_lane_path.exchange(static_cast<int>(path))) {}
    ~ForcedLanePath() { forced_lane_path.store(previous_); }
    ForcedLanePath(const ForcedLanePath&) = delete;
    ForcedLanePath& operator=(const ForcedLanePath&) = delete;

private:
    int previous_;
};

}  // namespace numeric
