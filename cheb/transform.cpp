// cheb/transform.cpp - the transform of cheb/transform.h.
#include "cheb/transform.h"

#include <cstdint>

#include "cheb/cosine_table.h"
#include "numeric/cospi.h"

namespace cheb {

namespace {

struct Complex {
    double re, im;
};

// The cosines of one axis of n points: cos(pi i / (2n)) for i = 0..n is
// table[i * unit]; every cosine and sine the transform uses is one of them,
// up to sign (the correctly rounded cosine has the exact one's symmetries).
struct Axis {
    int32_t n;
    const double* table;
    int32_t unit;
    // cos(pi i / (2n)) for any integer i >= 0.
    double cosine(int64_t i) const {
        const int64_t period = 4 * int64_t(n);
        int64_t r = i < period ? i : i % period;
        if (r > 2 * n) r = period - r;
        return r > n ? -table[(2 * n - r) * unit] : table[r * unit];
    }
    // sin(pi i / (2n)) = cos(pi |n - i| / (2n)).
    double sine(int64_t i) const { return cosine(i > n ? i - n : n - i); }
};

// The cosines of n points into space (kept there when the previous axis,
// of `previous` points, already made them), or the committed table.
void make_axis(Axis& axis, int32_t n, int32_t previous, double*& space) {
    axis.n = n;
    axis.unit = cosine_table_unit(n);
    axis.table = cosine_table;
    if (axis.unit == 0) {
        if (n != previous)
            for (int32_t i = 0; i <= n; ++i) space[i] = numeric::cospi_ratio(i, 2 * int64_t(n));
        axis.table = space;
        axis.unit = 1;
        space += n + 1;
    }
}

bool fast(int32_t n) { return n % 2 == 0 && n >= split_point; }

constexpr int block = 16;  // lines side by side in the direct sums

// Direct sums for `count` lines side by side (line p's value k at
// f[k * block + p]): X_j = sum_k f_k w((j (2k + 1)) mod 4n), from +0.0, into
// X[j * block + p]. Each line's sum is its own, in the order k = 0, 1, ...
void direct(int32_t n, const double* f, double* X, const double* w) {
    const int32_t period = 4 * n;
    for (int32_t j = 0; j < n; ++j) {
        double s[block];
        for (int p = 0; p < block; ++p) s[p] = 0.0;
        int32_t m = j % period;
        const int32_t step = (2 * j) % period;
        for (int32_t k = 0; k < n; ++k) {
            const double c = w[m];
            for (int p = 0; p < block; ++p) s[p] = s[p] + f[k * block + p] * c;
            m += step;
            if (m >= period) m -= period;
        }
        for (int p = 0; p < block; ++p) X[j * block + p] = s[p];
    }
}

// (a.re b.re - a.im b.im, a.re b.im + a.im b.re), each product rounded.
inline Complex times(Complex a, Complex b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// out_j = sum_k in_(k s) e^(-2 pi i j k / N): radix 2 while N is even, out_k
// = E_k + tw_k O_k and out_(k + N/2) = E_k - tw_k O_k; the direct sum, k
// from 0 up from (+0, +0), for odd N. tw: e^(-2 pi i k / h), k < h.
void fft(int32_t N, const Complex* in, int64_t s, Complex* out, const Complex* tw, int32_t h) {
    if (N <= 2) {  // the direct sums of one term, (+0, +0) + w_0 r(0), and for N = 2 one butterfly
        const Complex p = times(in[0], tw[0]);
        const Complex e = {0.0 + p.re, 0.0 + p.im};
        if (N == 1) {
            out[0] = e;
            return;
        }
        const Complex q = times(in[s], tw[0]);
        const Complex o = times(tw[0], Complex{0.0 + q.re, 0.0 + q.im});
        out[0] = {e.re + o.re, e.im + o.im};
        out[1] = {e.re - o.re, e.im - o.im};
        return;
    }
    if (N % 2 == 1) {
        const int32_t unit = h / N;
        for (int32_t j = 0; j < N; ++j) {
            Complex acc = {0.0, 0.0};
            int32_t m = 0;
            for (int32_t k = 0; k < N; ++k) {
                const Complex p = times(in[k * s], tw[m * unit]);
                acc = {acc.re + p.re, acc.im + p.im};
                m += j;
                if (m >= N) m -= N;
            }
            out[j] = acc;
        }
        return;
    }
    const int32_t M = N / 2, unit = h / N;
    fft(M, in, 2 * s, out, tw, h);
    fft(M, in + s, 2 * s, out + M, tw, h);
    for (int32_t k = 0; k < M; ++k) {
        const Complex e = out[k], o = times(tw[k * unit], out[k + M]);
        out[k] = {e.re + o.re, e.im + o.im};
        out[k + M] = {e.re - o.re, e.im - o.im};
    }
}

}  // namespace

std::size_t fit_scratch_size(int dims, const int32_t* n) {
    std::size_t largest = 1;
    for (int d = 0; d < dims; ++d)
        if (std::size_t(n[d]) > largest) largest = std::size_t(n[d]);
    // cosines (n + 1); direct sums: their table (4n) and a block of lines in
    // and out (2 block n); fast: twiddles (n), the post-twiddles (4n), w and
    // W (2n) and one line in and out (2n).
    const std::size_t per = 5 + 2 * block;
    if (largest > (SIZE_MAX / sizeof(double) - 64) / per) return SIZE_MAX;
    return per * largest + 64;
}

void chebfit(int dims, const int32_t* n, const double* F, double* C, double* scratch) {
    int64_t total = 1;
    for (int d = 0; d < dims; ++d) total *= n[d];
    int64_t before = 1;  // n_1 * ... * n_(d-1): the stride of axis d
    for (int d = 0; d < dims; ++d) {
        const int32_t nd = n[d], h = nd / 2;
        double* space = scratch;
        Axis axis;
        make_axis(axis, nd, d == 0 ? 0 : n[d - 1], space);
        const double first = 1.0 / double(nd), other = 2.0 / double(nd);
        const double* in = d == 0 ? F : C;
        const int64_t after = total / (before * nd), lines = before * after;
        // Line q (0 .. lines-1): p = q mod before, r = q / before.
        auto base_of = [&](int64_t q) { return q % before + (q / before) * before * nd; };
        if (!fast(nd)) {
            double* w = space;  // cos(pi m / (2n)), m < 4n
            double* f = w + 4 * int64_t(nd);
            double* X = f + block * int64_t(nd);
            for (int32_t m = 0; m < 4 * nd; ++m) w[m] = axis.cosine(m);
            for (int64_t q0 = 0; q0 < lines; q0 += block) {
                const int count = lines - q0 < block ? int(lines - q0) : block;
                for (int p = 0; p < block; ++p)
                    for (int32_t k = 0; k < nd; ++k)
                        f[k * block + p] = p < count ? in[base_of(q0 + p) + k * before] : 0.0;
                direct(nd, f, X, w);
                for (int p = 0; p < count; ++p) {
                    const int64_t base = base_of(q0 + p);
                    C[base] = X[p] * first;
                    for (int32_t j = 1; j < nd; ++j)
                        C[base + j * before] = X[j * block + p] * other;
                }
            }
        } else {
            // The twiddles e^(-2 pi i k / h) = (cos(pi 8k / (2n)), -sin(pi 8k / (2n))),
            // k < h; the post-twiddles e^(-2 pi i j / n) and (cos, sin)(pi j / (2n)), j < n.
            Complex* tw = reinterpret_cast<Complex*>(space);
            Complex* post = tw + h;
            Complex* half = post + nd;
            Complex* w = half + nd;
            Complex* W = w + h;
            double* line = reinterpret_cast<double*>(W + h);
            double* X = line + nd;
            for (int32_t k = 0; k < h; ++k)
                tw[k] = {axis.cosine(8 * int64_t(k)), -axis.sine(8 * int64_t(k))};
            for (int32_t j = 0; j < nd; ++j) {
                post[j] = {axis.cosine(4 * int64_t(j)), -axis.sine(4 * int64_t(j))};
                half[j] = {axis.cosine(j), axis.sine(j)};
            }
            for (int64_t q = 0; q < lines; ++q) {
                const int64_t base = base_of(q);
                for (int32_t k = 0; k < nd; ++k) line[k] = in[base + k * before];
                // v_k = f_2k, v_(n-1-k) = f_(2k+1); w_k = v_2k + i v_(2k+1).
                double* v = X;  // v in X, then X from W
                for (int32_t k = 0; k < h; ++k) {
                    v[k] = line[2 * k];
                    v[nd - 1 - k] = line[2 * k + 1];
                }
                for (int32_t k = 0; k < h; ++k) w[k] = {v[2 * k], v[2 * k + 1]};
                fft(h, w, 1, W, tw, h);
                // V_j = E_j + e^(-2 pi i j / n) O_j, E_j = (W_j + conj W_(h-j)) * 0.5,
                // O_j = (W_j - conj W_(h-j)) * (-0.5 i); X_j = Re(e^(-i pi j / 2n) V_j),
                // with b = W_(h-j) itself.
                for (int32_t j = 0; j < nd; ++j) {
                    const int32_t jj = j < h ? j : j - h, mirror = jj == 0 ? 0 : h - jj;
                    // No value is negated: a NaN keeps its sign, whichever
                    // operand a build's code passes it on from.
                    const Complex a = W[jj], b = W[mirror];
                    const Complex e = {(a.re + b.re) * 0.5, (a.im - b.im) * 0.5};
                    const Complex o = {(a.im + b.im) * 0.5, (a.re - b.re) * -0.5};
                    const Complex to = times(post[j], o);
                    const Complex V = {e.re + to.re, e.im + to.im};
                    X[j] = half[j].re * V.re + half[j].im * V.im;
                }
                C[base] = X[0] * first;
                for (int32_t j = 1; j < nd; ++j) C[base + j * before] = X[j] * other;
            }
        }
        before *= nd;
    }
}

}  // namespace cheb
