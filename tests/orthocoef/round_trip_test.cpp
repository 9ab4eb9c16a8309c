// Round trip through both kernels: exp(x) cos(2y) sampled at the Chebyshev
// zeros of a box, projected onto Chebyshev weights and evaluated again at
// points of the box (grid form, two query vectors). The error falls with the
// number of coefficients until rounding in the power-form basis takes over.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "orthocoef/projection.h"
#include "orthoeval/series.h"
#include "reference/chebyshev_tables.h"

namespace {

double sampled(double x, double y) { return std::exp(x) * std::cos(2.0 * y); }

// Largest error at a 23 x 19 grid of points of the box with `count`
// coefficients per dimension from `nodes` Chebyshev zeros per dimension.
double round_trip_error(int32_t count, int32_t nodes,
                        const double* box) {  // box: lo_1, hi_1, lo_2, hi_2
    const int32_t T = nodes + 1;
    const auto C = chebyshev_tables::coefficient_table(T);
    const auto E = chebyshev_tables::exponent_table(T);
    const auto X = chebyshev_tables::abscissa_table(T);
    auto physical = [&](int d, double a) {
        return box[2 * d] + (a + 1.0) * (box[2 * d + 1] - box[2 * d]) / 2.0;
    };
    std::vector<double> F(static_cast<std::size_t>(nodes) * nodes);
    for (int32_t q = 0; q < nodes; ++q)
        for (int32_t p = 0; p < nodes; ++p)
            F[p + q * nodes] =
                sampled(physical(0, X[(nodes - 1) + p * T]), physical(1, X[(nodes - 1) + q * T]));

    const int32_t n[] = {count, count}, m[] = {nodes, nodes};
    std::vector<double> W(static_cast<std::size_t>(count) * count);
    double* weights_out[] = {W.data()};
    const double* node_arrays[] = {F.data()};
    std::vector<double> scratch(orthocoef::projection_scratch_size(2, n, m, T));
    orthocoef::project_weights(2, 1, weights_out, n, m, T, node_arrays, C.data(), E.data(),
                               X.data(), scratch.data());

    std::vector<double> u(23), v(19);
    for (std::size_t a = 0; a < u.size(); ++a) u[a] = box[0] + (box[1] - box[0]) * a / 22.0;
    for (std::size_t b = 0; b < v.size(); ++b) v[b] = box[2] + (box[3] - box[2]) * b / 18.0;
    const int32_t lengths[] = {23, 19};
    const double* q[] = {u.data(), v.data()};
    std::vector<double> R(23 * 19);
    double* results[] = {R.data()};
    const double* weights_in[] = {W.data()};
    std::vector<double> eval_scratch(orthoeval::series_scratch_size(2, n));
    orthoeval::series_eval_grid(2, 2, 1, results, lengths, nullptr, q, box, T, T, n, C.data(),
                                E.data(), weights_in, eval_scratch.data());
    double worst = 0.0;
    for (int32_t b = 0; b < 19; ++b)
        for (int32_t a = 0; a < 23; ++a)
            worst = std::max(worst, std::fabs(R[a + 23 * b] - sampled(u[a], v[b])));
    return worst;
}

TEST(RoundTrip, ProjectedWeightsReproduceTheSampledFunction) {
    // On [0, 1]^2 the truncation error falls below 1e-12 near 12 coefficients;
    // beyond about 14 the power-form basis (coefficients up to 2^(n-2) with
    // cancelling signs) costs more in rounding than the extra terms gain.
    const double box[] = {0.0, 1.0, 0.0, 1.0};
    const int32_t nodes = 20;
    const int32_t counts[] = {4, 8, 10, 12, 14, 16, 20};
    std::vector<double> errors;
    for (int32_t count : counts) {
        errors.push_back(round_trip_error(count, nodes, box));
        char line[96];
        std::snprintf(line, sizeof line, "%d coefficients from %d nodes: max error %.3g", count,
                      nodes, errors.back());
        std::printf("%s\n", line);
        RecordProperty("coefficients_" + std::to_string(count), line);
    }
    for (std::size_t c = 1; c < 4; ++c) EXPECT_LT(errors[c], errors[c - 1] * 1e-2);
    EXPECT_LT(errors[3], 1e-11);
    EXPECT_LT(errors[4], 2e-12);
    for (double e : errors) EXPECT_LT(e, 1e-2);
}

}  // namespace
