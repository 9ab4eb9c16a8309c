// orthoeval/grid_lane_sums.h - the sums of the grid form over a block of
// points in the lanes, from the premultiplied weights (orthoeval/series.cpp).
//
// Order of operations: each lane, from +0.0, i_D outermost .. i_1 innermost,
// acc = acc + ((P(i) * B_(D-1)(i_(D-1))) * B_D(i_D)) with one query vector
// the middle factor absent; P holds ((W(i) * B_1(i_1)) * ...) for the
// scalar dimensions. Each lane is its own IEEE operation, whatever the width.
//
// Lane code (numeric/lane_paths.h): in orthoeval::<path>.
#pragma once
#include <cstddef>
#include <cstdint>

#include "numeric/lane_block.h"
#include "numeric/lane_types.h"

LANE_BEGIN(orthoeval)
namespace {  // each body its own copy, inlined as the compiler sees fit

using numeric::lanes;
using numeric::vectors;

// Each writes the sums of one series for lanes [first, first + width) of a
// block into out[first ..]. (The array form is a plain tensor sum over lane
// tables: numeric/tensor_lane_sums.h.)

// Grid form, one query vector: P holds the premultiplied weights (through
// dimension D - 1) in index order, `last` the lane table of dimension D.
LANE_INLINE void prefix_sums_body(std::int64_t inner, int32_t outer, const double* P,
                                  const double* last, int first, double* out) {
    constexpr int per = width;
    Vec acc[vectors] = {};
    for (int32_t o = 0; o < outer; ++o) {
        const double* lane_row = last + static_cast<std::size_t>(o) * lanes + first;
        Vec row[vectors];
        for (int v = 0; v < vectors; ++v) row[v] = load(lane_row + v * per);
        const double* p = P + o * inner;
        for (std::int64_t f = 0; f < inner; ++f) {
            const double pv = p[f];
            for (int v = 0; v < vectors; ++v) acc[v] = acc[v] + pv * row[v];
        }
    }
    for (int v = 0; v < vectors; ++v) store(out + first + v * per, acc[v]);
}

// Grid form, two query vectors: P holds the premultiplied weights through
// dimension D - 2, `middle` the basis vector of dimension D - 1 (this row of
// the grid: B(q) at middle[q * lanes], a column of its lane table), `last`
// the lane table of dimension D.
LANE_INLINE void prefix_middle_sums_body(std::int64_t inner, int32_t mid, int32_t outer,
                                         const double* P, const double* middle, const double* last,
                                         int first, double* out) {
    constexpr int per = width;
    Vec acc[vectors] = {};
    const double* p = P;
    for (int32_t o = 0; o < outer; ++o) {
        const double* lane_row = last + static_cast<std::size_t>(o) * lanes + first;
        Vec row[vectors];
        for (int v = 0; v < vectors; ++v) row[v] = load(lane_row + v * per);
        for (int32_t q = 0; q < mid; ++q, p += inner) {
            const double b = middle[static_cast<std::size_t>(q) * lanes];
            for (std::int64_t f = 0; f < inner; ++f) {
                const double pv = p[f] * b;
                for (int v = 0; v < vectors; ++v) acc[v] = acc[v] + pv * row[v];
            }
        }
    }
    for (int v = 0; v < vectors; ++v) store(out + first + v * per, acc[v]);
}

// Every pass of a block: one with 4-wide vectors (avx2), two with 2-wide ones.
void prefix_sums(std::int64_t inner, int32_t outer, const double* P, const double* last,
                 double* out) {
    for (int first = 0; first < lanes; first += vectors * width)
        prefix_sums_body(inner, outer, P, last, first, out);
}
void prefix_middle_sums(std::int64_t inner, int32_t mid, int32_t outer, const double* P,
                        const double* middle, const double* last, double* out) {
    for (int first = 0; first < lanes; first += vectors * width)
        prefix_middle_sums_body(inner, mid, outer, P, middle, last, first, out);
}

// Two blocks at once (lane tables last_a, last_b; sums to out_a, out_b),
// where one pass of Vec covers a block (4-wide vectors): twice the independent sums
// in flight, for the add latency.
void prefix_sums_pair(std::int64_t inner, int32_t outer, const double* P, const double* last_a,
                      const double* last_b, double* out_a, double* out_b) {
    constexpr int per = width;
    Vec a[vectors] = {}, b[vectors] = {};
    for (int32_t o = 0; o < outer; ++o) {
        const double* row_a = last_a + static_cast<std::size_t>(o) * lanes;
        const double* row_b = last_b + static_cast<std::size_t>(o) * lanes;
        Vec ra[vectors], rb[vectors];
        for (int v = 0; v < vectors; ++v) {
            ra[v] = load(row_a + v * per);
            rb[v] = load(row_b + v * per);
        }
        const double* p = P + o * inner;
        for (std::int64_t f = 0; f < inner; ++f) {
            const double pv = p[f];
            for (int v = 0; v < vectors; ++v) {
                a[v] = a[v] + pv * ra[v];
                b[v] = b[v] + pv * rb[v];
            }
        }
    }
    for (int v = 0; v < vectors; ++v) {
        store(out_a + v * per, a[v]);
        store(out_b + v * per, b[v]);
    }
}

}  // namespace
LANE_END
