// Randomized bitwise comparison of the projection kernel with the literal
// reference in every D and K: random tables (zero, negative and non-integral
// exponents, abscissas of both signs and 0), empty and zero node counts, and
// NaN / infinities sprinkled through tables and node values. Scratch and
// weight arrays carry a guard tail that must come back untouched. On every
// lane path.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "lane_path_test.h"
#include "orthocoef/projection.h"
#include "orthoeval/bits.h"
#include "orthocoef/reference.h"

namespace {

using series_test::Draw;
using series_test::draw_tables;
using series_test::first_difference;
using series_test::show;

// Exactly representable, so == recognises an untouched slot, and a NaN written there also compares
// unequal.
constexpr double guard = -9876.5;
constexpr std::size_t guard_count = 16;

// The members depend on each other: weights and nodes are the products of n and m, C, E and X are
// built for T, and each array in F holds nodes values. Change one and the rest must follow.
struct Case {
    int dims = 2, arrays = 1;
    std::vector<int32_t> n, m;
    int32_t T = 1;
    std::vector<double> C, E, X;
    std::vector<std::vector<double>> F;
    int64_t weights = 1, nodes = 1;

    std::string describe() const {
        std::ostringstream o;
        o << "D=" << dims << " K=" << arrays << " n=(";
        for (int32_t v : n) o << v << ' ';
        o << ") m=(";
        for (int32_t v : m) o << v << ' ';
        o << ") T=" << T;
        return o.str();
    }
};

Case random_case(Draw& draw, int dims, int arrays) {
    Case k;
    k.dims = dims;
    k.arrays = arrays;
    // About half of the cases get a rate of 0 for rare values. A NaN spreads to each weight that
    // uses it, and such weights no longer show rounding differences.
    const double rare = draw.chance(0.5) ? 0.0 : 0.01;
    // Sizes drawn until the literal reference's work (weights x nodes x D x T
    // powers) stays small.
    do {
        // Each retry starts from empty lists, since the loop below appends.
        k.n.clear();
        k.m.clear();
        for (int d = 0; d < dims; ++d) {
            k.m.push_back(draw.chance(0.03) ? 0 : draw.integer(1, 6));
            k.n.push_back(draw.chance(0.03) ? 0 : draw.integer(1, 6));
        }
        k.T = *std::max_element(k.m.begin(), k.m.end()) + 1;
        // The tables have T rows, so an order count above T would read past them: m = (0, 2) gives
        // T = 3 and cuts n = (6, 1) to (3, 1).
        for (auto& nd : k.n) nd = std::min(nd, k.T);
        // The products restart on each retry. Two dimensions with all counts at 6 cost 36 * 36 * 2
        // * 7 = 18144 and pass the limit; three cost 979776 and are redrawn. A zero count makes
        // the product 0 and is accepted at once.
        k.weights = k.nodes = 1;
        for (int d = 0; d < dims; ++d) {
            k.weights *= k.n[d];
            k.nodes *= k.m[d];
        }
    } while (k.weights * k.nodes * dims * k.T > 30000);
    draw_tables(draw, k.T, k.T, 0.25, rare, k.C, k.E, [&] {
        const int kind = draw.integer(0, 9);
        // Both signed zeros are drawn on purpose: pow(0.0, -1) is +inf but pow(-0.0, -1) is -inf.
        k.X.push_back(kind == 0 ? 0.0 : kind == 1 ? -0.0 : draw.value(-1.5, 1.5, rare));
    });
    for (int a = 0; a < arrays; ++a) {
        std::vector<double> f;
        // The rate is a quarter of that for the tables because one NaN node value reaches every
        // weight of its array.
        for (int64_t e = 0; e < k.nodes; ++e) f.push_back(draw.value(-3.0, 3.0, rare / 4));
        k.F.push_back(f);
    }
    return k;
}

using Weights = std::vector<std::vector<double>>;

Weights run(const Case& k, bool kernel) {
    Weights W(k.arrays, std::vector<double>(k.weights + guard_count, guard));
    std::vector<double*> slots;
    for (auto& w : W) slots.push_back(w.data());
    std::vector<const double*> F;
    for (const auto& f : k.F) F.push_back(f.data());
    if (kernel) {
        const std::size_t size =
            orthocoef::projection_scratch_size(k.dims, k.n.data(), k.m.data(), k.T);
        // Scratch starts as guard values rather than zeros, so a kernel that relied on cleared
        // scratch would differ from the reference.
        std::vector<double> scratch(size + guard_count, guard);
        orthocoef::project_weights(k.dims, k.arrays, slots.data(), k.n.data(), k.m.data(), k.T,
                                   F.data(), k.C.data(), k.E.data(), k.X.data(), scratch.data());
        // These checks use EXPECT because gtest's ASSERT macros return without a value and cannot
        // stand in a function that returns one.
        for (std::size_t g = size; g < scratch.size(); ++g)
            EXPECT_EQ(scratch[g], guard) << "scratch written past its size; " << k.describe();
        for (auto& w : W)
            for (std::size_t g = k.weights; g < w.size(); ++g)
                EXPECT_EQ(w[g], guard) << "weights written past their end; " << k.describe();
    } else {
        orthocoef_reference::project_weights(k.dims, k.arrays, slots.data(), k.n.data(), k.m.data(),
                                             k.T, F.data(), k.C.data(), k.E.data(), k.X.data());
    }
    // Drops the guard tail so that the caller compares weights only.
    for (auto& w : W) w.resize(k.weights);
    return W;
}

class ProjectionRandom : public lane_path_test::LanePathTest {};
LANE_PATH_TESTS(ProjectionRandom);

TEST_P(ProjectionRandom, KernelMatchesReferenceBitwiseInEveryConfiguration) {
    // The generator is created inside the test body with a fixed seed, so each lane path starts
    // from the same sequence of cases and a failure can be repeated.
    Draw draw(7741);
    int compared = 0;
    for (int dims = 2; dims <= orthocoef::max_dims; ++dims)
        for (int arrays = 1; arrays <= orthocoef::max_arrays; ++arrays)
            for (int repeat = 0; repeat < 150; ++repeat) {
                const Case k = random_case(draw, dims, arrays);
                const Weights got = run(k, true);
                const Weights want = run(k, false);
                for (int a = 0; a < k.arrays; ++a) {
                    // A result of -1 means no difference. The message indexes with it only after
                    // the assertion has failed, when it is a real position. The assertion also
                    // ends the test at the first mismatch, before the case count is recorded.
                    const long at = first_difference(got[a], want[a]);
                    ASSERT_EQ(at, -1)
                        << k.describe() << " array " << a << " weight " << at << ": kernel "
                        << show(got[a][at]) << " reference " << show(want[a][at]);
                }
                ++compared;
            }
    RecordProperty("cases", compared);
}

}  // namespace
