// orthoeval/series.cpp - evaluation of K tensor-product series in power-form
// bases at query points.
//
// Order of operations (fixes every bit, given numeric::pow):
//   t    = ((x - lo) * 2.0) / (hi - lo) - 1.0, no clamping;
//   B(i) = C(i,1)*pow(t,E(i,1)) + ... + C(i,n)*pow(t,E(i,n)), from +0.0, j ascending;
//   s_k  = sum from +0.0, i_D outermost .. i_1 innermost, of
//          ((W_k(i) * B_1(i_1)) * B_2(i_2)) ... * B_D(i_D).
// Every product and sum is rounded to double; no FMA, no reassociation.
//
// Special cases: if any n_d is 0 every result is +0.0. NaN and infinities follow
// IEEE arithmetic and the pow special cases (hi == lo gives t = +-inf or NaN).
//
// What is shared without changing a rounding:
// - pow is pure, so within one dimension's block one pow per distinct exponent
//   (by bit pattern) at a coordinate gives the same values as one per term.
// - The scalar coordinates are the leading dimensions, so every term's product
//   begins with the same factors at every point of the grid form:
//   ((W_k(i) * B_1(i_1)) * ...) * B_(D-M)(i_(D-M)) is formed once per call for
//   every index tuple ("premultiplied weights"); each point then continues the
//   product with its own factors, in order. Nothing else is hoisted: a product
//   of basis values alone is never formed, as it would regroup the product.
// - Points are independent, so `lanes` points are summed side by side, one
//   accumulator each (which also breaks the add latency chain); each lane is an
//   ordinary IEEE operation on its own point, whatever the vector width.
// - When a dimension's exponents are all small non-negative integers (the
//   usual tables), pow(t, 0 .. count-1) are all taken in one pass and the
//   terms pick theirs: pow(t, k) is a correctly rounded integer power, so any
//   way of getting that rounding gives the same bits. For a block of points
//   the pass runs in the lanes (numeric/lane_integer_powers.h); a lane it
//   cannot decide takes numeric::integer_powers.
// - A block's basis values are summed in the lanes, each lane in the order
//   above (j ascending from +0.0), so the basis loop is vectorised too. With
//   integer exponents and every power of the block finite, a term whose
//   coefficient is zero is left out: it is +-0, and adding +-0 to a sum that
//   started at +0.0 never changes it (such a sum is never -0.0).
// - The grid form with one query vector sums two blocks of points at once on
//   AVX2 (twice the independent sums in flight); each lane is still its own.
//   The lane width is the path's: it never changes a value.
//
// Here are the set-up of a call and the two drivers; the point loops are
// orthoeval/series_lanes.cpp, one body compiled per lane path, run on
// numeric::lane_path() (chosen once per call).
#include "orthoeval/series.h"

#include <algorithm>
#include <cstdint>

#include "numeric/distinct_powers.h"
#include "numeric/lane_block.h"
#include "numeric/lane_paths.h"
#include "orthoeval/basis_tables.h"
#include "orthoeval/series_points.h"

namespace orthoeval {

namespace {

// Doubles of scratch one dimension takes (see prepare_dimension).
std::uint64_t dimension_doubles(std::uint64_t n) { return 4 * n * n + lanes * n + n; }

// pow(t, k) for k = 0 .. count - 1 costs about one double-double product per
// power, against a full power per distinct exponent: worth it unless the
// exponents are few and far apart.
bool integer_exponents(const double* U, std::size_t distinct, int32_t* count) {
    double largest = 0.0;
    for (std::size_t u = 0; u < distinct; ++u) {
        const double e = U[u];
        if (!(e >= 0.0 && e < max_power_rows && e == static_cast<double>(static_cast<int>(e))))
            return false;
        largest = std::max(largest, e);
    }
    *count = static_cast<int32_t>(largest) + 1;
    return *count <= 8 * static_cast<int32_t>(distinct) + 8;
}

// Copies the leading blocks of one dimension and indexes its exponents.
void prepare_dimension(int32_t n, const double* C, const double* E, int32_t r, double* scratch,
                       DimTables& dim) {
    const std::size_t block = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    double* c_block = scratch;
    double* e_block = c_block + block;
    double* unique = e_block + block;
    double* slot = unique + block;
    double* basis = slot + block;
    double* row_length = basis + static_cast<std::size_t>(lanes) * n;
    for (int32_t j = 0; j < n; ++j) {
        for (int32_t i = 0; i < n; ++i) {
            const std::size_t from = static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * r;
            c_block[i + static_cast<std::size_t>(j) * n] = C[from];
            e_block[i + static_cast<std::size_t>(j) * n] = E[from];
        }
    }
    const std::size_t distinct = numeric::index_exponents(e_block, n, n, n, unique, slot);
    int32_t count = 0;
    if (integer_exponents(unique, distinct, &count)) {
        // -0.0 and +0.0 both take row 0: pow(t, -0.0) == pow(t, +0.0) == 1.
        for (std::size_t f = 0; f < block; ++f)
            slot[f] = static_cast<double>(static_cast<int>(e_block[f]));
        // The kept terms go where E's copy and the distinct exponents were: with
        // integer exponents neither is read again.
        double* kept_C = e_block;
        double* kept_offset = unique;
        for (int32_t i = 0; i < n; ++i) {
            int32_t kept = 0;
            for (int32_t j = 0; j < n; ++j) {
                const std::size_t at =
                    static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * n;
                if (c_block[at] == 0.0) continue;
                kept_C[static_cast<std::size_t>(i) * n + kept] = c_block[at];
                kept_offset[static_cast<std::size_t>(i) * n + kept] = slot[at] * lanes;
                ++kept;
            }
            row_length[i] = kept;
        }
        dim.row_length = row_length;
        dim.kept_C = kept_C;
        dim.kept_offset = kept_offset;
    } else {
        count = 0;
        dim.row_length = dim.kept_C = dim.kept_offset = nullptr;
    }
    dim.n = n;
    dim.C = c_block;
    dim.U = unique;
    dim.distinct = static_cast<int32_t>(distinct);
    dim.power_count = count;
    dim.exponent_slot = slot;
    dim.basis = basis;
}

// Doubles of the block scratch, for coefficient blocks of at most
// `largest_block` terms.
std::uint64_t block_doubles(std::uint64_t largest_block) {
    return lanes * max_power_rows + std::max<std::uint64_t>(largest_block, max_power_rows);
}

// Returns false when some n_d is 0.
bool prepare(int dims, const int32_t* n, const double* C, const double* E, int32_t r,
             double* scratch, Prepared& p) {
    for (int d = 0; d < dims; ++d)
        if (n[d] == 0) return false;
    double* next = scratch;
    std::size_t largest_block = 0;
    for (int d = 0; d < dims; ++d) {
        prepare_dimension(n[d], C, E, r, next, p.dim[d]);
        p.basis[d] = p.dim[d].basis;
        next += dimension_doubles(static_cast<std::uint64_t>(n[d]));
        largest_block = std::max(largest_block, static_cast<std::size_t>(n[d]) * n[d]);
    }
    p.block.table = next;
    p.block.powers = next + lanes * max_power_rows;
    p.second_basis = next + block_doubles(largest_block);
    p.premult = p.second_basis + static_cast<std::size_t>(lanes) * n[dims - 1];
    return true;
}

// P(i) = ((W(i) * B_1(i_1)) * ...) * B_S(i_S), in index order, from the scalar
// basis vectors (lane 0 of the first S lane tables).
void premultiply(int dims, int S, const int32_t* n, const double* W, const Prepared& p, double* P) {
    std::int64_t count = 1;
    for (int d = 0; d < dims; ++d) count *= n[d];
    int32_t index[max_dims] = {};
    for (std::int64_t f = 0; f < count; ++f) {
        double t = W[f];
        for (int d = 0; d < S; ++d) t = t * p.basis[d][static_cast<std::size_t>(index[d]) * lanes];
        P[f] = t;
        for (int d = 0; d < dims; ++d) {  // odometer, index 1 fastest
            if (++index[d] < n[d]) break;
            index[d] = 0;
        }
    }
}

void fill_zero(int series, double* const* R, std::int64_t count) {
    for (int k = 0; k < series; ++k)
        for (std::int64_t e = 0; e < count; ++e) R[k][e] = 0.0;
}

}  // namespace

double interval_map(double x, double lo, double hi) { return map_to_interval(x, lo, hi); }

std::size_t series_scratch_size(int dims, const int32_t* n, int series) {
    // Per dimension: C and E blocks, distinct exponents, exponent slots (n^2
    // each), a lane table (lanes * n) and row lengths (n); a block's power
    // table (lanes x max_power_rows) and the powers at one coordinate (largest
    // n^2, at least max_power_rows); a second lane table of dimension D
    // (lanes * n_D); the premultiplied weights (series * n_1 * ... * n_D).
    // Computed in 64 bits; SIZE_MAX if the byte count would not fit a size_t.
    const std::uint64_t limit = SIZE_MAX / sizeof(double);
    if (series < 0) return SIZE_MAX;
    std::uint64_t total = 0, largest_block = 0, weights = 1;
    for (int d = 0; d < dims; ++d) {
        if (n[d] < 0) return SIZE_MAX;
        const std::uint64_t nd = static_cast<std::uint64_t>(n[d]);
        if (nd * nd > limit) return SIZE_MAX;  // then nothing below passes 2^64
        largest_block = std::max(largest_block, nd * nd);
        total += dimension_doubles(nd);
        weights *= nd;
        if (total > limit || weights > limit) return SIZE_MAX;
    }
    const std::uint64_t last = dims > 0 ? static_cast<std::uint64_t>(n[dims - 1]) : 0;
    total +=
        block_doubles(largest_block) + lanes * last + static_cast<std::uint64_t>(series) * weights;
    if (total > limit) return SIZE_MAX;
    return static_cast<std::size_t>(total);
}

bool prepare_grid(int dims, int queries, int series, double* const* R, const int32_t* m,
                  const double* s, const double* const* q, const double* intervals, int32_t r,
                  const int32_t* n, const double* C, const double* E, const double* const* W,
                  double* scratch, const int32_t* first_value, Prepared& p, GridPoints& call) {
    const int32_t count_u = m[0];
    const int32_t count_v = queries == 2 ? m[1] : 1;
    const std::int64_t points = static_cast<std::int64_t>(count_u) * count_v;
    if (!prepare(dims, n, C, E, r, scratch, p)) {
        fill_zero(series, R, points);
        return false;
    }
    const int scalars = dims - queries;
    for (int d = 0; d < scalars; ++d)
        basis_from_tables(p.dim[d], interval_map(s[d], intervals[2 * d], intervals[2 * d + 1]),
                          p.block.powers, p.dim[d].basis, lanes);
    std::int64_t weights = 1;
    for (int d = 0; d < dims; ++d) weights *= n[d];
    call = GridPoints{dims, queries, series, R, m, q, intervals, n, {}, weights, first_value};
    for (int k = 0; k < series; ++k) {
        double* own = p.premult + k * weights;
        premultiply(dims, scalars, n, W[k], p, own);
        call.P[k] = own;
    }
    return true;
}

bool prepare_array(int dims, int series, double* const* R, int64_t points, const double* const* X,
                   const double* intervals, int32_t r, const int32_t* n, const double* C,
                   const double* E, const double* const* W, double* scratch, Prepared& p,
                   ArrayPoints& call) {
    if (!prepare(dims, n, C, E, r, scratch, p)) {
        fill_zero(series, R, points);
        return false;
    }
    call = ArrayPoints{dims, series, R, points, X, intervals, n, W};
    return true;
}

}  // namespace orthoeval
