// orthocoef/projection.h - weights of tensor-product series from values sampled
// at the nodes of a D-dimensional grid, by discrete projection (D = 2..5, K = 1..4).
//
// W_k(i) = (((s_1(i_1) * s_2(i_2)) ...) * s_D(i_D)) applied to
//          S_k = sum over node tuples p (p_1 fastest), from +0.0, of
//          (((F_k(p) * v_1) * v_2) ...) * v_D,   v_d = P_{i_d}(X(m_d, p_d)),
// P_i(x) = sum over t = 1..T, from +0.0, of C(i,t) * pow(x, E(i,t));
// s_d(1) = 1.0 / m_d, s_d(i > 1) = 2.0 / m_d. pow is numeric::pow.
// No fused multiply-add, no reordered sum.
//
// Sizes are trusted: n_d <= T, tables T x T, node arrays m_1 * ... * m_D values,
// all products within signed 32-bit.
#pragma once
#include <cstddef>
#include <cstdint>

#include "numeric/kernel_limits.h"

namespace orthocoef {

using numeric::max_arrays;
using numeric::max_dims;

// Doubles of scratch project_weights needs (the caller provides it; kernels
// allocate nothing). SIZE_MAX when the size in bytes would not fit a size_t:
// the caller must refuse the call then.
std::size_t projection_scratch_size(int dims, const int32_t* n, const int32_t* m, int32_t T);

// D dimensions (2..5), fixed when the module is compiled, is
// project_weights<D> (orthocoef/projection_paths.h); `arrays` sampled arrays
// F[0 .. arrays-1] give the weights W[0 .. arrays-1].
// The same with the dimensions chosen at run time (tests and tools); other
// counts than 2..5 evaluate nothing.
void project_weights(int dims, int arrays, double* const* W, const int32_t* n, const int32_t* m,
                     int32_t T, const double* const* F, const double* C, const double* E,
                     const double* X, double* scratch);

}  // namespace orthocoef
