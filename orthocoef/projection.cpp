// orthocoef/projection.cpp - weights of tensor-product series by discrete
// projection of node values onto a power-form basis.
//
// Order of operations (fixes every bit, given numeric::pow):
//   a_d(p)   = X(m_d, p);
//   P_i(x)   = C(i,1)*pow(x,E(i,1)) + ... + C(i,T)*pow(x,E(i,T)), from +0.0, all T terms;
//   S_k      = sum from +0.0 over node tuples in storage order (p_1 fastest) of
//              (((F_k(p) * v_1) * v_2) ...) * v_D,  v_d = P_{i_d}(a_d(p_d));
//   c        = ((s_1(i_1) * s_2(i_2)) ...) * s_D(i_D),  s_d(1) = 1.0/m_d, s_d(i>1) = 2.0/m_d;
//   W_k(i)   = S_k * c.
// Every product, quotient and sum is rounded to double; no FMA, no reassociation.
//
// Special cases: n_d = 0 in some dimension: no weights, nothing is evaluated.
// m_d = 0: no node tuples, S_k = +0.0 and c = +inf, so every weight is NaN.
// NaN and infinities follow IEEE arithmetic and the pow special cases; a term is
// added even when its coefficient or node value is 0 (0 * inf = NaN).
//
// What is shared without changing a rounding:
// - The values P_i(a_d(p)) depend only on (i, d, p): they are tabulated once per
//   call, n_d x m_d per dimension, and reused by a later dimension with the same
//   node count and no more coefficients. Within a row block one pow per distinct
//   exponent (by bit pattern) at an abscissa gives the same values as one per term.
// - Weights are independent: `lanes` consecutive weights (storage order) are
//   summed side by side, one accumulator each, every one receiving its terms in
//   node storage order; each lane is an ordinary IEEE operation on its own
//   weight, whatever the vector width (numeric::lane_path(), chosen once per
//   call; the sums are orthocoef/projection_lanes.cpp). The products start
//   at F_k(p), so nothing is hoisted.
//
// The dimension count is a template parameter (project_weights<D>,
// orthocoef/projection_paths.h), which picks the tensor sums for D; the entry
// with the dimensions at run time (orthocoef/projection_any.cpp) is for tests
// and tools.
#include "orthocoef/projection.h"

#include <algorithm>
#include <cstdint>

#include "numeric/distinct_powers.h"
#include "numeric/lane_block.h"
#include "numeric/lane_paths.h"
#include "orthocoef/projection_paths.h"

namespace orthocoef {

namespace {

// Weights per block (see numeric/tensor_lane_sums.h). Lane tables hold, per
// dimension, the basis value of each lane's weight index at every node:
// element (p, lane) at p * lanes + lane.
using numeric::lanes;

// Basis value table of one dimension: P_i(a(p)) at i + p * rows.
struct ValueTable {
    const double* values;
    int32_t rows;
};

// Tabulates P_1 .. P_n at the m abscissas of row m of X. `work` holds 3 * n * T
// doubles: the distinct exponents of rows 1..n, each term's slot among them,
// and the powers at one abscissa.
void tabulate(int32_t n, int32_t m, int32_t T, const double* C, const double* E, const double* X,
              double* work, double* out) {
    const std::size_t terms = static_cast<std::size_t>(n) * static_cast<std::size_t>(T);
    double* unique = work;
    double* slot = unique + terms;
    double* powers = slot + terms;
    const std::size_t distinct = numeric::index_exponents(E, T, n, T, unique, slot);
    for (int32_t p = 0; p < m; ++p) {
        const double x = X[(m - 1) + static_cast<std::size_t>(p) * T];
        numeric::distinct_powers(x, unique, distinct, powers);
        double* column = out + static_cast<std::size_t>(p) * n;
        for (int32_t i = 0; i < n; ++i) {
            double sum = 0.0;
            for (int32_t t = 0; t < T; ++t) {
                const std::size_t at = i + static_cast<std::size_t>(t) * T;
                const std::size_t s = i + static_cast<std::size_t>(t) * n;
                sum = sum + C[at] * powers[static_cast<std::size_t>(slot[s])];
            }
            column[i] = sum;
        }
    }
}

}  // namespace

std::size_t projection_scratch_size(int dims, const int32_t* n, const int32_t* m, int32_t T) {
    // Per dimension: its value table (n * m) and lane table (lanes * m); then the
    // tabulation work area (3 * max n * T). Computed in 64 bits; SIZE_MAX if the
    // byte count would not fit a size_t.
    const std::uint64_t limit = SIZE_MAX / sizeof(double);
    if (T < 0) return SIZE_MAX;
    std::uint64_t total = 0;
    std::uint64_t largest_n = 0;
    for (int d = 0; d < dims; ++d) {
        if (n[d] < 0 || m[d] < 0) return SIZE_MAX;
        const std::uint64_t nd = static_cast<std::uint64_t>(n[d]);
        const std::uint64_t md = static_cast<std::uint64_t>(m[d]);
        largest_n = std::max(largest_n, nd);
        total += nd * md + static_cast<std::uint64_t>(lanes) * md;  // each < 2^62
        if (total > limit) return SIZE_MAX;
    }
    total += 3 * largest_n * static_cast<std::uint64_t>(T);
    if (total > limit) return SIZE_MAX;
    return static_cast<std::size_t>(total);
}

void project_blocks(int dims, int arrays, double* const* W, const int32_t* n, const int32_t* m,
                    int32_t T, const double* const* F, const double* C, const double* E,
                    const double* X, double* scratch, TensorSums sums) {
    std::int64_t weights = 1;
    for (int d = 0; d < dims; ++d) weights *= n[d];
    if (weights == 0) return;

    // Scratch: per dimension its value table (n_d x m_d) and lane table
    // (m_d x lanes), then the tabulation work area.
    ValueTable table[max_dims];
    double* own_values[max_dims];
    double* lane_table[max_dims];
    double* next = scratch;
    for (int d = 0; d < dims; ++d) {
        own_values[d] = next;
        next += static_cast<std::size_t>(n[d]) * static_cast<std::size_t>(m[d]);
        lane_table[d] = next;
        next += static_cast<std::size_t>(lanes) * static_cast<std::size_t>(m[d]);
    }
    double* work = next;
    for (int d = 0; d < dims; ++d) {
        table[d] = ValueTable{own_values[d], n[d]};
        for (int e = 0; e < d; ++e) {
            if (m[e] == m[d] && n[e] >= n[d]) {  // same abscissas, rows 1..n_d present
                table[d] = table[e];
                break;
            }
        }
        if (table[d].values == own_values[d]) tabulate(n[d], m[d], T, C, E, X, work, own_values[d]);
    }

    // Scale factors, as quotients of 1.0 and 2.0 by the node count.
    double first_scale[max_dims];
    double other_scale[max_dims];
    for (int d = 0; d < dims; ++d) {
        const double md = static_cast<double>(m[d]);
        first_scale[d] = 1.0 / md;
        other_scale[d] = 2.0 / md;
    }

    // S_k of a block: the tensor sum of F_k over the node tuples, with one lane
    // table per dimension.
    const double* const* lanes_in = lane_table;
    double acc[lanes];
    double scale[lanes];
    for (std::int64_t first = 0; first < weights; first += lanes) {
        const int used = static_cast<int>(std::min<std::int64_t>(lanes, weights - first));
        for (int l = 0; l < lanes; ++l) {
            std::int64_t flat = first + std::min(l, used - 1);  // padding repeats the last
            double c = 1.0;
            for (int d = 0; d < dims; ++d) {
                const int32_t i = static_cast<int32_t>(flat % n[d]);
                flat /= n[d];
                const double s = i == 0 ? first_scale[d] : other_scale[d];
                c = d == 0 ? s : c * s;
                const double* values = table[d].values;
                const std::size_t rows = static_cast<std::size_t>(table[d].rows);
                for (int32_t p = 0; p < m[d]; ++p)
                    lane_table[d][static_cast<std::size_t>(p) * lanes + l] = values[i + p * rows];
            }
            scale[l] = c;
        }
        for (int k = 0; k < arrays; ++k) {
            sums(m, F[k], lanes_in, acc);
            for (int l = 0; l < used; ++l) W[k][first + l] = acc[l] * scale[l];
        }
    }
}

}  // namespace orthocoef
