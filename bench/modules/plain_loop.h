// bench/modules/plain_loop.h - the honest baselines of the gridlin benchmarks.
//
// plain_loop::multilinear_batch is the stated formula as a good engineer
// would write it for speed in plain C++, with none of the kernel's
// machinery: the scalar coordinates are located once per call and their
// weight products formed once per corner; each point locates its query
// coordinates once and sums the 2^D corners for every node array. The
// operations are the literal's, in its order (cells by std::floor of the
// offset and the limits, t from the cell's own nodes, corners with dimension
// 1 fastest, each weight formed left to right, each term added to a sum from
// +0.0), so the bits are the literal's. It is compiled on its own with -O3
// -march=native (and -ffp-contract=off, as everything here).
//
// streaming_floor copies the bytes a call writes (K result arrays) from a
// source of as many bytes with memcpy: the machine's bound on any kernel
// that writes its results once.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plain_loop {

// Same arguments as gridlin::multilinear_batch.
void multilinear_batch(int D, int M, int K, const int32_t* n, const double* const* g,
                       const double* s, const int32_t* m, const double* const* q,
                       const double* const* V, double* const* R);

// Copies `bytes` from source to each of the `count` destinations.
void streaming_floor(const double* source, double* const* destinations, int count,
                     std::size_t bytes);

}  // namespace plain_loop
