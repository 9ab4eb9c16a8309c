// bench/modules/literal_gridlin.h - a second literal baseline for the gridlin
// benchmarks: the stated algorithm as one would write it plainly in C++ for
// speed, beside tests/reference (written to be obviously right).
//
// Still literal: every point and every node array is a fresh evaluation; each
// coordinate is located by the stated steps (std::floor of the offset, the
// limits, then t from the cell's own nodes); the corners are visited with
// dimension 1 fastest, each weight formed left to right ((w_1 * w_2) * w_3)
// ..., each term weight * V(corner) added to a sum from +0.0. What differs from
// the reference is bookkeeping only: 0-based cells and precomputed strides.
// Bit for bit the reference's results.
#pragma once
#include <cmath>
#include <cstdint>

namespace literal_gridlin {

inline double point(int D, const int32_t* n, const double* const* g, const double* x,
                    const double* V) {
  int64_t base = 0, stride[5];
  double w[5][2];
  int64_t step = 1;
  for (int d = 0; d < D; ++d) {
    const double* grid = g[d];
    const double u = std::floor((x[d] - grid[0]) / (grid[1] - grid[0]));
    double c = u + 1.0;
    if (c < 1.0 || std::isnan(u)) c = 1.0;
    if (c > n[d] - 1) c = n[d] - 1;
    const int32_t i = static_cast<int32_t>(c) - 1;  // 0-based cell
    const double t = (x[d] - grid[i]) / (grid[i + 1] - grid[i]);
    w[d][0] = 1.0 - t;
    w[d][1] = t;
    base += i * step;
    stride[d] = step;
    step *= n[d];
  }
  double acc = +0.0;
  for (int corner = 0; corner < (1 << D); ++corner) {
    double weight = w[0][corner & 1] * w[1][(corner >> 1) & 1];
    int64_t at = base + (corner & 1) * stride[0] + ((corner >> 1) & 1) * stride[1];
    for (int d = 2; d < D; ++d) {
      const int c = (corner >> d) & 1;
      weight = weight * w[d][c];
      at += c * stride[d];
    }
    acc = acc + weight * V[at];
  }
  return acc;
}

// Same arguments as gridlin::multilinear_batch.
inline void multilinear_batch(int D, int M, int K, const int32_t* n, const double* const* g,
                              const double* s, const int32_t* m, const double* const* q,
                              const double* const* V, double* const* R) {
  double x[5];
  for (int d = 0; d < D - M; ++d) x[d] = s[d];
  if (M == 1) {
    for (int32_t p = 0; p < m[0]; ++p) {
      x[D - 1] = q[0][p];
      for (int k = 0; k < K; ++k) R[k][p] = point(D, n, g, x, V[k]);
    }
    return;
  }
  for (int32_t b = 0; b < m[1]; ++b)
    for (int32_t a = 0; a < m[0]; ++a) {
      x[D - 2] = q[0][a];
      x[D - 1] = q[1][b];
      for (int k = 0; k < K; ++k) R[k][a + static_cast<int64_t>(m[0]) * b] = point(D, n, g, x, V[k]);
    }
}

}  // namespace literal_gridlin
