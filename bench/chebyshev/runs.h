// bench/chebyshev/runs.h - one evaluation of a SeriesWorkload, or one
// projection of a ProjectionWorkload, by the kernel or by a literal baseline.
#pragma once
#include <vector>

#include "bench/chebyshev/literal_projection.h"
#include "bench/chebyshev/literal_series.h"
#include "bench/chebyshev/workloads.h"
#include "bench/same_bits.h"
#include "orthocoef/projection.h"
#include "orthoeval/series.h"

namespace chebyshev_bench {

// K result arrays of the workload's points.
inline std::vector<std::vector<double>> results_for(const SeriesWorkload& w) {
    // Assumes w.points is the count the workload's constructor settled on, which for M = 2 is m[0]
    // * m[1]: 50,000 points become 100 x 500.
    return std::vector<std::vector<double>>(w.K, std::vector<double>(w.points));
}

// Evaluates the whole workload once. The results must come from results_for(w) and scratch from
// kernel_scratch(w), since only raw pointers are passed on and the sizes are not checked here.
inline void run_kernel(const SeriesWorkload& w, std::vector<std::vector<double>>& results,
                       double* scratch) {
    // The pointer tables refer to the vectors' own storage and live only for this call; the const
    // workload selects the read-only overload of pointers.
    const auto R = pointers(results);
    const auto q = pointers(w.query);
    const auto W = pointers(w.W);
    // With M = 0, query holds D coordinate arrays and there are no scalars, so the point count is
    // passed itself; w.m stays {0, 0} in that form.
    if (w.M == 0)
        orthoeval::series_eval_array(w.D, w.K, R.data(), w.points, q.data(), w.intervals.data(),
                                     w.r(), w.c(), w.n.data(), w.C.data(), w.E.data(), W.data(),
                                     scratch);
    else
        orthoeval::series_eval_grid(w.D, w.M, w.K, R.data(), w.m, w.scalars.data(), q.data(),
                                    w.intervals.data(), w.r(), w.c(), w.n.data(), w.C.data(),
                                    w.E.data(), W.data(), scratch);
}

// The size depends on D, n and K but not on the number of points, so one buffer serves repeated
// calls on the same workload.
inline std::vector<double> kernel_scratch(const SeriesWorkload& w) {
    return std::vector<double>(orthoeval::series_scratch_size(w.D, w.n.data(), w.K));
}

// Takes the same branch as run_kernel on the same data, without scratch. Pow selects the power
// function; NumericPow is the choice whose results are meant for same_bits.
template <class Pow>
void run_literal(const SeriesWorkload& w, std::vector<std::vector<double>>& results) {
    const auto R = pointers(results);
    const auto q = pointers(w.query);
    const auto W = pointers(w.W);
    if (w.M == 0)
        literal_series::series_eval_array<Pow>(w.D, w.K, R.data(), w.points, q.data(),
                                               w.intervals.data(), w.r(), w.c(), w.n.data(),
                                               w.C.data(), w.E.data(), W.data());
    else
        literal_series::series_eval_grid<Pow>(w.D, w.M, w.K, R.data(), w.m, w.scalars.data(),
                                              q.data(), w.intervals.data(), w.r(), w.c(),
                                              w.n.data(), w.C.data(), w.E.data(), W.data());
}

// One value per coefficient tuple, n[0] * n[1] * n[2] in each of the K arrays: 16 per dimension
// gives 4096.
inline std::vector<std::vector<double>> weights_for(const ProjectionWorkload& w) {
    return std::vector<std::vector<double>>(w.K, std::vector<double>(w.weights()));
}

inline std::vector<double> kernel_scratch(const ProjectionWorkload& w) {
    return std::vector<double>(
        orthocoef::projection_scratch_size(w.D, w.n.data(), w.m.data(), w.T));
}

// The node values in w.F are only read, so the kernel and the literal loops can run in turn on one
// workload.
inline void run_kernel(const ProjectionWorkload& w, std::vector<std::vector<double>>& weights,
                       double* scratch) {
    const auto W = pointers(weights);
    const auto F = pointers(w.F);
    orthocoef::project_weights(w.D, w.K, W.data(), w.n.data(), w.m.data(), w.T, F.data(),
                               w.C.data(), w.E.data(), w.X.data(), scratch);
}

// D is not passed because the literal loops are fixed at three dimensions. K must be 1 to 4, as
// the sums of a weight tuple go into an array of four.
inline void run_literal(const ProjectionWorkload& w, std::vector<std::vector<double>>& weights) {
    const auto W = pointers(weights);
    const auto F = pointers(w.F);
    literal_projection::project_weights_3d(w.K, W.data(), w.n.data(), w.m.data(), w.T, F.data(),
                                           w.C.data(), w.E.data(), w.X.data());
}

using bench_bits::same_bits;

}  // namespace chebyshev_bench
