// Grid interpolation with query vectors of up to 2^31 - 1 values, on every
// path this processor runs: one query vector, the first or the second of a
// query grid (the second on a node array big enough to be tiled, and on a
// small one, one tile). Each run must end, give the reference's bits and
// write nothing outside its results (tests/limits/long_vectors.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gridlin/multilinear.h"
#include "lane_path_test.h"
#include "limits/long_vectors.h"
#include "limits/repeated_region.h"
#include "gridlin/reference.h"

namespace {

using limits_test::RepeatedRegion;

// Each call on n[0] x n[1] nodes: the second query vector of a grid both on a
// node array big enough to be tiled and on a small one (one tile).
struct Layout : limits_test::LongQuery {
    int32_t n[2];
};

const Layout layouts[] = {
    {{"one query vector", 1, 0}, {5, 7}},
    {{"first of a query grid", 2, 0}, {7, 5}},
    {{"second of a query grid, tiled", 2, 1}, {200, 200}},
    {{"second of a query grid, one tile", 2, 1}, {7, 5}},
};

class LargeCounts : public lane_path_test::LanePathTest {};
LANE_PATH_TESTS(LargeCounts);

TEST_P(LargeCounts, EveryPathRunsToTheEndOfTheLongestQueryVectors) {
    std::mt19937_64 engine(7);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (const int32_t length : limits_test::long_lengths) {
        RepeatedRegion queries(static_cast<uint64_t>(length));
        RepeatedRegion results(static_cast<uint64_t>(length));
        const int32_t start = limits_test::start_of(length);
        for (const Layout& layout : layouts) {
            std::vector<double> g[2], V;
            for (int d = 0; d < 2; ++d)
                for (int32_t j = 0; j < layout.n[d]; ++j) g[d].push_back(0.5 + 0.25 * (d + 1) * j);
            V.resize(static_cast<size_t>(layout.n[0]) * layout.n[1]);
            for (double& v : V) v = value(engine);
            // The long vector's values reach a little beyond its grid.
            const std::vector<double>& axis = g[layout.long_dim()];
            limits_test::fill_queries(queries, axis.front() - 0.3, axis.back() + 0.3);

            const double scalar = 0.9, other = 1.1;
            const double* gp[2] = {g[0].data(), g[1].data()};
            const limits_test::QueryArguments a(layout, queries.data(), &other, length, start);
            gridlin::QueryStart from;
            from.first[0] = a.first[0];
            from.first[1] = a.first[1];
            const auto expected = [&](int32_t i) {
                double x[2];
                limits_test::point_of(layout.queries, layout.long_query, scalar, other,
                                      queries.data()[i], x);
                return gridlin_reference::multilinear_point(2, layout.n, gp, x, V.data());
            };
            SCOPED_TRACE(std::string(layout.name) + ", length " + std::to_string(length));
            limits_test::fill_file(results, limits_test::marker());
            const double* Vp = V.data();
            double* R = results.data();
            gridlin::multilinear_batch(2, layout.queries, 1, layout.n, gp, &scalar, a.m, a.q, &Vp,
                                       &R, from);
            limits_test::expect_only(results, start, length, expected);
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
