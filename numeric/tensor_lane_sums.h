// numeric/tensor_lane_sums.h - sums over a D-dimensional index space for 16
// independent lanes side by side (D = 2..5).
//
// Order of operations (fixes every bit): for each lane l, from +0.0, over the
// index tuples (i_1, ..., i_D) in storage order (i_1 fastest, i_D slowest),
//   acc_l = acc_l + (((value(i) * table_1(i_1, l)) * table_2(i_2, l)) ... * table_D(i_D, l)),
// the product formed left to right. Every product and sum is rounded to
// double; no FMA, no reassociation.
//
// Why the lanes never change a value: every lane has its own accumulator and
// its own products, and each vector element is its own IEEE operation
// (numeric/lane_types.h: no horizontal operation, contraction off), so a lane
// gets the same bits whether it runs in a 2-wide vector, a 4-wide one or alone.
// The vector width (the path, numeric/lane_paths.h) only decides how many
// lanes one instruction serves; the four accumulators per pass hide the add
// latency without splitting any lane's sum.
//
// Layout: `value` holds n_1 * ... * n_D doubles in storage order; lane table d
// holds element (i_d, l) at i_d * lanes + l. The sums of lanes 0..15 go to
// out[0 .. 15].
//
// Lane code (numeric/lane_paths.h): in numeric::in_lanes::<path>.
#pragma once
#include <cstddef>
#include <cstdint>

#include "numeric/lane_block.h"
#include "numeric/lane_types.h"

LANE_BEGIN(numeric::in_lanes)
namespace {  // each body its own copy, inlined as the compiler sees fit

// The sums of lanes [first, first + vectors * width of V) into out[first ..].
template <int D>
LANE_INLINE void tensor_sums_body(const int32_t* n, const double* value, const double* const* table,
                                  int first, double* out) {
    constexpr int per = width;
    Vec acc[vectors] = {};
    int32_t index[D] = {};  // index[0] unused: dimension 1 is the inner loop
    std::int64_t outer = 1;
    for (int d = 1; d < D; ++d) outer *= n[d];
    const int32_t n0 = n[0];
    const double* w = value;
    for (std::int64_t o = 0; o < outer; ++o, w += n0) {
        const double* row[D];
        for (int d = 1; d < D; ++d)
            row[d] = table[d] + static_cast<std::size_t>(index[d]) * lanes + first;
        for (int32_t i0 = 0; i0 < n0; ++i0) {
            const double wv = w[i0];
            const double* t0 = table[0] + static_cast<std::size_t>(i0) * lanes + first;
            for (int v = 0; v < vectors; ++v) {
                Vec t = wv * load(t0 + v * per);
                for (int d = 1; d < D; ++d) t = t * load(row[d] + v * per);
                acc[v] = acc[v] + t;
            }
        }
        for (int d = 1; d < D; ++d) {  // odometer, index 2 fastest
            if (++index[d] < n[d]) break;
            index[d] = 0;
        }
    }
    for (int v = 0; v < vectors; ++v) store(out + first + v * per, acc[v]);
}

// Every pass of a block: one with 4-wide vectors (avx2), two with 2-wide ones.
template <int D>
void tensor_sums(const int32_t* n, const double* value, const double* const* table, double* out) {
    for (int first = 0; first < lanes; first += vectors * width)
        tensor_sums_body<D>(n, value, table, first, out);
}

}  // namespace
LANE_END
