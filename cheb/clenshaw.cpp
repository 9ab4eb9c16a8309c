// cheb/clenshaw.cpp - the sums of cheb/clenshaw.h.
//
// Lanes are independent points, each with its own recurrence in the order
// stated; a lane loop only lets the compiler run several side by side.
#include "cheb/clenshaw.h"

#include <cstdint>

namespace cheb {

namespace {

constexpr int lanes = 32;       // scattered points side by side (enough chains to hide latency)
constexpr int grid_lanes = 64;  // grid values side by side (a block of one axis)

inline double map(double x, double a, double width) { return ((x - a) * 2.0) / width - 1.0; }

// The sub-series of axes 1..d+1 (d from 0) at offset `base` of C, at the
// lanes' mapped coordinates t[0..d][q], into out[q].
void point_series(int d, const int32_t* n, const int64_t* stride, const double* C, int64_t base,
                  const double (*t)[lanes], double* out) {
    const int32_t nd = n[d];
    double b1[lanes], b2[lanes], t2[lanes];
    for (int q = 0; q < lanes; ++q) {
        b1[q] = 0.0;
        b2[q] = 0.0;
        t2[q] = 2.0 * t[d][q];
    }
    if (d == 0) {
        const double* c = C + base;
        for (int32_t j = nd - 1; j >= 1; --j) {
            const double cj = c[j];
            for (int q = 0; q < lanes; ++q) {
                const double b0 = (cj + t2[q] * b1[q]) - b2[q];
                b2[q] = b1[q];
                b1[q] = b0;
            }
        }
        for (int q = 0; q < lanes; ++q) out[q] = (c[0] + t[0][q] * b1[q]) - b2[q];
        return;
    }
    double g[lanes];
    for (int32_t j = nd - 1; j >= 1; --j) {
        point_series(d - 1, n, stride, C, base + j * stride[d], t, g);
        for (int q = 0; q < lanes; ++q) {
            const double b0 = (g[q] + t2[q] * b1[q]) - b2[q];
            b2[q] = b1[q];
            b1[q] = b0;
        }
    }
    point_series(d - 1, n, stride, C, base, t, g);
    for (int q = 0; q < lanes; ++q) out[q] = (g[q] + t[d][q] * b1[q]) - b2[q];
}

// One axis of the grid: in is P x n x R, out P x m x R;
// out(p, i, r) = the recurrence along in(p, :, r) at t[i].
void grid_axis(int64_t P, int32_t n, int64_t R, const double* in, int32_t m, const double* t,
               double* out) {
    if (P == 1) {  // the first axis: lanes are points, the coefficients shared
        for (int64_t r = 0; r < R; ++r) {
            const double* c = in + r * n;
            for (int32_t i0 = 0; i0 < m; i0 += lanes) {
                double b1[lanes], b2[lanes], tl[lanes], t2[lanes];
                for (int q = 0; q < lanes; ++q) {
                    tl[q] = i0 + q < m ? t[i0 + q] : 0.0;
                    t2[q] = 2.0 * tl[q];
                    b1[q] = 0.0;
                    b2[q] = 0.0;
                }
                for (int32_t j = n - 1; j >= 1; --j) {
                    const double cj = c[j];
                    for (int q = 0; q < lanes; ++q) {
                        const double b0 = (cj + t2[q] * b1[q]) - b2[q];
                        b2[q] = b1[q];
                        b1[q] = b0;
                    }
                }
                double v[lanes];
                for (int q = 0; q < lanes; ++q) v[q] = (c[0] + tl[q] * b1[q]) - b2[q];
                const int count = m - i0 < lanes ? int(m - i0) : lanes;
                for (int q = 0; q < count; ++q) out[i0 + q + r * int64_t(m)] = v[q];
            }
        }
        return;
    }
    // Later axes: lanes are the P values of one block, the coordinate shared.
    for (int64_t r = 0; r < R; ++r)
        for (int32_t i = 0; i < m; ++i) {
            const double ti = t[i], t2 = 2.0 * ti;
            double* o = out + P * (i + int64_t(m) * r);
            for (int64_t p0 = 0; p0 < P; p0 += grid_lanes) {
                const int count = P - p0 < grid_lanes ? int(P - p0) : grid_lanes;
                double b1[grid_lanes], b2[grid_lanes];
                for (int q = 0; q < grid_lanes; ++q) {
                    b1[q] = 0.0;
                    b2[q] = 0.0;
                }
                for (int32_t j = n - 1; j >= 1; --j) {
                    const double* c = in + p0 + P * (j + int64_t(n) * r);
                    for (int q = 0; q < count; ++q) {
                        const double b0 = (c[q] + t2 * b1[q]) - b2[q];
                        b2[q] = b1[q];
                        b1[q] = b0;
                    }
                }
                const double* c = in + p0 + P * (int64_t(n) * r);
                for (int q = 0; q < count; ++q) o[p0 + q] = (c[q] + ti * b1[q]) - b2[q];
            }
        }
}

}  // namespace

void chebval(int dims, const int32_t* n, const double* C, const double* a, const double* b,
             int64_t N, const double* const* X, double* R) {
    int64_t stride[max_dims];
    double width[max_dims];
    stride[0] = 1;
    for (int d = 1; d < dims; ++d) stride[d] = stride[d - 1] * n[d - 1];
    for (int d = 0; d < dims; ++d) width[d] = b[d] - a[d];
    for (int64_t p0 = 0; p0 < N; p0 += lanes) {
        const int count = N - p0 < lanes ? int(N - p0) : lanes;
        double t[max_dims][lanes];
        for (int d = 0; d < dims; ++d)
            for (int q = 0; q < lanes; ++q)
                t[d][q] = q < count ? map(X[d][p0 + q], a[d], width[d]) : 0.0;
        double v[lanes];
        point_series(dims - 1, n, stride, C, 0, t, v);
        for (int q = 0; q < count; ++q) R[p0 + q] = v[q];
    }
}

std::size_t grid_scratch_size(int dims, const int32_t* n, const int32_t* m) {
    // The coordinates' maps, then two buffers for the axes' results before
    // the last (m_1 .. m_d x n_(d+1) .. n_D values after axis d).
    double mapped = 0, largest = 0;
    for (int d = 0; d < dims; ++d) {
        mapped += m[d];
        double size = 1;
        for (int e = 0; e < dims; ++e) size *= e <= d ? m[e] : n[e];
        if (d < dims - 1 && size > largest) largest = size;
    }
    const double total = mapped + 2 * largest + 16;
    if (total * sizeof(double) > double(SIZE_MAX) / 2) return SIZE_MAX;
    return std::size_t(total);
}

void chebgrid(int dims, const int32_t* n, const double* C, const double* a, const double* b,
              const int32_t* m, const double* const* X, double* R, double* scratch) {
    const double* t[max_dims];
    double* next = scratch;
    for (int d = 0; d < dims; ++d) {
        const double width = b[d] - a[d];
        for (int32_t i = 0; i < m[d]; ++i) next[i] = map(X[d][i], a[d], width);
        t[d] = next;
        next += m[d];
    }
    double largest = 0;
    for (int d = 0; d < dims - 1; ++d) {
        double size = 1;
        for (int e = 0; e < dims; ++e) size *= e <= d ? m[e] : n[e];
        if (size > largest) largest = size;
    }
    double* buffer[2] = {next, next + int64_t(largest)};
    const double* in = C;
    int64_t P = 1, Rest = 1;
    for (int d = 1; d < dims; ++d) Rest *= n[d];
    for (int d = 0; d < dims; ++d) {
        double* out = d == dims - 1 ? R : buffer[d & 1];
        grid_axis(P, n[d], Rest, in, m[d], t[d], out);
        in = out;
        P *= m[d];
        if (d + 1 < dims) Rest /= n[d + 1];
    }
}

}  // namespace cheb
