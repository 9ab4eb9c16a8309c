// gridlinr/searched_batch.cpp - the point loops of the searched interpolation.
// Order of operations and special cases: gridlinr/searched_batch.h.
//
// Points run along one axis (the query vector, or the first of two, a row of
// the query grid at a time): a block of them is located first, then summed
// in the lanes of numeric::lane_path() (gridlinr/block_sums.h), so that the
// searches of a block overlap instead of waiting on the sums.
#include "gridlinr/searched_batch.h"

#include <cstddef>

#include "gridlin/corner_weights.h"
#include "gridlin/multilinear.h"
#include "gridlin/node_layout.h"
#include "gridlinr/block_sums.h"
#include "gridlinr/configurations.h"
#include "gridlinr/searched_axis.h"

namespace gridlinr {
namespace {

constexpr int32_t block = 64;  // points located before they are summed

template <int Lead, bool Fixed, int K>
void run_along(const SearchedAxis& axis, const double* x, int32_t count, numeric::LanePath path,
               BlockSums b) {
    const size_t out = b.out;
    for (int64_t first = 0; first < count; first += block) {  // 64 bits: counts up to 2^31 - 1
        const int32_t size = static_cast<int32_t>(count - first < block ? count - first : block);
        int32_t cell[block];
        for (int32_t j = 0; j < size; ++j) cell[j] = searched_cell(axis, x[first + j]);
        b.out = out + static_cast<size_t>(first);
        LANE_DISPATCH(path, sum_block<Lead, Fixed, K>(b, size, x + first, cell));
    }
}

template <int D, int K, int M>
void batch_on_path(numeric::LanePath path, int arrays, const int32_t* n, const double* const* g,
                   const double* s, const int32_t* m, const double* const* q,
                   const double* const* V, double* const* R) {
    static_assert(D >= 2 && D <= gridlin::max_dims && K >= 1 && K <= gridlin::max_arrays &&
                      (M == 1 || M == 2) && D > M,
                  "a configuration of the modules");
    if constexpr (K > 1) {
        if (arrays < K) return batch_on_path<D, K - 1, M>(path, arrays, n, g, s, m, q, V, R);
    }
    if (arrays < 1) return;
    for (int j = 0; j < M; ++j)
        if (m[j] < 1) return;
    constexpr int S = D - M;  // scalar coordinates
    constexpr int lead_corners = 1 << S;
    const gridlin::NodeLayout layout = gridlin::make_layout(D, n);

    CellWeights w[S];
    size_t base = 0;
    for (int d = 0; d < S; ++d) {
        int32_t table[max_buckets];
        w[d] = locate_searched(make_searched_axis(n[d], g[d], table), s[d]);
        base += static_cast<size_t>(w[d].cell) * layout.stride[d];
    }
    double lead[lead_corners];
    gridlin::leading_weights<S>(w, lead);

    constexpr int along = D - M;  // the axis the points run along
    int32_t table[max_buckets];
    const SearchedAxis axis = make_searched_axis(n[along], g[along], table);
    BlockSums b{
        g[along], lead, CellWeights{0, 1.0, 0.0}, base, layout.stride[along], layout.corner, V,
        R,        0};
    if constexpr (M == 1) {
        run_along<lead_corners, false, K>(axis, q[0], m[0], path, b);
    } else {
        int32_t table_b[max_buckets];
        const SearchedAxis axis_b = make_searched_axis(n[D - 1], g[D - 1], table_b);
        for (int32_t row = 0; row < m[1]; ++row) {
            b.last = locate_searched(axis_b, q[1][row]);
            b.base = base + static_cast<size_t>(b.last.cell) * layout.stride[D - 1];
            b.out = static_cast<size_t>(m[0]) * static_cast<size_t>(row);
            run_along<lead_corners, true, K>(axis, q[0], m[0], path, b);
        }
    }
}

}  // namespace

template <int D, int K, int M>
void searched_batch(int arrays, const int32_t* n, const double* const* g, const double* s,
                    const int32_t* m, const double* const* q, const double* const* V,
                    double* const* R) {
    batch_on_path<D, K, M>(numeric::lane_path(), arrays, n, g, s, m, q, V, R);
}

#define GRIDLINR_INSTANTIATE(d, k, m)                                                          \
    template void searched_batch<d, k, m>(int, const int32_t*, const double* const*,           \
                                          const double*, const int32_t*, const double* const*, \
                                          const double* const*, double* const*);
GRIDLINR_CONFIGURATIONS(GRIDLINR_INSTANTIATE)
#undef GRIDLINR_INSTANTIATE

void searched_batch(int dims, int queries, int arrays, const int32_t* n, const double* const* g,
                    const double* s, const int32_t* m, const double* const* q,
                    const double* const* V, double* const* R) {
    // The table's configuration of these dims and queries with the most node
    // arrays, which then go that many at a time.
    void (*kernel)(numeric::LanePath, int, const int32_t*, const double* const*, const double*,
                   const int32_t*, const double* const*, const double* const*, double* const*) =
        nullptr;
    int most = 0;
#define GRIDLINR_CANDIDATE(d, k, m)              \
    if (dims == d && queries == m && k > most) { \
        most = k;                                \
        kernel = batch_on_path<d, k, m>;         \
    }
    GRIDLINR_CONFIGURATIONS(GRIDLINR_CANDIDATE)
#undef GRIDLINR_CANDIDATE
    if (kernel == nullptr) return;
    for (int k0 = 0; k0 < arrays; k0 += most)
        kernel(numeric::any_lane_path(), arrays - k0 < most ? arrays - k0 : most, n, g, s, m, q,
               V + k0, R + k0);
}

}  // namespace gridlinr
