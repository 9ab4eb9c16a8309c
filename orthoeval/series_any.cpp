// orthoeval/series_any.cpp - series evaluation with the dimensions and the
// form chosen at run time (tests and tools), in an object of its own so that
// no module links every configuration.
#include "orthoeval/series.h"
#include "orthoeval/series_points.h"

namespace orthoeval {

// Maps run-time counts onto the compiled template instances: each entry switches on its counts and
// hands its arguments, with the path from numeric::any_lane_path(), to series_eval_grid_on or
// series_eval_array_on. The table column count c is dropped on the way. For counts without a case,
// both return with R and scratch untouched.
void series_eval_grid(int dims, int queries, int series, double* const* R, const int32_t* m,
                      const double* s, const double* const* q, const double* intervals, int32_t r,
                      int32_t c, const int32_t* n, const double* C, const double* E,
                      const double* const* W, double* scratch, const int32_t* first_value) {
    (void)c;
    // Both counts go into one decimal key, so dims = 4 with queries = 2 selects case 42. The key
    // is unambiguous only while queries is a single digit.
    switch (dims * 10 + queries) {
// The parameter is m_ because the body also passes the array m; a macro parameter named m would
// replace that argument with the number.
#define ORTHOEVAL_GRID(d, m_)                                                                      \
    case d * 10 + m_:                                                                              \
        return series_eval_grid_on<d, m_>(numeric::any_lane_path(), series, R, m, s, q, intervals, \
                                          r, n, C, E, W, scratch, first_value);
        ORTHOEVAL_GRID(2, 1)
        ORTHOEVAL_GRID(2, 2)
        ORTHOEVAL_GRID(3, 1)
        ORTHOEVAL_GRID(3, 2)
        ORTHOEVAL_GRID(4, 1)
        ORTHOEVAL_GRID(4, 2)
        ORTHOEVAL_GRID(5, 1)
        ORTHOEVAL_GRID(5, 2)
#undef ORTHOEVAL_GRID
        default: return;
    }
}

void series_eval_array(int dims, int series, double* const* R, int64_t points,
                       const double* const* X, const double* intervals, int32_t r, int32_t c,
                       const int32_t* n, const double* C, const double* E, const double* const* W,
                       double* scratch) {
    (void)c;
    const numeric::LanePath path = numeric::any_lane_path();
    switch (dims) {
        case 2:
            return series_eval_array_on<2>(path, series, R, points, X, intervals, r, n, C, E, W,
                                           scratch);
        case 3:
            return series_eval_array_on<3>(path, series, R, points, X, intervals, r, n, C, E, W,
                                           scratch);
        case 4:
            return series_eval_array_on<4>(path, series, R, points, X, intervals, r, n, C, E, W,
                                           scratch);
        case 5:
            return series_eval_array_on<5>(path, series, R, points, X, intervals, r, n, C, E, W,
                                           scratch);
        // R keeps its old contents here, whereas a zero n_d makes prepare_array fill R with 0.0.
        default: return;
    }
}

}  // namespace orthoeval
