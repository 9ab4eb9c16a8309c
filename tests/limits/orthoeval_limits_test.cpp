// Series evaluation (grid form) with query vectors of up to 2^31 - 1 values:
// one query vector, and the first or the second of a query grid, on every
// lane path, so that every lane width runs to the end. Each run must end,
// give the reference's bits and write nothing outside its results
// (tests/limits/long_vectors.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lane_path_test.h"
#include "limits/long_vectors.h"
#include "limits/repeated_region.h"
#include "orthoeval/series.h"
#include "reference/chebyshev_tables.h"
#include "orthoeval/reference.h"

namespace {

using limits_test::RepeatedRegion;

const limits_test::LongQuery layouts[] = {
    {"one query vector", 1, 0},
    {"first of a query grid", 2, 0},
    {"second of a query grid", 2, 1},
};

class LargeCounts : public lane_path_test::LanePathTest {};
LANE_PATH_TESTS(LargeCounts);

TEST_P(LargeCounts, SeriesRunToTheEndOfTheLongestQueryVectors) {
    constexpr int32_t T = 6;
    const std::vector<double> C = chebyshev_tables::coefficient_table(T);
    const std::vector<double> E = chebyshev_tables::exponent_table(T);
    const int32_t n[2] = {4, 5};
    std::vector<double> W(n[0] * n[1]);
    for (size_t f = 0; f < W.size(); ++f) W[f] = 1.0 / (1.0 + static_cast<double>(f));
    const double intervals[4] = {-1.0, 1.0, -2.0, 3.0};
    std::vector<double> scratch(orthoeval::series_scratch_size(2, n, 1));

    for (const int32_t length : limits_test::long_lengths) {
        RepeatedRegion queries(static_cast<uint64_t>(length));
        RepeatedRegion results(static_cast<uint64_t>(length));
        const int32_t start = limits_test::start_of(length);
        for (const limits_test::LongQuery& layout : layouts) {
            SCOPED_TRACE(std::string(layout.name) + ", length " + std::to_string(length));
            const int long_dim = layout.long_dim();
            // The long vector's values reach a little beyond its interval.
            limits_test::fill_queries(queries, intervals[2 * long_dim] - 0.2,
                                      intervals[2 * long_dim + 1] + 0.2);
            limits_test::fill_file(results, limits_test::marker());

            const double scalar = 0.3, other = 0.7;
            const limits_test::QueryArguments a(layout, queries.data(), &other, length, start);
            const double* Wp = W.data();
            double* R = results.data();
            orthoeval::series_eval_grid(2, layout.queries, 1, &R, a.m, &scalar, a.q, intervals, T,
                                        T, n, C.data(), E.data(), &Wp, scratch.data(), a.first);
            limits_test::expect_only(results, start, length, [&](int32_t i) {
                double x[2];
                limits_test::point_of(layout.queries, layout.long_query, scalar, other,
                                      queries.data()[i], x);
                return orthoeval_reference::series_at(2, x, intervals, T, n, C.data(), E.data(),
                                                      W.data());
            });
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
