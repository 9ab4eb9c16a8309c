// gridlin/lane_inline.h - GRIDLIN_LANE_INLINE marks the helpers of the vector
// paths that must be inlined into their point loops: a vector never crosses
// a call, and the sums of a block of points stay in registers.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define GRIDLIN_LANE_INLINE inline __attribute__((always_inline))
#else
#define GRIDLIN_LANE_INLINE inline
#endif
