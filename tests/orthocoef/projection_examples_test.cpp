// Worked cases of the projection: the mean at order 0, a 2-D case with exact
// weights, unit weights of Chebyshev products, zero abscissas with zero and
// negative exponents, empty and zero counts, and independence of the arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "orthocoef/projection.h"
#include "orthoeval/bits.h"
#include "reference/chebyshev_tables.h"

namespace {

using series_test::bits_of;
using series_test::show;

// Owns the counts and the three T x T tables of one problem. The tables are stored by columns: row
// r, column c (both from 0) sits at r + c * T. T and the tables are derived from m in the
// constructor, so changing m afterwards leaves them stale.
struct Projection {
    int dims;
    std::vector<int32_t> n, m;
    int32_t T;
    std::vector<double> C, E, X;

    Projection(std::vector<int32_t> counts, std::vector<int32_t> nodes)
        : dims(static_cast<int>(counts.size())), n(counts), m(nodes) {
        T = 1;
        // T ends up one above the largest node count, so row m[d] - 1 exists for each nonzero
        // count: nodes {5, 6} give T = 7 and use abscissa rows 4 and 5. It must be final before
        // the tables are built.
        for (int32_t v : m) T = std::max(T, v + 1);
        C = chebyshev_tables::coefficient_table(T);
        E = chebyshev_tables::exponent_table(T);
        X = chebyshev_tables::abscissa_table(T);
    }
    int64_t weights() const {
        int64_t w = 1;
        for (int32_t v : n) w *= v;
        return w;
    }
    int64_t nodes() const {
        int64_t p = 1;
        for (int32_t v : m) p *= v;
        return p;
    }
    // The abscissas for a count of m[d] lie along row m[d] - 1, so consecutive nodes are T apart
    // in memory. A dimension with m[d] = 0 has no such row and must not be asked for.
    double abscissa(int d, int32_t p) const { return X[(m[d] - 1) + static_cast<int64_t>(p) * T]; }

    // Each array in F must hold at least nodes() values, with dimension 1 varying fastest. The
    // result has one weight array per input array, in the same order.
    std::vector<std::vector<double>> run(const std::vector<std::vector<double>>& F,
                                         double fill = -3.0) const {
        // The nonzero fill exposes a weight that the kernel skipped or added onto, which a zeroed
        // array could hide.
        std::vector<std::vector<double>> W(F.size(), std::vector<double>(weights(), fill));
        std::vector<double*> slots;
        // These pointers refer to the buffers inside W, so W must not be resized before the kernel
        // has run.
        for (auto& w : W) slots.push_back(w.data());
        std::vector<const double*> in;
        for (const auto& f : F) in.push_back(f.data());
        std::vector<double> scratch(
            orthocoef::projection_scratch_size(dims, n.data(), m.data(), T));
        orthocoef::project_weights(dims, static_cast<int>(F.size()), slots.data(), n.data(),
                                   m.data(), T, in.data(), C.data(), E.data(), X.data(),
                                   scratch.data());
        return W;
    }
};

std::vector<double> ramp(int64_t count, double scale) {
    std::vector<double> f(count);
    // The argument starts at scale rather than 0, so the first value is not a plain zero.
    for (int64_t e = 0; e < count; ++e) f[e] = std::sin(scale * static_cast<double>(e + 1));
    return f;
}

TEST(ProjectionExamples, OrderZeroGivesTheMean) {
    for (const auto& nodes :
         std::vector<std::vector<int32_t>>{{3, 5}, {7, 1, 2}, {2, 3, 2, 4}, {3, 2, 1, 2, 3}}) {
        Projection p(std::vector<int32_t>(nodes.size(), 1), nodes);
        const auto F = ramp(p.nodes(), 0.77);
        double sum = 0.0;
        for (double f : F) sum = sum + f;
        // The comparison is bitwise, so the scale has to be built in the same order of roundings:
        // for nodes {3, 5} it is (1/3) * (1/5), which need not equal 1/15 to the last bit. The sum
        // likewise runs in storage order.
        double c = 1.0 / static_cast<double>(nodes[0]);
        for (std::size_t d = 1; d < nodes.size(); ++d)
            c = c * (1.0 / static_cast<double>(nodes[d]));
        const auto W = p.run({F});
        EXPECT_EQ(bits_of(W[0][0]), bits_of(sum * c)) << show(W[0][0]);
    }
}

TEST(ProjectionExamples, TwoByTwoCaseHasExactWeights) {
    // P_1 = 1, P_2 = x, abscissas (1, -1), F = (1, 2, 3, 4).
    const int32_t n[] = {2, 2}, m[] = {2, 2}, T = 3;
    const double C[] = {1, 1, 0, 0, 0, 0, 0, 0, 0};   // rows 1 and 2: (1, 0, 0)
    const double E[] = {0, 1, 0, 0, 0, 0, 0, 0, 0};   // row 1: (0, 0, 0), row 2: (1, 0, 0)
    // The 5 lies in the third column, beyond the two nodes in use. Reading it would spoil the
    // exact weights.
    const double X[] = {0, 1, 0, 0, -1, 0, 0, 5, 0};  // row 2: (1, -1, 5)
    const double F[] = {1, 2, 3, 4};
    const double* in[] = {F};
    double W[4];
    double* out[] = {W};
    std::vector<double> scratch(orthocoef::projection_scratch_size(2, n, m, T));
    orthocoef::project_weights(2, 1, out, n, m, T, in, C, E, X, scratch.data());
    // By hand: 10 * 1/4 = 2.5; (1 - 2 + 3 - 4) * (1 * 1/2) = -1; (1 + 2 - 3 - 4) * (1/2 * 1) = -2;
    // (1 - 2 - 3 + 4) * 1 = 0. A dimension contributes 1/m at order 0 and 2/m above it.
    EXPECT_EQ(std::vector<double>(W, W + 4), (std::vector<double>{2.5, -1.0, -2.0, 0.0}));
}

// Rests on discrete orthogonality: over m Chebyshev zeros the products Ch_i Ch_j sum to 0 for i !=
// j, to m for i = j = 0 and to m/2 for i = j > 0. The scales 1/m and 2/m turn that into 0 or 1. It
// needs orders below m, so each n here is at most its m.
TEST(ProjectionExamples, ChebyshevProductsGiveUnitWeights) {
    struct Setup {
        std::vector<int32_t> n, m;
    };
    for (const Setup& s : {Setup{{4, 5}, {5, 6}}, Setup{{3, 3, 4}, {4, 3, 5}}}) {
        Projection p(s.n, s.m);
        // Ch_j(a) = cos(j acos(a)) at every node, for a few index tuples j.
        for (int64_t target = 0; target < p.weights(); target += 3) {
            std::vector<int32_t> j(p.dims);
            int64_t rest = target;
            for (int d = 0; d < p.dims; ++d) {
                // Splits the flat weight index with dimension 1 fastest: for n = {4, 5}, target 7
                // gives j = (3, 1).
                j[d] = static_cast<int32_t>(rest % p.n[d]);
                rest /= p.n[d];
            }
            std::vector<double> F(p.nodes());
            for (int64_t e = 0; e < p.nodes(); ++e) {
                int64_t left = e;
                double f = 1.0;
                for (int d = 0; d < p.dims; ++d) {
                    // Node indices unfold the same way but with the node counts as radices: for m
                    // = {5, 6}, e = 7 is node 2 of dimension 1 and node 1 of dimension 2.
                    const int32_t node = static_cast<int32_t>(left % p.m[d]);
                    left /= p.m[d];
                    f *= std::cos(j[d] * std::acos(p.abscissa(d, node)));
                }
                F[e] = f;
            }
            const auto W = p.run({F});
            for (int64_t w = 0; w < p.weights(); ++w)
                EXPECT_NEAR(W[0][w], w == target ? 1.0 : 0.0, 1e-13)
                    << "target " << target << " weight " << w;
        }
    }
}

TEST(ProjectionExamples, ZeroAbscissaWithZeroAndNegativeExponents) {
    // Dimension 1 has the three abscissas (0.5, 0, -0.5); P_1 = 1 (fillers with
    // exponent 0), P_2 = x with a filler of exponent 0 (no harm) or -1
    // (0 * pow(0, -1) = 0 * inf = NaN in every weight that uses P_2 there).
    const int32_t n[] = {2, 2}, m[] = {3, 2}, T = 4;
    // Maps a 1-based row and column to the column-major 4 x 4 tables, so at(2, 3) = 1 + 4 * 2 = 9.
    auto at = [](int i, int t) { return (i - 1) + 4 * (t - 1); };
    for (double filler : {0.0, -1.0}) {
        std::vector<double> C(16, 0.0), E(16, 0.0), X(16, 0.0);
        C[at(1, 1)] = 1.0;
        C[at(2, 1)] = 1.0;
        E[at(2, 1)] = 1.0;
        // The coefficient at this place stays 0, so the term matters only where the power is
        // infinite. Dimension 2 has no zero abscissa: its filler terms are 0 times a finite
        // number, and weight 2 keeps its exact bits even with exponent -1.
        E[at(2, 3)] = filler;
        X[at(3, 1)] = 0.5;
        X[at(3, 2)] = 0.0;
        X[at(3, 3)] = -0.5;
        X[at(2, 1)] = 0.25;
        X[at(2, 2)] = -1.0;
        const double F[] = {1, 2, 3, 4, 5, 6};
        const double* in[] = {F};
        double W[4];
        double* out[] = {W};
        std::vector<double> scratch(orthocoef::projection_scratch_size(2, n, m, T));
        orthocoef::project_weights(2, 1, out, n, m, T, in, C.data(), E.data(), X.data(),
                                   scratch.data());
        // Sums over nodes with P_1 = 1 and P_2 = x, then the scale (1/3 or 2/3) * (1/2 or 1).
        const double a[] = {0.5, 0.0, -0.5}, b[] = {0.25, -1.0};
        double S[4] = {0, 0, 0, 0};
        // The expected sums must add nodes in storage order, dimension 1 innermost, and multiply
        // each value by the dimension 1 factor first. Another order could round differently and
        // fail the bitwise check.
        for (int q = 0; q < 2; ++q)
            for (int p = 0; p < 3; ++p) {
                const double f = F[p + 3 * q];
                S[0] = S[0] + (f * 1.0) * 1.0;
                S[1] = S[1] + (f * a[p]) * 1.0;
                S[2] = S[2] + (f * 1.0) * b[q];
                S[3] = S[3] + (f * a[p]) * b[q];
            }
        const double s1[] = {1.0 / 3.0, 2.0 / 3.0}, s2[] = {1.0 / 2.0, 2.0 / 2.0};
        for (int w = 0; w < 4; ++w) {
            // Weight w has order w % 2 in dimension 1, so weights 1 and 3 use P_2 there. The
            // single node at abscissa 0 is enough to make their whole sum NaN.
            const bool uses_p2_at_zero = w % 2 == 1;  // P_2 in dimension 1
            if (filler < 0 && uses_p2_at_zero) {
                EXPECT_TRUE(std::isnan(W[w])) << "weight " << w << " " << show(W[w]);
            } else {
                // The two scales are multiplied together before they meet the sum, as the bits
                // depend on it. Weight 3 uses (2/3) * 1.
                EXPECT_EQ(bits_of(W[w]), bits_of(S[w] * (s1[w % 2] * s2[w / 2]))) << "weight " << w;
            }
        }
    }
}

TEST(ProjectionExamples, EmptyAndZeroCounts) {
    const auto F = ramp(12, 0.3);
    // n_d = 0: no weights, nothing written.
    Projection empty({3, 0, 2}, {3, 2, 2});
    // Calls the kernel directly because run() would size its arrays to weights() = 0 and leave
    // nothing to inspect. The four sentinels show a stray write.
    std::vector<double> untouched(4, 42.0);
    double* out[] = {untouched.data()};
    const double* in[] = {F.data()};
    std::vector<double> scratch(
        orthocoef::projection_scratch_size(3, empty.n.data(), empty.m.data(), empty.T));
    orthocoef::project_weights(3, 1, out, empty.n.data(), empty.m.data(), empty.T, in,
                               empty.C.data(), empty.E.data(), empty.X.data(), scratch.data());
    EXPECT_EQ(untouched, std::vector<double>(4, 42.0));
    // m_d = 0: no node tuples, 1/0 scale, every weight 0 * inf = NaN.
    Projection none({2, 3}, {4, 0});
    // The fill of -3 in run() matters here: a kernel that returned early for lack of nodes would
    // leave it in place and fail the NaN check.
    for (const auto& w : none.run({F, F}))
        for (double v : w) EXPECT_TRUE(std::isnan(v)) << show(v);
}

TEST(ProjectionExamples, ArraysAreIndependentOfEachOther) {
    Projection p({3, 4, 2}, {4, 5, 3});
    const auto F1 = ramp(p.nodes(), 0.41), F2 = ramp(p.nodes(), 1.3), F3 = ramp(p.nodes(), -2.2);
    const auto together = p.run({F1, F2, F3});
    // Reversing the inputs moves array k to slot 2 - k, which shows that a result depends neither
    // on its position nor on its neighbours. The single runs add that projecting one array or
    // three together gives the same bits.
    const auto swapped = p.run({F3, F2, F1});
    const std::vector<double>* alone[] = {&F1, &F2, &F3};
    for (int k = 0; k < 3; ++k) {
        const auto single = p.run({*alone[k]});
        EXPECT_TRUE(series_test::same_bits(together[k], single[0])) << "array " << k;
        EXPECT_TRUE(series_test::same_bits(swapped[2 - k], together[k])) << "array " << k;
    }
}

TEST(ProjectionExamples, ScratchSizeThatCannotBeAllocatedIsSizeMax) {
    // Only the size is computed and nothing is allocated. The counts fit int32_t, but the product
    // of all three, 1.2e19, exceeds int64_t as well. Callers can recognise the failure by
    // SIZE_MAX.
    const int32_t n[] = {2000000000, 2000000000, 3}, m[] = {2000000000, 2000000000, 3};
    // 4e18 doubles per value table: more bytes than any size_t holds.
    EXPECT_EQ(orthocoef::projection_scratch_size(3, n, m, 2000000001), SIZE_MAX);
}

}  // namespace
