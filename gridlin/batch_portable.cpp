// gridlin/batch_portable.cpp - multilinear_batch in plain C++, for processors
// without the vector paths (and as a third opinion in the tests).
//
// Order of operations: see gridlin/multilinear.cpp. The kernel is compiled
// per dimension count and query layout, and hoists out of its point loop
// everything that does not depend on the point: the cells and weights of the
// scalar coordinates, their weight products, the base position in the node
// array and the corner offsets. With two query vectors the first vector's
// cells and weight products through dimension D - 1 are kept in a small stack
// buffer, one chunk of its values at a time, and reused for every value of the
// second. Each point is located once for all node arrays; only the last factor
// of each corner weight (one product) is formed again per array, where it is
// used, which measured faster than storing the corner weights. Four points are
// summed side by side, each in its own order.
#include <cstddef>

#include "gridlin/batch_paths.h"
#include "gridlin/corner_weights.h"
#include "gridlin/grid_axis.h"
#include "gridlin/locate_cell.h"
#include "gridlin/multilinear.h"
#include "gridlin/node_layout.h"

namespace gridlin {

namespace {

// Four points are evaluated together: their sums are independent chains, so
// the processor overlaps them, while each point's sum keeps its own order.
// A corner weight is formed where it is used: corner j + Half * c of a point
// is weighted by lead[j] * last[c], lead holding the point's corner weights of
// dimensions 1 .. D - 1 (Half of them) and last its weights in dimension D.

// One point: R_k[out] for every node array k, V_k read from position at;
// acc = +0.0, then acc = acc + weight * V in corner order.
template <int Half>
inline void evaluate_one(const double* lead, const CellWeights& last, size_t at,
                         const size_t* corner, int arrays, const double* const* V,
                         double* const* R, size_t out) {
    for (int k = 0; k < arrays; ++k) {
        const double* values = V[k] + at;
        double acc = 0.0;
        for (int j = 0; j < Half; ++j) acc = acc + (lead[j] * last.w0) * values[corner[j]];
        for (int j = 0; j < Half; ++j) acc = acc + (lead[j] * last.w1) * values[corner[Half + j]];
        R[k][out] = acc;
    }
}

// Four points sharing their leading weights, each with its own last
// dimension (a run of one query vector): R_k[out .. out + 3].
template <int Half>
inline void evaluate_four_shared_lead(const double* lead, const CellWeights* last,
                                      const size_t* at, const size_t* corner, int arrays,
                                      const double* const* V, double* const* R, size_t out) {
    for (int k = 0; k < arrays; ++k) {
        const double* values0 = V[k] + at[0];
        const double* values1 = V[k] + at[1];
        const double* values2 = V[k] + at[2];
        const double* values3 = V[k] + at[3];
        double acc0 = 0.0, acc1 = 0.0, acc2 = 0.0, acc3 = 0.0;
        for (int j = 0; j < Half; ++j) {
            const size_t offset = corner[j];
            acc0 = acc0 + (lead[j] * last[0].w0) * values0[offset];
            acc1 = acc1 + (lead[j] * last[1].w0) * values1[offset];
            acc2 = acc2 + (lead[j] * last[2].w0) * values2[offset];
            acc3 = acc3 + (lead[j] * last[3].w0) * values3[offset];
        }
        for (int j = 0; j < Half; ++j) {
            const size_t offset = corner[Half + j];
            acc0 = acc0 + (lead[j] * last[0].w1) * values0[offset];
            acc1 = acc1 + (lead[j] * last[1].w1) * values1[offset];
            acc2 = acc2 + (lead[j] * last[2].w1) * values2[offset];
            acc3 = acc3 + (lead[j] * last[3].w1) * values3[offset];
        }
        double* result = R[k] + out;
        result[0] = acc0;
        result[1] = acc1;
        result[2] = acc2;
        result[3] = acc3;
    }
}

// Four points sharing their last dimension, each with its own leading weights
// (four values of the first query vector against one of the second).
template <int Half>
inline void evaluate_four_shared_last(const double* const* lead, const CellWeights& last,
                                      const size_t* at, const size_t* corner, int arrays,
                                      const double* const* V, double* const* R, size_t out) {
    const double *lead0 = lead[0], *lead1 = lead[1], *lead2 = lead[2], *lead3 = lead[3];
    for (int k = 0; k < arrays; ++k) {
        const double* values0 = V[k] + at[0];
        const double* values1 = V[k] + at[1];
        const double* values2 = V[k] + at[2];
        const double* values3 = V[k] + at[3];
        double acc0 = 0.0, acc1 = 0.0, acc2 = 0.0, acc3 = 0.0;
        for (int j = 0; j < Half; ++j) {
            const size_t offset = corner[j];
            acc0 = acc0 + (lead0[j] * last.w0) * values0[offset];
            acc1 = acc1 + (lead1[j] * last.w0) * values1[offset];
            acc2 = acc2 + (lead2[j] * last.w0) * values2[offset];
            acc3 = acc3 + (lead3[j] * last.w0) * values3[offset];
        }
        for (int j = 0; j < Half; ++j) {
            const size_t offset = corner[Half + j];
            acc0 = acc0 + (lead0[j] * last.w1) * values0[offset];
            acc1 = acc1 + (lead1[j] * last.w1) * values1[offset];
            acc2 = acc2 + (lead2[j] * last.w1) * values2[offset];
            acc3 = acc3 + (lead3[j] * last.w1) * values3[offset];
        }
        double* result = R[k] + out;
        result[0] = acc0;
        result[1] = acc1;
        result[2] = acc2;
        result[3] = acc3;
    }
}

// One query vector v for coordinate D: R_k[p] = value of V_k at (s, v[p]).
template <int D>
void batch_one_vector(const int32_t* n, const double* const* g, const double* s,
                      int32_t m, const double* v, int arrays,
                      const double* const* V, double* const* R) {
    constexpr int scalars = D - 1;
    constexpr int half = 1 << scalars;
    const NodeLayout layout = make_layout(D, n);
    CellWeights scalar_w[scalars];
    const size_t base = locate_scalars<scalars>(layout.stride, n, g, s, scalar_w);
    double lead[half];
    leading_weights<scalars>(scalar_w, lead);

    const GridAxis axis = make_grid_axis(n[D - 1], g[D - 1]);
    const size_t stride = layout.stride[D - 1];
    int32_t p = 0;
    for (; m - p >= 4; p += 4) {
        CellWeights last[4];
        size_t at[4];
        for (int l = 0; l < 4; ++l) {
            last[l] = locate_on_axis(axis, v[p + l]);
            at[l] = base + static_cast<size_t>(last[l].cell) * stride;
        }
        evaluate_four_shared_lead<half>(lead, last, at, layout.corner, arrays, V, R,
                                        static_cast<size_t>(p));
    }
    for (; p < m; ++p) {
        const CellWeights last = locate_on_axis(axis, v[p]);
        evaluate_one<half>(lead, last, base + static_cast<size_t>(last.cell) * stride,
                           layout.corner, arrays, V, R, static_cast<size_t>(p));
    }
}

// One value a(p) of a query grid, located once for all values b(q): the
// position of its lowest corner (without b's part) and the corner weights of
// dimensions 1 .. D - 1.
template <int D>
struct QueryRow {
    size_t at;
    double weight[1 << (D - 1)];
};

// Values of the first query vector whose location is kept at once.
constexpr int32_t chunk_length = 64;

// Query vectors a (coordinate D - 1, m_a values) and b (coordinate D, m_b
// values): R_k[p + m_a * q] = value of V_k at (s, a[p], b[q]).
template <int D>
void batch_query_grid(const int32_t* n, const double* const* g, const double* s,
                      int32_t m_a, const double* a, int32_t m_b, const double* b,
                      int arrays, const double* const* V, double* const* R) {
    constexpr int scalars = D - 2;
    constexpr int half = 1 << (D - 1);
    const NodeLayout layout = make_layout(D, n);
    CellWeights scalar_w[scalars > 0 ? scalars : 1];
    const size_t base = locate_scalars<scalars>(layout.stride, n, g, s, scalar_w);
    [[maybe_unused]] double lead[scalars > 0 ? 1 << scalars : 1];
    if constexpr (scalars > 0) leading_weights<scalars>(scalar_w, lead);

    const GridAxis axis_a = make_grid_axis(n[D - 2], g[D - 2]);
    const GridAxis axis_b = make_grid_axis(n[D - 1], g[D - 1]);
    const size_t stride_a = layout.stride[D - 2];
    const size_t stride_b = layout.stride[D - 1];
    QueryRow<D> rows[chunk_length];

    for (int32_t p0 = 0; p0 < m_a; p0 += chunk_length) {
        const int32_t count = m_a - p0 < chunk_length ? m_a - p0 : chunk_length;
        for (int32_t i = 0; i < count; ++i) {
            const CellWeights w = locate_on_axis(axis_a, a[p0 + i]);
            rows[i].at = base + static_cast<size_t>(w.cell) * stride_a;
            if constexpr (scalars > 0) {
                append_dimension<1 << scalars>(lead, w, rows[i].weight);
            } else {
                rows[i].weight[0] = w.w0;
                rows[i].weight[1] = w.w1;
            }
        }
        for (int32_t q = 0; q < m_b; ++q) {
            const CellWeights w_b = locate_on_axis(axis_b, b[q]);
            const size_t at_b = static_cast<size_t>(w_b.cell) * stride_b;
            const size_t out = static_cast<size_t>(m_a) * static_cast<size_t>(q) +
                               static_cast<size_t>(p0);
            int32_t i = 0;
            for (; count - i >= 4; i += 4) {
                const double* lead4[4];
                size_t at[4];
                for (int l = 0; l < 4; ++l) {
                    lead4[l] = rows[i + l].weight;
                    at[l] = rows[i + l].at + at_b;
                }
                evaluate_four_shared_last<half>(lead4, w_b, at, layout.corner, arrays, V, R,
                                                out + i);
            }
            for (; i < count; ++i)
                evaluate_one<half>(rows[i].weight, w_b, rows[i].at + at_b, layout.corner,
                                   arrays, V, R, out + i);
        }
    }
}

}  // namespace

void multilinear_batch_portable(int dims, int queries, int arrays, const int32_t* n,
                                const double* const* g, const double* s, const int32_t* m,
                                const double* const* q, const double* const* V,
                                double* const* R) {
    // Configurations outside D = 2..5, M = 1..2 evaluate nothing.
    if (queries == 1) {
        if (m[0] < 1) return;
        switch (dims) {
            case 2: batch_one_vector<2>(n, g, s, m[0], q[0], arrays, V, R); break;
            case 3: batch_one_vector<3>(n, g, s, m[0], q[0], arrays, V, R); break;
            case 4: batch_one_vector<4>(n, g, s, m[0], q[0], arrays, V, R); break;
            case 5: batch_one_vector<5>(n, g, s, m[0], q[0], arrays, V, R); break;
            default: break;
        }
    } else if (queries == 2) {
        if (m[0] < 1 || m[1] < 1) return;
        switch (dims) {
            case 2: batch_query_grid<2>(n, g, s, m[0], q[0], m[1], q[1], arrays, V, R); break;
            case 3: batch_query_grid<3>(n, g, s, m[0], q[0], m[1], q[1], arrays, V, R); break;
            case 4: batch_query_grid<4>(n, g, s, m[0], q[0], m[1], q[1], arrays, V, R); break;
            case 5: batch_query_grid<5>(n, g, s, m[0], q[0], m[1], q[1], arrays, V, R); break;
            default: break;
        }
    }
}

}  // namespace gridlin
