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
//   the pass runs in the lanes (lane_integer_powers below); a lane it cannot
//   decide takes numeric::integer_powers.
// - A block's basis values are summed in the lanes, each lane in the order
//   above (j ascending from +0.0), so the basis loop is vectorised too. With
//   integer exponents and every power of the block finite, a term whose
//   coefficient is zero is left out: it is +-0, and adding +-0 to a sum that
//   started at +0.0 never changes it (such a sum is never -0.0).
// - The grid form with one query vector sums two blocks of points at once on
//   AVX2 (twice the independent sums in flight); each lane is still its own.
#include "orthoeval/series.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

// t of a coordinate (interval_map, inlined in the loops).
inline double map_to_interval(double x, double lo, double hi) {
  return ((x - lo) * 2.0) / (hi - lo) - 1.0;
}

// Rows of a block's power table: a dimension whose powers take more rows
// is evaluated one point at a time.
constexpr int max_power_rows = 64;

// One dimension's view of the scratch: the leading n x n blocks of C and E
// (column-major, n rows), the distinct exponents U (sorted by bit pattern) and
// for each term the row of its power in the power table, stored as a double.
// With integer exponents (power_count > 0) that row is the exponent itself and
// the table holds pow(t, 0 .. power_count - 1); otherwise it is the position
// of the exponent in U and the table holds pow(t, U[u]).
struct DimTables {
  int32_t n;
  const double* C;
  const double* U;
  int32_t distinct;
  int32_t power_count;  // 0 unless every exponent is an integer 0 .. 63
  const double* exponent_slot;
  // With integer exponents, each row's terms whose coefficient is not zero:
  // row i has row_length[i] of them, coefficients at kept_C + i * n, table
  // offsets (row of the power table times lanes) at kept_offset + i * n, j
  // ascending.
  const double* row_length;
  const double* kept_C;
  const double* kept_offset;
  double* basis;  // lane table, n x lanes
};

// Rows of this dimension's power table.
int32_t power_rows(const DimTables& dim) {
  return dim.power_count > 0 ? dim.power_count : dim.distinct;
}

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
void prepare_dimension(int32_t n, const double* C, const double* E, int32_t r,
                       double* scratch, DimTables& dim) {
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
        const std::size_t at = static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * n;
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

// The power table at one coordinate: powers[row] (room for power_rows(dim),
// at least max_power_rows).
void point_powers(const DimTables& dim, double t, double* powers) {
  if (dim.power_count > 0)
    numeric::integer_powers(t, dim.power_count, powers);
  else
    numeric::distinct_powers(t, dim.U, static_cast<std::size_t>(dim.distinct), powers);
}

// B(i) for one coordinate, written to out[i * stride]. `powers` holds room for
// the power table (see point_powers).
void basis_from_tables(const DimTables& dim, double t, double* powers, double* out,
                       int stride) {
  point_powers(dim, t, powers);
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

// ---- Powers and basis values of a block of points, in the lanes -------------
//
// lane_integer_powers: table[k * lanes + l] = pow(t_l, k), k = 0 .. count - 1
// (count <= max_power_rows), bit for bit. For |t| in [2^-13, 2^13] the powers
// t^k = t^(k-1) * t are formed in double-double (Dekker's product with
// Veltkamp's split, no FMA; every value within 2^+-819, so every partial
// product is exact): each step errs by at most 4u^2 relative (u = 2^-53, as
// numeric/double_double.h's dd_mul_double), so after at most 62 steps the pair
// (h, l), h = RN(h + l), is within 2^-96 |h| of t^k. h is then the correctly
// rounded t^k whenever h + (l + e) and h + (l - e), e = h * 2^-89, both round
// to h: rounding is monotonic, and the two bracket every value within 2^-90
// |h| of h + l (the rounding of l +- e errs by far less than 2^-90 |h|). A
// lane that fails this test at some k (about 2^-36 of the powers, and every
// exact midpoint) or whose t is out of that range (zero, tiny, huge, infinite,
// NaN) takes numeric::integer_powers, which equals numeric::pow.
#if defined(__GNUC__) || defined(__clang__)
#define LANE_POWERS 1
constexpr double lane_power_square_low = 0x1p-26;  // |t| in [2^-13, 2^13]
constexpr double lane_power_square_high = 0x1p26;

template <typename V, int group>
LANE_INLINE void lane_powers_body(const double* t, int32_t count, double* table,
                                  long long* undecided, int first) {
  using Mask = decltype(V{} != V{});
  constexpr int per = lane_vector::width<V>();
  const double splitter = 134217729.0;  // 2^27 + 1
  V x[group], x_hi[group], x_lo[group], h[group], l[group];
  Mask fail[group];
  for (int v = 0; v < group; ++v) {
    x[v] = load<V>(t + first + v * per);
    const V p = splitter * x[v];
    x_hi[v] = p - (p - x[v]);
    x_lo[v] = x[v] - x_hi[v];
    h[v] = x[v];
    l[v] = V{};
    // Out of range: t^2 outside [2^-26, 2^26], or NaN (false compares).
    const V square = x[v] * x[v];
    fail[v] = ~((square >= lane_power_square_low) & (square <= lane_power_square_high));
    store(table + first + v * per, V{} + 1.0);
    if (count > 1) store(table + lanes + first + v * per, x[v]);
  }
  for (int32_t k = 2; k < count; ++k) {
    double* row = table + static_cast<std::size_t>(k) * lanes + first;
    for (int v = 0; v < group; ++v) {
      const V p = splitter * h[v];
      const V h_hi = p - (p - h[v]);
      const V h_lo = h[v] - h_hi;
      const V ph = h[v] * x[v];
      const V pl =
          (((h_hi * x_hi[v] - ph) + h_hi * x_lo[v]) + h_lo * x_hi[v]) + h_lo * x_lo[v];
      const V s = pl + l[v] * x[v];
      const V nh = ph + s;
      l[v] = s - (nh - ph);
      h[v] = nh;
      // The two brackets round alike exactly when both give nh (one lies
      // above h + l, the other below, and h + l rounds to h).
      const V e = nh * 0x1p-89;
      fail[v] = fail[v] | ((nh + (l[v] + e)) != (nh + (l[v] - e)));
      store(row + v * per, nh);
    }
  }
  for (int v = 0; v < group; ++v)
    std::memcpy(undecided + first + v * per, &fail[v], sizeof fail[v]);
}

// Vectors per pass: all of a block's (fastest as measured, though some pairs
// spill to the stack; fewer chains side by side leave the latency bare).
constexpr int power_group = vectors;

void lane_powers_narrow(const double* t, int32_t count, double* table, long long* undecided) {
  for (int first = 0; first < lanes; first += power_group * lane_vector::width<Pair>())
    lane_powers_body<Pair, power_group>(t, count, table, undecided, first);
}
#if LANE_WIDE
LANE_WIDE_TARGET void lane_powers_wide(const double* t, int32_t count, double* table,
                                       long long* undecided) {
  constexpr int step = power_group * lane_vector::width<lane_vector::Quad>();
  for (int first = 0; first < lanes; first += step)
    lane_powers_body<lane_vector::Quad, power_group>(t, count, table, undecided, first);
}
#endif
#else
#define LANE_POWERS 0
#endif

// Returns true when every power in the table is finite.
bool lane_integer_powers(const double* t, int32_t count, double* table, bool wide) {
  long long undecided[lanes];
  bool finite = true;  // every lane the vector pass decides is finite
#if LANE_POWERS
#if LANE_WIDE
  if (wide) lane_powers_wide(t, count, table, undecided);
  else
#endif
    lane_powers_narrow(t, count, table, undecided);
  (void)wide;
#else
  (void)wide;
  for (int l = 0; l < lanes; ++l) undecided[l] = 1;
#endif
  for (int l = 0; l < lanes; ++l) {
    if (!undecided[l]) continue;
    double own[max_power_rows];
    numeric::integer_powers(t[l], count, own);
    for (int32_t k = 0; k < count; ++k) {
      table[static_cast<std::size_t>(k) * lanes + l] = own[k];
      finite = finite && own[k] - own[k] == 0.0;
    }
  }
  return finite;
}

// basis[i * lanes + l] = B(i) at lane l from the power table, each lane summed
// as basis_from_tables does (j ascending from +0.0, term + sum).
template <typename V>
LANE_INLINE void lane_basis_body(const DimTables& dim, const double* table, int first) {
  constexpr int per = lane_vector::width<V>();
  const int32_t n = dim.n;
  for (int32_t i = 0; i < n; ++i) {
    V acc[vectors] = {};
    for (int32_t j = 0; j < n; ++j) {
      const std::size_t at = static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * n;
      const double c = dim.C[at];
      const double* row =
          table + static_cast<int32_t>(dim.exponent_slot[at]) * lanes + first;
      for (int v = 0; v < vectors; ++v) acc[v] = c * load<V>(row + v * per) + acc[v];
    }
    double* out = dim.basis + static_cast<std::size_t>(i) * lanes + first;
    for (int v = 0; v < vectors; ++v) store(out + v * per, acc[v]);
  }
}

// The same sums over the kept terms only, when every power in the table is
// finite: a dropped term is then (+-0) * p = +-0, and x + (+-0) == x for every
// sum x met here (it starts at +0.0 and never becomes -0.0, as a sum of round
// to nearest is -0.0 only when both operands are).
template <typename V>
LANE_INLINE void lane_kept_basis_body(const DimTables& dim, const double* table, int first) {
  constexpr int per = lane_vector::width<V>();
  const int32_t n = dim.n;
  static_assert(vectors == 4, "four accumulators, named so they stay in registers");
  for (int32_t i = 0; i < n; ++i) {
    V a0 = V{}, a1 = V{}, a2 = V{}, a3 = V{};
    const double* c = dim.kept_C + static_cast<std::size_t>(i) * n;
    const double* offset = dim.kept_offset + static_cast<std::size_t>(i) * n;
    const int32_t kept = static_cast<int32_t>(dim.row_length[i]);
    for (int32_t f = 0; f < kept; ++f) {
      const double* row = table + static_cast<int32_t>(offset[f]) + first;
      const double cf = c[f];
      a0 = cf * load<V>(row) + a0;
      a1 = cf * load<V>(row + per) + a1;
      a2 = cf * load<V>(row + 2 * per) + a2;
      a3 = cf * load<V>(row + 3 * per) + a3;
    }
    double* out = dim.basis + static_cast<std::size_t>(i) * lanes + first;
    store(out, a0);
    store(out + per, a1);
    store(out + 2 * per, a2);
    store(out + 3 * per, a3);
  }
}

void lane_kept_basis_narrow(const DimTables& dim, const double* table) {
  for (int first = 0; first < lanes; first += narrow)
    lane_kept_basis_body<Pair>(dim, table, first);
}
#if LANE_WIDE
LANE_WIDE_TARGET void lane_kept_basis_wide(const DimTables& dim, const double* table) {
  lane_kept_basis_body<lane_vector::Quad>(dim, table, 0);
}
#endif

void lane_basis_narrow(const DimTables& dim, const double* table) {
  for (int first = 0; first < lanes; first += narrow) lane_basis_body<Pair>(dim, table, first);
}
#if LANE_WIDE
LANE_WIDE_TARGET void lane_basis_wide(const DimTables& dim, const double* table) {
  lane_basis_body<lane_vector::Quad>(dim, table, 0);
}
#endif

// t = map_to_interval(x, lo, hi) for a block of lanes, the same operations
// in the lanes.
template <typename V>
LANE_INLINE void lane_map_body(const double* x, double lo, double hi, double* t, int first) {
  constexpr int per = lane_vector::width<V>();
  const double width = hi - lo;
  for (int v = 0; v < vectors; ++v)
    store(t + first + v * per, ((load<V>(x + first + v * per) - lo) * 2.0) / width - 1.0);
}

void lane_map_narrow(const double* x, double lo, double hi, double* t) {
  for (int first = 0; first < lanes; first += narrow) lane_map_body<Pair>(x, lo, hi, t, first);
}
#if LANE_WIDE
LANE_WIDE_TARGET void lane_map_wide(const double* x, double lo, double hi, double* t) {
  lane_map_body<lane_vector::Quad>(x, lo, hi, t, 0);
}
#endif

// Scratch of a block: the power table (lanes x max_power_rows) and the powers
// at one coordinate (at least max_power_rows).
struct BlockScratch {
  double* table;
  double* powers;
  bool wide;
};

// Lane table of one dimension for a block of `used` points with coordinates
// x[0 .. used-1]; lanes past `used` repeat the last point's values.
void block_basis(const DimTables& dim, const double* x, int used, const double* interval,
                 const BlockScratch& work) {
  const int32_t rows = power_rows(dim);
  if (rows > max_power_rows) {
    for (int l = 0; l < used; ++l)
      basis_from_tables(dim, map_to_interval(x[l], interval[0], interval[1]), work.powers,
                        dim.basis + l, lanes);
    for (int32_t i = 0; i < dim.n; ++i) {
      double* row = dim.basis + static_cast<std::size_t>(i) * lanes;
      for (int l = used; l < lanes; ++l) row[l] = row[used - 1];
    }
    return;
  }
  double t[lanes];
  if (used == lanes) {
#if LANE_WIDE
    if (work.wide) lane_map_wide(x, interval[0], interval[1], t);
    else
#endif
      lane_map_narrow(x, interval[0], interval[1], t);
  } else {
    for (int l = 0; l < used; ++l) t[l] = map_to_interval(x[l], interval[0], interval[1]);
    for (int l = used; l < lanes; ++l) t[l] = t[used - 1];
  }
  if (dim.power_count > 0) {
    if (lane_integer_powers(t, dim.power_count, work.table, work.wide)) {
#if LANE_WIDE
      if (work.wide) lane_kept_basis_wide(dim, work.table);
      else
#endif
        lane_kept_basis_narrow(dim, work.table);
      return;
    }
  } else {
    for (int l = 0; l < lanes; ++l) {
      numeric::distinct_powers(t[l], dim.U, static_cast<std::size_t>(dim.distinct),
                               work.powers);
      for (int32_t u = 0; u < rows; ++u)
        work.table[static_cast<std::size_t>(u) * lanes + l] = work.powers[u];
    }
  }
#if LANE_WIDE
  if (work.wide) lane_basis_wide(dim, work.table);
  else
#endif
    lane_basis_narrow(dim, work.table);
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
// the grid: B(q) at middle[q * lanes], a column of its lane table), `last`
// the lane table of dimension D.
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
      const double b = middle[static_cast<std::size_t>(q) * lanes];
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
// Two blocks at once (lane tables last_a, last_b; sums to out_a, out_b):
// twice the independent sums in flight, for the add latency.
// The body is an inlined template, like every lane loop here: compilers that
// check vector arguments before inlining (clang) accept it only that way.
template <typename V>
LANE_INLINE void prefix_sums_pair_body(std::int64_t inner, int32_t outer, const double* P,
                                       const double* last_a, const double* last_b,
                                       double* out_a, double* out_b) {
  constexpr int per = lane_vector::width<V>();
  V a[vectors] = {}, b[vectors] = {};
  for (int32_t o = 0; o < outer; ++o) {
    const double* row_a = last_a + static_cast<std::size_t>(o) * lanes;
    const double* row_b = last_b + static_cast<std::size_t>(o) * lanes;
    V ra[vectors], rb[vectors];
    for (int v = 0; v < vectors; ++v) {
      ra[v] = load<V>(row_a + v * per);
      rb[v] = load<V>(row_b + v * per);
    }
    const double* p = P + o * inner;
    for (std::int64_t f = 0; f < inner; ++f) {
      const double pv = p[f];
      for (int v = 0; v < vectors; ++v) {
        a[v] = a[v] + pv * ra[v];
        b[v] = b[v] + pv * rb[v];
      }
    }
  }
  for (int v = 0; v < vectors; ++v) {
    store(out_a + v * per, a[v]);
    store(out_b + v * per, b[v]);
  }
}
LANE_WIDE_TARGET void prefix_sums_wide_pair(std::int64_t inner, int32_t outer, const double* P,
                                            const double* last_a, const double* last_b,
                                            double* out_a, double* out_b) {
  prefix_sums_pair_body<Quad>(inner, outer, P, last_a, last_b, out_a, out_b);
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
  BlockScratch block;  // power table of a block, powers at one coordinate
  double* second_basis;  // a second lane table for dimension D (grid form)
  double* premult;     // room for the premultiplied weights of every series
};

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
  p.block.wide = lane_vector::lane_wide_available();
  p.second_basis = next + block_doubles(largest_block);
  p.premult = p.second_basis + static_cast<std::size_t>(lanes) * n[dims - 1];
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

double interval_map(double x, double lo, double hi) { return map_to_interval(x, lo, hi); }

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
  total += block_doubles(largest_block) + lanes * last +
           static_cast<std::uint64_t>(series) * weights;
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
                      p.block.powers, p.dim[d].basis, lanes);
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
    int32_t first = 0;
#if LANE_WIDE
    if (wide) {  // two blocks at a time while there are two
      DimTables second = last_dim;
      second.basis = p.second_basis;
      double acc_b[lanes];
      for (; count_u - first > lanes; first += 2 * lanes) {
        const int used_b = static_cast<int>(std::min<int32_t>(lanes, count_u - first - lanes));
        block_basis(last_dim, q[0] + first, lanes, intervals + 2 * last, p.block);
        block_basis(second, q[0] + first + lanes, used_b, intervals + 2 * last, p.block);
        for (int k = 0; k < series; ++k) {
          prefix_sums_wide_pair(inner, n[last], P[k], last_dim.basis, second.basis, acc, acc_b);
          for (int l = 0; l < lanes; ++l) R[k][first + l] = acc[l];
          for (int l = 0; l < used_b; ++l) R[k][first + lanes + l] = acc_b[l];
        }
      }
    }
#endif
    for (; first < count_u; first += lanes) {
      const int used = static_cast<int>(std::min<int32_t>(lanes, count_u - first));
      block_basis(last_dim, q[0] + first, used, intervals + 2 * last, p.block);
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
  // The first's basis vectors come a block of values at a time, as lane
  // table columns.
  for (int32_t first = 0; first < count_v; first += lanes) {
    const int used = static_cast<int>(std::min<int32_t>(lanes, count_v - first));
    block_basis(last_dim, q[1] + first, used, intervals + 2 * last, p.block);
    for (int32_t a = 0; a < count_u; ++a) {
      const int column = a % lanes;
      if (column == 0) {
        const int values = static_cast<int>(std::min<int32_t>(lanes, count_u - a));
        block_basis(middle_dim, q[0] + a, values, intervals + 2 * middle, p.block);
      }
      const double* middle_basis = middle_dim.basis + column;
      for (int k = 0; k < series; ++k) {
#if LANE_WIDE
        if (wide)
          prefix_middle_sums_wide(inner, n[middle], n[last], P[k], middle_basis,
                                  last_dim.basis, acc);
        else
#endif
          prefix_middle_sums_narrow(inner, n[middle], n[last], P[k], middle_basis,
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
      block_basis(p.dim[d], X[d] + first, used, intervals + 2 * d, p.block);
    for (int k = 0; k < series; ++k) {
      sums(n, W[k], p.basis, acc);
      for (int l = 0; l < used; ++l) R[k][first + l] = acc[l];
    }
  }
}

}  // namespace orthoeval
