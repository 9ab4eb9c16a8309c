// cheb/reference.h - literal reference for the Chebyshev-basis kernels
// (points, transform, Clenshaw sums), used to check them bit for bit.
//
// Written to be obviously right rather than fast: every cosine is
// numeric::cospi_ratio of its exact angle, computed afresh where it is used
// (no table, no folding); the transform recurses on new vectors; chebval
// reduces one axis at a time over whole intermediate arrays; chebgrid calls
// chebval at every point of the grid.
#pragma once
#include <cstdint>
#include <vector>

#include "numeric/cospi.h"

namespace cheb_reference {

struct Complex {
    double re, im;
};

inline Complex times(Complex a, Complex b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// e^(-2 pi i k / N) = (cos(pi 2k / N), -sin(pi 2k / N)), sin a = cos(pi/2 - a).
inline Complex root(int64_t k, int64_t N) {
    return {numeric::cospi_ratio(2 * k, N), -numeric::cospi_ratio(N - 4 * k, 2 * N)};
}

inline std::vector<double> points(int32_t n, double a, double b) {
    std::vector<double> x;
    for (int32_t k = 0; k < n; ++k) {
        const double c = numeric::cospi_ratio(2 * int64_t(k) + 1, 2 * int64_t(n));
        x.push_back((a + b) * 0.5 + ((b - a) * 0.5) * c);
    }
    return x;
}

inline std::vector<Complex> fft(const std::vector<Complex>& in) {
    const int64_t N = int64_t(in.size());
    std::vector<Complex> out(in.size());
    if (N % 2 == 1) {
        for (int64_t j = 0; j < N; ++j) {
            Complex acc = {0.0, 0.0};
            for (int64_t k = 0; k < N; ++k) {
                const Complex p = times(in[k], root(j * k % N, N));
                acc = {acc.re + p.re, acc.im + p.im};
            }
            out[j] = acc;
        }
        return out;
    }
    std::vector<Complex> even, odd;
    for (int64_t k = 0; k < N; ++k) (k % 2 ? odd : even).push_back(in[k]);
    const std::vector<Complex> E = fft(even), O = fft(odd);
    for (int64_t k = 0; k < N / 2; ++k) {
        const Complex t = times(root(k, N), O[k]);
        out[k] = {E[k].re + t.re, E[k].im + t.im};
        out[k + N / 2] = {E[k].re - t.re, E[k].im - t.im};
    }
    return out;
}

// X_j = sum_k f_k cos(pi j (2k + 1) / (2n)), in the order of cheb/transform.h.
inline std::vector<double> dct(const std::vector<double>& f) {
    const int64_t n = int64_t(f.size());
    std::vector<double> X(f.size());
    if (n % 2 == 1 || n < 16) {
        for (int64_t j = 0; j < n; ++j) {
            double s = 0.0;
            for (int64_t k = 0; k < n; ++k)
                s = s + f[k] * numeric::cospi_ratio(j * (2 * k + 1), 2 * n);
            X[j] = s;
        }
        return X;
    }
    const int64_t h = n / 2;
    std::vector<double> v(f.size());
    for (int64_t k = 0; k < h; ++k) {
        v[k] = f[2 * k];
        v[n - 1 - k] = f[2 * k + 1];
    }
    std::vector<Complex> w;
    for (int64_t k = 0; k < h; ++k) w.push_back({v[2 * k], v[2 * k + 1]});
    const std::vector<Complex> W = fft(w);
    for (int64_t j = 0; j < n; ++j) {
        const Complex a = W[j % h], b = W[(h - j % h) % h];
        const Complex e = {(a.re + b.re) * 0.5, (a.im - b.im) * 0.5};
        const Complex o = {(a.im + b.im) * 0.5, (a.re - b.re) * -0.5};
        const Complex t = times(root(j, n), o);
        const Complex V = {e.re + t.re, e.im + t.im};
        // cos(pi j / 2n) and sin(pi j / 2n) = cos(pi (n - j) / 2n)
        X[j] = numeric::cospi_ratio(j, 2 * n) * V.re + numeric::cospi_ratio(n - j, 2 * n) * V.im;
    }
    return X;
}

// Coefficients of F (n_1 x ... x n_D), axis 1 first.
inline std::vector<double> fit(const std::vector<int32_t>& n, std::vector<double> F) {
    int64_t before = 1, total = 1;
    for (int32_t e : n) total *= e;
    for (std::size_t d = 0; d < n.size(); ++d) {
        const int64_t nd = n[d], after = total / (before * nd);
        for (int64_t r = 0; r < after; ++r)
            for (int64_t p = 0; p < before; ++p) {
                std::vector<double> line;
                for (int64_t k = 0; k < nd; ++k) line.push_back(F[p + before * (k + nd * r)]);
                const std::vector<double> X = dct(line);
                for (int64_t j = 0; j < nd; ++j)
                    F[p + before * (j + nd * r)] =
                        X[j] * (j == 0 ? 1.0 / double(nd) : 2.0 / double(nd));
            }
        before *= nd;
    }
    return F;
}

inline double clenshaw(const std::vector<double>& c, double t) {
    double b = 0.0, b2 = 0.0;
    for (std::size_t j = c.size() - 1; j >= 1; --j) {
        const double b0 = (c[j] + (2.0 * t) * b) - b2;
        b2 = b;
        b = b0;
    }
    return (c[0] + t * b) - b2;
}

// The series at one point: axis 1 reduced over the whole array, then axis 2, ...
inline double value(const std::vector<int32_t>& n, const std::vector<double>& C,
                    const std::vector<double>& a, const std::vector<double>& b,
                    const std::vector<double>& x) {
    std::vector<double> G = C;
    for (std::size_t d = 0; d < n.size(); ++d) {
        const double t = ((x[d] - a[d]) * 2.0) / (b[d] - a[d]) - 1.0;
        std::vector<double> next;
        for (std::size_t r = 0; r < G.size() / std::size_t(n[d]); ++r) {
            std::vector<double> line(G.begin() + r * n[d], G.begin() + (r + 1) * n[d]);
            next.push_back(clenshaw(line, t));
        }
        G = next;
    }
    return G[0];
}

inline std::vector<double> val(const std::vector<int32_t>& n, const std::vector<double>& C,
                               const std::vector<double>& a, const std::vector<double>& b,
                               const std::vector<std::vector<double>>& X) {
    std::vector<double> R;
    for (std::size_t p = 0; p < X[0].size(); ++p) {
        std::vector<double> x;
        for (const auto& xd : X) x.push_back(xd[p]);
        R.push_back(value(n, C, a, b, x));
    }
    return R;
}

inline std::vector<double> grid(const std::vector<int32_t>& n, const std::vector<double>& C,
                                const std::vector<double>& a, const std::vector<double>& b,
                                const std::vector<std::vector<double>>& X) {
    // An empty axis makes an empty grid; the other axes' product may not fit.
    for (const auto& xd : X)
        if (xd.empty()) return {};
    int64_t total = 1;
    for (const auto& xd : X) total *= int64_t(xd.size());
    std::vector<double> R;
    for (int64_t e = 0; e < total; ++e) {
        std::vector<double> x;
        int64_t rest = e;
        for (const auto& xd : X) {
            x.push_back(xd[rest % int64_t(xd.size())]);
            rest /= int64_t(xd.size());
        }
        R.push_back(value(n, C, a, b, x));
    }
    return R;
}

}  // namespace cheb_reference
