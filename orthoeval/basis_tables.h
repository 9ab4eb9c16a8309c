// orthoeval/basis_tables.h - the basis values of one dimension of a series:
// its coefficient and exponent blocks prepared once per call, then B(i) at
// one coordinate or, in the lanes, for a block of points.
//
// Order of operations (fixes every bit, given numeric::pow):
//   t    = ((x - lo) * 2.0) / (hi - lo) - 1.0, no clamping;
//   B(i) = C(i,1)*pow(t,E(i,1)) + ... + C(i,n)*pow(t,E(i,n)), from +0.0, j ascending,
//          each step term + sum.
// What is shared without changing a rounding: one pow per distinct exponent
// (by bit pattern) at a coordinate (the exponents are indexed once per call,
// in orthoeval/series.cpp); with small non-negative integer exponents
// the powers of a block in one pass (numeric/lane_integer_powers.h), and then
// terms whose coefficient is zero left out where every power is finite (see
// lane_kept_basis_body). Each lane is its own point, whatever the width.
//
// The functions have internal linkage, as in numeric/tensor_lane_sums.h, and
// are templates over the lane vector V (numeric/lane_paths.h): each path's
// file has its own copy, compiled for its instruction set.
#pragma once
#include <cstddef>
#include <cstdint>

#include "numeric/distinct_powers.h"
#include "numeric/lane_integer_powers.h"
#include "numeric/lane_vector.h"
#include "numeric/tensor_lane_sums.h"
#include "orthoeval/lane_layout.h"
#include "orthoeval/series_points.h"

namespace orthoeval {
namespace {

// t of a coordinate (interval_map, inlined in the loops).
inline double map_to_interval(double x, double lo, double hi) {
  return ((x - lo) * 2.0) / (hi - lo) - 1.0;
}

// Rows of a block's power table: a dimension whose powers take more rows
// is evaluated one point at a time.
constexpr int max_power_rows = numeric::lane_power_rows;

// Rows of this dimension's power table.
int32_t power_rows(const DimTables& dim) {
  return dim.power_count > 0 ? dim.power_count : dim.distinct;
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

// Every pass of a block: one with AVX2 quads, two with SSE2 pairs.
template <typename V>
void lane_kept_basis(const DimTables& dim, const double* table) {
  for (int first = 0; first < lanes; first += vectors * lane_vector::width<V>())
    lane_kept_basis_body<V>(dim, table, first);
}

template <typename V>
void lane_basis(const DimTables& dim, const double* table) {
  for (int first = 0; first < lanes; first += vectors * lane_vector::width<V>())
    lane_basis_body<V>(dim, table, first);
}

// t = map_to_interval(x, lo, hi) for a block of lanes, the same operations
// in the lanes.
template <typename V>
LANE_INLINE void lane_map_body(const double* x, double lo, double hi, double* t, int first) {
  constexpr int per = lane_vector::width<V>();
  const double width = hi - lo;
  for (int v = 0; v < vectors; ++v)
    store(t + first + v * per, ((load<V>(x + first + v * per) - lo) * 2.0) / width - 1.0);
}

template <typename V>
void lane_map(const double* x, double lo, double hi, double* t) {
  for (int first = 0; first < lanes; first += vectors * lane_vector::width<V>())
    lane_map_body<V>(x, lo, hi, t, first);
}

// Lane table of one dimension for a block of `used` points with coordinates
// x[0 .. used-1]; lanes past `used` repeat the last point's values.
template <typename V>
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
    lane_map<V>(x, interval[0], interval[1], t);
  } else {
    for (int l = 0; l < used; ++l) t[l] = map_to_interval(x[l], interval[0], interval[1]);
    for (int l = used; l < lanes; ++l) t[l] = t[used - 1];
  }
  if (dim.power_count > 0) {
    if (numeric::lane_integer_powers<V>(t, dim.power_count, work.table)) {
      lane_kept_basis<V>(dim, work.table);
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
  lane_basis<V>(dim, work.table);
}

}  // namespace
}  // namespace orthoeval
