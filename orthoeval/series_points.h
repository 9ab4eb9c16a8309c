// orthoeval/series_points.h - what the set-up of a series call
// (orthoeval/series.cpp) hands to the point loops of a path
// (orthoeval/series_lanes.cpp): the prepared tables of every dimension and the
// call's arguments. Types and declarations only, shared by every path's file.
#pragma once
#include <cstdint>

#include "numeric/lane_paths.h"
#include "orthoeval/series.h"

namespace orthoeval {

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

// Scratch of a block: the power table (lanes x max_power_rows) and the powers
// at one coordinate (at least max_power_rows).
struct BlockScratch {
  double* table;
  double* powers;
};

struct Prepared {
  DimTables dim[max_dims];
  const double* basis[max_dims];
  BlockScratch block;    // power table of a block, powers at one coordinate
  double* second_basis;  // a second lane table for dimension D (grid form)
  double* premult;       // room for the premultiplied weights of every series
};

// The grid form after set-up: P[k] holds the premultiplied weights of series
// k (weights values, through the scalar dimensions); the rest as in
// series_eval_grid.
struct GridPoints {
  int dims, queries, series;
  double* const* R;
  const int32_t* m;
  const double* const* q;
  const double* intervals;
  const int32_t* n;
  const double* P[max_series];
  std::int64_t weights;
  const int32_t* first;
};

// The array form after set-up; as in series_eval_array.
struct ArrayPoints {
  int dims, series;
  double* const* R;
  std::int64_t points;
  const double* const* X;
  const double* intervals;
  const int32_t* n;
  const double* const* W;
};

// The point loops on every lane path (orthoeval/series_lanes.cpp), for D
// dimensions (2..5) and M query vectors (1..2).
#define ORTHOEVAL_POINTS(path)                                \
  namespace path {                                            \
  template <int D, int M>                                     \
  void grid_points(const Prepared& p, const GridPoints& c);   \
  template <int D>                                            \
  void array_points(const Prepared& p, const ArrayPoints& c); \
  }
LANE_ALL_PATHS(ORTHOEVAL_POINTS)
#undef ORTHOEVAL_POINTS

}  // namespace orthoeval
