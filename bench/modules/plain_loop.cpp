/*
 * Interpolates K node arrays multilinearly at one query vector or on a two-vector query grid, and
 * separately copies a block of bytes to several destinations. The entry point turns the run-time D
 * and M into a template instance, whose array sizes and corner loops are then compile-time
 * constants. Each instance folds the leading scalar coordinates into a table of corner weights and
 * offsets, then combines that table with the query coordinates of each point. No state outlives a
 * call, and results go only to the caller's arrays.
 */
#include "bench/modules/plain_loop.h"

#include <cmath>
#include <cstring>

namespace plain_loop {
namespace {

struct Axis {
    int64_t offset;  // of the cell's first corner along this axis
    int64_t stride;
    double w0, w1;  // weights of the cell's lower and upper node
};

// Needs at least two nodes, and takes the spacing from the first two. Limiting c before the cast
// keeps NaN and huge offsets out of the integer conversion. With grid {0, 0.5, 1} and x = 1, u = 2
// and c = 3 is limited to 2, so i = 1 and t = 1: the last node gets the whole weight. An x outside
// the grid extrapolates from the end cell.
inline Axis locate(const double* grid, int32_t n, int64_t stride, double x) {
    const double u = std::floor((x - grid[0]) / (grid[1] - grid[0]));
    double c = u + 1.0;
    if (c < 1.0 || std::isnan(u)) c = 1.0;
    if (c > n - 1) c = n - 1;
    const int32_t i = static_cast<int32_t>(c) - 1;
    const double t = (x - grid[i]) / (grid[i + 1] - grid[i]);
    return Axis{i * stride, stride, 1.0 - t, t};
}

template <int D, int M>
void batch(int K, const int32_t* n, const double* const* g, const double* s, const int32_t* m,
           const double* const* q, const double* const* V, double* const* R) {
    constexpr int S = D - M;  // scalar coordinates, the leading dimensions
    constexpr int scalar_corners = 1 << S, query_corners = 1 << M;
    int64_t stride[D];
    int64_t step = 1;
    for (int d = 0; d < D; ++d) {
        stride[d] = step;
        step *= n[d];
    }
    // The scalar dimensions' part of every corner: its offset and its weight
    // product (w_1 * w_2) * ... * w_S, formed once.
    double prefix[scalar_corners] = {1.0};
    // With D = M = 2 there are no scalar dimensions, and the single entry of weight 1 and offset 0
    // stands.
    int64_t prefix_at[scalar_corners] = {0};
    if constexpr (S > 0) {
        Axis a[S];
        for (int d = 0; d < S; ++d) a[d] = locate(g[d], n[d], stride[d], s[d]);
        for (int c = 0; c < scalar_corners; ++c) {
            double w = (c & 1) ? a[0].w1 : a[0].w0;
            int64_t at = a[0].offset + (c & 1) * a[0].stride;
            for (int d = 1; d < S; ++d) {
                const int bit = (c >> d) & 1;
                w = w * (bit ? a[d].w1 : a[d].w0);
                at += a[d].offset + bit * a[d].stride;
            }
            prefix[c] = w;
            prefix_at[c] = at;
        }
    }
    const int32_t rows = m[0], columns = M == 2 ? m[1] : 1;
    for (int32_t b = 0; b < columns; ++b) {
        // Stays zero and unread when M = 1; otherwise it is located once per column, since all
        // rows share it.
        Axis last{};
        if (M == 2) last = locate(g[D - 1], n[D - 1], stride[D - 1], q[1][b]);
        for (int32_t a = 0; a < rows; ++a) {
            const Axis first = locate(g[S], n[S], stride[S], q[0][a]);
            const double w[2] = {first.w0, first.w1};
            int64_t at[query_corners];
            for (int c = 0; c < query_corners; ++c) {
                at[c] = first.offset + (c & 1) * first.stride;
                if (M == 2) at[c] += last.offset + ((c >> 1) & 1) * last.stride;
            }
            // Widened before multiplying, so a large grid cannot overflow 32 bits; with 1000 rows,
            // a = 5 and b = 2 give 2005.
            const int64_t p = a + static_cast<int64_t>(rows) * b;
            for (int k = 0; k < K; ++k) {
                const double* v = V[k];
                double acc = +0.0;
                // Scalar dimensions come first, so e must be the inner loop to keep dimension 1
                // fastest; swapping the loops would change the rounding of the sum.
                for (int c = 0; c < query_corners; ++c)
                    for (int e = 0; e < scalar_corners; ++e) {
                        double weight = S > 0 ? prefix[e] * w[c & 1] : w[c & 1];
                        if (M == 2) weight = weight * ((c >> 1) ? last.w1 : last.w0);
                        acc = acc + weight * v[prefix_at[e] + at[c]];
                    }
                R[k][p] = acc;
            }
        }
    }
}

}  // namespace

void multilinear_batch(int D, int M, int K, const int32_t* n, const double* const* g,
                       const double* s, const int32_t* m, const double* const* q,
                       const double* const* V, double* const* R) {
    // D = 3 with M = 2 selects case 32; a pair not listed leaves R unwritten.
    switch (D * 10 + M) {
        case 21: return batch<2, 1>(K, n, g, s, m, q, V, R);
        case 22: return batch<2, 2>(K, n, g, s, m, q, V, R);
        case 31: return batch<3, 1>(K, n, g, s, m, q, V, R);
        case 32: return batch<3, 2>(K, n, g, s, m, q, V, R);
        case 41: return batch<4, 1>(K, n, g, s, m, q, V, R);
        case 42: return batch<4, 2>(K, n, g, s, m, q, V, R);
        case 51: return batch<5, 1>(K, n, g, s, m, q, V, R);
        case 52: return batch<5, 2>(K, n, g, s, m, q, V, R);
    }
}

void streaming_floor(const double* source, double* const* destinations, int count,
                     std::size_t bytes) {
    for (int k = 0; k < count; ++k) std::memcpy(destinations[k], source, bytes);
}

}  // namespace plain_loop
