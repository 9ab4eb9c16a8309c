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
#include "orthoeval/series.h"

#include <algorithm>
#include <cstdint>

#include "numeric/distinct_powers.h"
#include "numeric/lane_vector.h"
#include "numeric/tensor_lane_sums.h"

namespace orthoeval {

namespace {

using lane_vector::Pair;
using lane_vector::load;
using lane_vector::store;

// Points per block, and passes of `vectors` vectors of lanes (see
// numeric/tensor_lane_sums.h). Lane tables hold a basis vector per point:
// element (i, lane) at i * lanes + lane.
using tensor_lane_sums::lanes;
using tensor_lane_sums::narrow;
using tensor_lane_sums::vectors;

// One dimension's view of the scratch: the leading n x n blocks of C and E
// (column-major, n rows), the distinct exponents U (sorted by bit pattern) and
// for each term the position of its exponent in U, stored as a double.
struct DimTables {
  int32_t n;
  const double* C;
  const double* U;
  int32_t distinct;
  const double* exponent_slot;
  double* basis;  // lane table, n x lanes
};

// Doubles of scratch one dimension takes (see prepare_dimension).
std::uint64_t dimension_doubles(std::uint64_t n) { return 4 * n * n + lanes * n; }

// Copies the leading blocks of one dimension and indexes its exponents.
void prepare_dimension(int32_t n, const double* C, const double* E, int32_t r,
                       double* scratch, DimTables& dim) {
  const std::size_t block = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
  double* c_block = scratch;
  double* e_block = c_block + block;
  double* unique = e_block + block;
  double* slot = unique + block;
  double* basis = slot + block;
  for (int32_t j = 0; j < n; ++j) {
    for (int32_t i = 0; i < n; ++i) {
      const std::size_t from = static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * r;
      c_block[i + static_cast<std::size_t>(j) * n] = C[from];
      e_block[i + static_cast<std::size_t>(j) * n] = E[from];
    }
  }
  const std::size_t distinct = numeric::index_exponents(e_block, n, n, n, unique, slot);
  dim.n = n;
  dim.C = c_block;
  dim.U = unique;
  dim.distinct = static_cast<int32_t>(distinct);
  dim.exponent_slot = slot;
  dim.basis = basis;
}

// B(i) for one coordinate, written to out[i * stride]. `powers` holds room for
// the distinct exponents.
void basis_from_tables(const DimTables& dim, double t, double* powers, double* out,
                       int stride) {
  numeric::distinct_powers(t, dim.U, static_cast<std::size_t>(dim.distinct), powers);
  const int32_t n = dim.n;
  for (int32_t i = 0; i < n; ++i) out[i * stride] = 0.0;
  for (int32_t j = 0; j < n; ++j) {
    const double* c_col = dim.C + static_cast<std::size_t>(j) * n;
    const double* slot_col = dim.exponent_slot + static_cast<std::size_t>(j) * n;
    for (int32_t i = 0; i < n; ++i) {
      const double term = c_col[i] * powers[static_cast<int32_t>(slot_col[i])];
      out[i * stride] = term + out[i * stride];
    }
  }
}

// Lane table of one dimension for a block of `used` points with coordinates
// x[0 .. used-1]; lanes past `used` repeat the last point's values.
void block_basis(const DimTables& dim, const double* x, int used, const double* interval,
                 double* powers) {
  for (int l = 0; l < used; ++l)
    basis_from_tables(dim, interval_map(x[l], interval[0], interval[1]), powers,
                      dim.basis + l, lanes);
  for (int32_t i = 0; i < dim.n; ++i) {
    double* row = dim.basis + static_cast<std::size_t>(i) * lanes;
    for (int l = used; l < lanes; ++l) row[l] = row[used - 1];
  }
}

// ---- Lane loops of the grid form --------------------------------------------
// Each writes the sums of one series for lanes [first, first + width) of a
// block into out[first ..]. (The array form is a plain tensor sum over lane
// tables: numeric/tensor_lane_sums.h.)

// Grid form, one query vector: P holds the premultiplied weights (through
// dimension D - 1) in index order, `last` the lane table of dimension D.
template <typename V>
LANE_INLINE void prefix_sums_body(std::int64_t inner, int32_t outer, const double* P,
                                  const double* last, int first, double* out) {
  constexpr int per = lane_vector::width<V>();
  V acc[vectors] = {};
  for (int32_t o = 0; o < outer; ++o) {
    const double* lane_row = last + static_cast<std::size_t>(o) * lanes + first;
    V row[vectors];
    for (int v = 0; v < vectors; ++v) row[v] = load<V>(lane_row + v * per);
    const double* p = P + o * inner;
    for (std::int64_t f = 0; f < inner; ++f) {
      const double pv = p[f];
      for (int v = 0; v < vectors; ++v) acc[v] = acc[v] + pv * row[v];
    }
  }
  for (int v = 0; v < vectors; ++v) store(out + first + v * per, acc[v]);
}

// Grid form, two query vectors: P holds the premultiplied weights through
// dimension D - 2, `middle` the basis vector of dimension D - 1 (this row of
// the grid), `last` the lane table of dimension D.
template <typename V>
LANE_INLINE void prefix_middle_sums_body(std::int64_t inner, int32_t mid, int32_t outer,
                                         const double* P, const double* middle,
                                         const double* last, int first, double* out) {
  constexpr int per = lane_vector::width<V>();
  V acc[vectors] = {};
  const double* p = P;
  for (int32_t o = 0; o < outer; ++o) {
    const double* lane_row = last + static_cast<std::size_t>(o) * lanes + first;
    V row[vectors];
    for (int v = 0; v < vectors; ++v) row[v] = load<V>(lane_row + v * per);
    for (int32_t q = 0; q < mid; ++q, p += inner) {
      const double b = middle[q];
      for (std::int64_t f = 0; f < inner; ++f) {
        const double pv = p[f] * b;
        for (int v = 0; v < vectors; ++v) acc[v] = acc[v] + pv * row[v];
      }
    }
  }
  for (int v = 0; v < vectors; ++v) store(out + first + v * per, acc[v]);
}

void prefix_sums_narrow(std::int64_t inner, int32_t outer, const double* P, const double* last,
                        double* out) {
  for (int first = 0; first < lanes; first += narrow)
    prefix_sums_body<Pair>(inner, outer, P, last, first, out);
}
void prefix_middle_sums_narrow(std::int64_t inner, int32_t mid, int32_t outer, const double* P,
                               const double* middle, const double* last, double* out) {
  for (int first = 0; first < lanes; first += narrow)
    prefix_middle_sums_body<Pair>(inner, mid, outer, P, middle, last, first, out);
}

#if LANE_WIDE
using lane_vector::Quad;
LANE_WIDE_TARGET void prefix_sums_wide(std::int64_t inner, int32_t outer, const double* P,
                                       const double* last, double* out) {
  prefix_sums_body<Quad>(inner, outer, P, last, 0, out);
}
LANE_WIDE_TARGET void prefix_middle_sums_wide(std::int64_t inner, int32_t mid, int32_t outer,
                                              const double* P, const double* middle,
                                              const double* last, double* out) {
  prefix_middle_sums_body<Quad>(inner, mid, outer, P, middle, last, 0, out);
}
#endif

// ---- Set-up -----------------------------------------------------------------

struct Prepared {
  DimTables dim[max_dims];
  const double* basis[max_dims];
  double* powers;   // pow values at one coordinate
  double* premult;  // room for the premultiplied weights of every series
};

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
  p.powers = next;
  p.premult = next + largest_block;
  return true;
}

// P(i) = ((W(i) * B_1(i_1)) * ...) * B_S(i_S), in index order, from the scalar
// basis vectors (lane 0 of the first S lane tables).
void premultiply(int dims, int S, const int32_t* n, const double* W, const Prepared& p,
                 double* P) {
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

double interval_map(double x, double lo, double hi) {
  return ((x - lo) * 2.0) / (hi - lo) - 1.0;
}

void basis_values(double t, int32_t n, const double* C, const double* E, int32_t r,
                  double* B) {
  for (int32_t i = 0; i < n; ++i) B[i] = 0.0;
  for (int32_t j = 0; j < n; ++j) {
    for (int32_t i = 0; i < n; ++i) {
      const std::size_t at = static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * r;
      B[i] = C[at] * numeric::pow(t, E[at]) + B[i];
    }
  }
}

std::size_t series_scratch_size(int dims, const int32_t* n, int series) {
  // Per dimension: C and E blocks, distinct exponents, exponent slots (n^2
  // each) and a lane table (lanes * n); the powers at one coordinate (largest
  // n^2); the premultiplied weights (series * n_1 * ... * n_D). Computed in
  // 64 bits; SIZE_MAX if the byte count would not fit a size_t.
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
  total += largest_block + static_cast<std::uint64_t>(series) * weights;
  if (total > limit) return SIZE_MAX;
  return static_cast<std::size_t>(total);
}

void series_eval_grid(int dims, int queries, int series, double* const* R,
                      const int32_t* m, const double* s, const double* const* q,
                      const double* intervals, int32_t r, int32_t /*c*/, const int32_t* n,
                      const double* C, const double* E, const double* const* W,
                      double* scratch) {
  const int32_t count_u = m[0];
  const int32_t count_v = queries == 2 ? m[1] : 1;
  const std::int64_t points = static_cast<std::int64_t>(count_u) * count_v;
  Prepared p;
  if (!prepare(dims, n, C, E, r, scratch, p)) {
    fill_zero(series, R, points);
    return;
  }
  const int scalars = dims - queries;
  for (int d = 0; d < scalars; ++d)
    basis_from_tables(p.dim[d], interval_map(s[d], intervals[2 * d], intervals[2 * d + 1]),
                      p.powers, p.dim[d].basis, lanes);
  std::int64_t weights = 1;
  for (int d = 0; d < dims; ++d) weights *= n[d];
  const double* P[max_series];
  for (int k = 0; k < series; ++k) {
    double* own = p.premult + k * weights;
    premultiply(dims, scalars, n, W[k], p, own);
    P[k] = own;
  }

  [[maybe_unused]] const bool wide = lane_vector::lane_wide_available();
  const int last = dims - 1;
  const DimTables& last_dim = p.dim[last];
  double acc[lanes];
  if (queries == 1) {
    const std::int64_t inner = weights / n[last];
    for (int32_t first = 0; first < count_u; first += lanes) {
      const int used = static_cast<int>(std::min<int32_t>(lanes, count_u - first));
      block_basis(last_dim, q[0] + first, used, intervals + 2 * last, p.powers);
      for (int k = 0; k < series; ++k) {
#if LANE_WIDE
        if (wide) prefix_sums_wide(inner, n[last], P[k], last_dim.basis, acc);
        else
#endif
          prefix_sums_narrow(inner, n[last], P[k], last_dim.basis, acc);
        for (int l = 0; l < used; ++l) R[k][first + l] = acc[l];
      }
    }
    return;
  }

  // Two query vectors: lanes run along the second (dimension D, results
  // N1 apart); the first (dimension D - 1) is taken one value at a time.
  const int middle = dims - 2;
  const DimTables& middle_dim = p.dim[middle];
  const std::int64_t inner = weights / (static_cast<std::int64_t>(n[middle]) * n[last]);
  for (int32_t first = 0; first < count_v; first += lanes) {
    const int used = static_cast<int>(std::min<int32_t>(lanes, count_v - first));
    block_basis(last_dim, q[1] + first, used, intervals + 2 * last, p.powers);
    for (int32_t a = 0; a < count_u; ++a) {
      basis_from_tables(middle_dim,
                        interval_map(q[0][a], intervals[2 * middle], intervals[2 * middle + 1]),
                        p.powers, middle_dim.basis, 1);
      for (int k = 0; k < series; ++k) {
#if LANE_WIDE
        if (wide)
          prefix_middle_sums_wide(inner, n[middle], n[last], P[k], middle_dim.basis,
                                  last_dim.basis, acc);
        else
#endif
          prefix_middle_sums_narrow(inner, n[middle], n[last], P[k], middle_dim.basis,
                                    last_dim.basis, acc);
        double* out = R[k] + a + static_cast<std::int64_t>(count_u) * first;
        for (int l = 0; l < used; ++l) out[static_cast<std::int64_t>(count_u) * l] = acc[l];
      }
    }
  }
}

void series_eval_array(int dims, int series, double* const* R, int64_t points,
                       const double* const* X, const double* intervals, int32_t r,
                       int32_t /*c*/, const int32_t* n, const double* C, const double* E,
                       const double* const* W, double* scratch) {
  Prepared p;
  if (!prepare(dims, n, C, E, r, scratch, p)) {
    fill_zero(series, R, points);
    return;
  }
  // Array form: every dimension has a lane table, so each series is a plain
  // tensor sum of its weights over the lanes.
  const tensor_lane_sums::TensorSums sums =
      tensor_lane_sums::pick_tensor_sums(dims, lane_vector::lane_wide_available());
  double acc[lanes];
  for (std::int64_t first = 0; first < points; first += lanes) {
    const int used = static_cast<int>(std::min<std::int64_t>(lanes, points - first));
    for (int d = 0; d < dims; ++d)
      block_basis(p.dim[d], X[d] + first, used, intervals + 2 * d, p.powers);
    for (int k = 0; k < series; ++k) {
      sums(n, W[k], p.basis, acc);
      for (int l = 0; l < used; ++l) R[k][first + l] = acc[l];
    }
  }
}

}  // namespace orthoeval
