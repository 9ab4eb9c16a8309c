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
#define ORTHOEVAL_POINTS(path)                                  \
    namespace path {                                            \
    template <int D, int M>                                     \
    void grid_points(const Prepared& p, const GridPoints& c);   \
    template <int D>                                            \
    void array_points(const Prepared& p, const ArrayPoints& c); \
    }
LANE_ALL_PATHS(ORTHOEVAL_POINTS)
#undef ORTHOEVAL_POINTS

// The set-up of a call (orthoeval/series.cpp): false when some n_d is 0, and
// every result has been set to +0.0.
bool prepare_grid(int dims, int queries, int series, double* const* R, const int32_t* m,
                  const double* s, const double* const* q, const double* intervals, int32_t r,
                  const int32_t* n, const double* C, const double* E, const double* const* W,
                  double* scratch, const int32_t* first, Prepared& p, GridPoints& call);
bool prepare_array(int dims, int series, double* const* R, int64_t points, const double* const* X,
                   const double* intervals, int32_t r, const int32_t* n, const double* C,
                   const double* E, const double* const* W, double* scratch, Prepared& p,
                   ArrayPoints& call);

// The kernels of series.h, here so that a module instantiates only its own
// configuration (and links only that configuration's point loops).
// (On the given path: numeric::lane_path() for a module, any_lane_path() for
// the entries with the configuration at run time.)
template <int D, int M>
void series_eval_grid_on(numeric::LanePath path, int series, double* const* R, const int32_t* m,
                         const double* s, const double* const* q, const double* intervals,
                         int32_t r, const int32_t* n, const double* C, const double* E,
                         const double* const* W, double* scratch, const int32_t* first) {
    Prepared p;
    GridPoints call;
    if (prepare_grid(D, M, series, R, m, s, q, intervals, r, n, C, E, W, scratch, first, p, call))
        LANE_DISPATCH(path, grid_points<D, M>(p, call));
}

template <int D>
void series_eval_array_on(numeric::LanePath path, int series, double* const* R, int64_t points,
                          const double* const* X, const double* intervals, int32_t r,
                          const int32_t* n, const double* C, const double* E,
                          const double* const* W, double* scratch) {
    Prepared p;
    ArrayPoints call;
    if (prepare_array(D, series, R, points, X, intervals, r, n, C, E, W, scratch, p, call))
        LANE_DISPATCH(path, array_points<D>(p, call));
}

template <int D, int M>
void series_eval_grid(int series, double* const* R, const int32_t* m, const double* s,
                      const double* const* q, const double* intervals, int32_t r, int32_t /*c*/,
                      const int32_t* n, const double* C, const double* E, const double* const* W,
                      double* scratch, const int32_t* first) {
    series_eval_grid_on<D, M>(numeric::lane_path(), series, R, m, s, q, intervals, r, n, C, E, W,
                              scratch, first);
}

template <int D>
void series_eval_array(int series, double* const* R, int64_t points, const double* const* X,
                       const double* intervals, int32_t r, int32_t /*c*/, const int32_t* n,
                       const double* C, const double* E, const double* const* W, double* scratch) {
    series_eval_array_on<D>(numeric::lane_path(), series, R, points, X, intervals, r, n, C, E, W,
                            scratch);
}

}  // namespace orthoeval
