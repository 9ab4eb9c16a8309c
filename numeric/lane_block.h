// numeric/lane_block.h - the block of the block kernels (series evaluation,
// projection): 16 independent points or weights at a time, summed in passes
// of `vectors` vectors of lanes (four accumulators, enough to hide the add
// latency, few enough for the 32-bit build's eight registers): two passes
// with 2-wide vectors, one with 4-wide ones. Lane tables hold element
// (i, lane) at i * lanes + lane.
#pragma once

namespace numeric {

constexpr int lanes = 16;
constexpr int vectors = 4;

// The most integer powers one pass of numeric/lane_integer_powers.h takes.
constexpr int lane_power_rows = 64;

}  // namespace numeric
