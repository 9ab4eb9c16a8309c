// The scattered-point modules through the emulated host: the forms of the
// query points (point matrix, coordinate arrays of any shape, fill value),
// against the literal reference bit for bit, and the calls they refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "gridpts/reference.h"
#include "host_fixture.h"

namespace {

using namespace host_test;

// Runs the modules of two families through the emulated host and holds their outputs or refusals
// to known answers. The randomised test builds grids, node arrays and points once per combination,
// computes the expected values with the literal reference, then passes the same data as host
// inputs and compares bits. The other tests use small hand-written calls: one for telling a point
// matrix from coordinate arrays, one for refusal ids, one for empty queries. Inputs and results
// own their host arrays and release them at the end of each scope.
std::vector<const ModuleConfig*> points_modules() { return modules_of({"gridpts", "gridptsr"}); }

// A random call's grids, node arrays and N points (coordinate d of point p
// is x[d][p]).
struct Data {
    int D, K;
    // g and x hold one vector per dimension, V one per output; V[k] lists its nodes with the first
    // dimension running fastest.
    std::vector<std::vector<double>> g, V, x;
    std::vector<int32_t> n;
};

Data random_data(const ModuleConfig& c, std::mt19937& rng, int32_t N) {
    Data a{c.d, c.k, {}, {}, {}, {}};
    auto pick = [&rng](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    int64_t nodes = 1;
    for (int d = 0; d < a.D; ++d) {
        // Between 2 and 6 nodes, as a grid of one node is refused.
        a.n.push_back(2 + static_cast<int32_t>(rng() % 5));
        const double start = pick(-5, 5), step = (rng() % 3 == 0 ? -1 : 1) * pick(0.1, 2);
        a.g.emplace_back();
        // Each node is randomly stretched by 1% of its index, so spacing is uneven but order
        // survives: with at most 6 nodes, node 4 reaches at most 4.16 steps, still short of node 5
        // at 5 or more. The searched family refuses a grid that is not monotone.
        for (int i = 0; i < a.n[d]; ++i)
            a.g[d].push_back(start + step * i * (1 + (rng() % 2) * 0.01 * i));
        nodes *= a.n[d];
        a.x.emplace_back();
        // Points reach about 30% of the span beyond either end, so that the fill value and its
        // absence both get exercised.
        for (int32_t p = 0; p < N; ++p)
            a.x[d].push_back(start + pick(-0.3, 1.3) * step * (a.n[d] - 1));
    }
    for (int k = 0; k < a.K; ++k) {
        a.V.emplace_back();
        for (int64_t i = 0; i < nodes; ++i) a.V[k].push_back(pick(-10, 10));
    }
    return a;
}

std::vector<std::vector<double>> reference(const ModuleConfig& c, const Data& a, bool fill,
                                           double value) {
    const int32_t N = static_cast<int32_t>(a.x[0].size());
    std::vector<std::vector<double>> R(a.K, std::vector<double>(N));
    // These vectors only borrow the storage of a and R, so neither may be resized before the
    // reference has run.
    std::vector<const double*> g, x, V;
    std::vector<double*> Rp;
    for (auto& v : a.g) g.push_back(v.data());
    for (auto& v : a.x) x.push_back(v.data());
    for (auto& v : a.V) V.push_back(v.data());
    for (auto& v : R) Rp.push_back(v.data());
    gridpts_reference::points(std::string(c.family) == "gridptsr", a.D, a.K, a.n.data(), g.data(),
                              N, x.data(), V.data(), Rp.data(), fill, value);
    return R;
}

// Inputs: grids, node arrays, then the query points in form `form` (0: an
// N x D matrix, 1: columns, 2: rows, 3: 2-D arrays of N = rows * 2 values).
void add_inputs(const Data& a, int form, Inputs& in) {
    for (auto& g : a.g) in.add(testhost::row(g));
    // Dimensions after the first are folded into columns: a 2 x 3 x 4 grid gives a 2 x 12 array,
    // with the values in unchanged order.
    for (int k = 0; k < a.K; ++k)
        in.add(
            testhost::make_double({a.n[0], static_cast<int32_t>(a.V[k].size()) / a.n[0]}, a.V[k]));
    const int32_t N = static_cast<int32_t>(a.x[0].size());
    if (form == 0) {
        std::vector<double> X;
        // Host matrices are stored by columns, so joining the coordinate vectors end to end makes
        // column d the coordinate d.
        for (auto& v : a.x) X.insert(X.end(), v.begin(), v.end());
        in.add(testhost::make_double({N, a.D}, X));
        return;
    }
    // Form 3 needs an even N, or N / 2 rows of 2 would not hold all the values.
    for (auto& v : a.x)
        in.add(form == 1   ? testhost::column(v)
               : form == 2 ? testhost::row(v)
                           : testhost::make_double({N / 2, 2}, v));
}

TEST(PointsModules, EveryFormGivesTheReferenceBits) {
    std::mt19937 rng(24);
    int calls = 0;
    for (const ModuleConfig* c : points_modules()) {
        testhost::Module mod(module_path(c->name));
        for (int form = 0; form < 4; ++form)
            for (int fill = 0; fill < 3; ++fill) {     // none, NaN, a number
                if (c->d == 1 && form == 0) continue;  // one array: the forms coincide
                // Doubling gives an even count from 2 to 18, which form 3 relies on.
                const Data a = random_data(*c, rng, 2 * static_cast<int32_t>(1 + rng() % 9));
                // With fill 0 the 0.5 is passed to the reference but switched off by its flag, and
                // the module gets no fill input at all.
                const double value = fill == 1 ? default_nan() : 0.5;
                const auto want = reference(*c, a, fill > 0, value);
                Inputs in;
                add_inputs(a, form, in);
                if (fill) in.add(testhost::scalar(value));
                // Form 3 also asks for one output fewer where there are several, so a call that
                // leaves out the last output is checked too.
                const int nlhs = c->k > 1 && form == 3 ? c->k - 1 : c->k;
                const Result r = call(mod, nlhs, in);
                ASSERT_TRUE(r.outcome.ok) << c->name << " form " << form << " fill " << fill << ": "
                                          << r.outcome.error.id << " " << r.outcome.error.message;
                for (int k = 0; k < std::max(nlhs, 1); ++k) {
                    // Whatever the shape of the query, each output must be an N x 1 column.
                    const Handle out = r.outcome.outputs[k];
                    ASSERT_EQ(testhost::dimensions(out),
                              (std::vector<int32_t>{static_cast<int32_t>(a.x[0].size()), 1}));
                    ASSERT_TRUE(same_bits(testhost::values(out), want[k]))
                        << c->name << " form " << form << " fill " << fill << " output " << k + 1;
                }
                ++calls;
            }
    }
    std::printf("calls equal to the reference: %d\n", calls);
}

// Two inputs after the node arrays of a 2-D module: a point matrix and a
// fill value, or two coordinate arrays.
TEST(PointsModules, TwoDimensionsTellAMatrixAndFillFromTwoCoordinates) {
    testhost::Module mod(module_path("gridpts21"));
    // In coordinates the node values are 1 + x1 + 0.3 x2, so (0.5, 5) gives 1 + 0.5 + 1.5 = 3 and
    // (2, 0) gives 3 as well.
    const std::vector<double> V = {1, 2, 3, 4, 5, 6};  // on (0, 1, 2) x (0, 10): j1 + 3 (j2 - 1)
    struct Case {
        Handle first, second;
        std::vector<double> want;
    };
    // A 1 x 2 first array is a point when a scalar follows, but two first coordinates when two
    // values follow. The 2 x 2 matrix reads by columns as (0.5, 5) and (9, 20); the second lies
    // outside the grid and takes the fill -1.
    const Case cases[] = {
        {testhost::make_double({1, 2}, {0.5, 5}), testhost::scalar(-1), {3}},  // one point, fill
        {testhost::make_double({2, 2}, {0.5, 9, 5, 20}), testhost::scalar(-1), {3, -1}},
        {testhost::scalar(0.5), testhost::scalar(5), {3}},         // one point
        {testhost::row({0.5, 2}), testhost::row({5, 0}), {3, 3}},  // two points
        {testhost::make_double({1, 2}, {0.5, 2}), testhost::column({5, 0}), {3, 3}},
    };
    for (const Case& c : cases) {
        Inputs in;
        in.add(testhost::row({0, 1, 2}));
        in.add(testhost::row({0, 10}));
        in.add(testhost::make_double({3, 2}, V));
        // Inputs now owns the case's handles and destroys them after this pass, so a case can be
        // run only once.
        in.add(c.first);
        in.add(c.second);
        const Result r = call(mod, 1, in);
        ASSERT_TRUE(r.outcome.ok) << r.outcome.error.message;
        EXPECT_EQ(testhost::values(r.outcome.outputs[0]), c.want);
    }
}

TEST(PointsModules, RefusedCalls) {
    struct Case {
        const char* module;
        std::vector<std::vector<double>> rows;  // each input a row; "empty" as {}
        std::vector<int32_t> matrix;            // the last input reshaped, when given
        const char* id;
    };
    const std::vector<double> g = {0, 1, 2}, V = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // A call may break several rules, and the id fixes which is reported: the two arrayTooShort
    // calls also pass a one-column query to a 3-D module, yet the node array is named. A repeated
    // node, as in {0, 0}, counts as not monotone.
    const Case cases[] = {
        {"gridpts21", {g, g, V}, {}, "notEnoughInputs"},
        {"gridpts21", {g, g, V, {1, 2, 3}}, {1, 3}, "badQuery"},       // 3 columns for 2 dimensions
        {"gridpts21", {g, g, V, {1, 2}, {1, 2, 3}}, {}, "badQuery"},   // unequal coordinate arrays
        {"gridpts21", {g, g, V, {1}, {1}, {1}, {1}}, {}, "badQuery"},  // four after the node array
        {"gridpts31", {g, g, g, {1}, {1}, {1}}, {}, "arrayTooShort"},  // node array of 1 for 27
        {"gridpts31", {g, g, g, V, {1}, {1}}, {}, "arrayTooShort"},
        {"gridpts31",
         {g, g, g, std::vector<double>(27, 1), {1}, {1}, {1}, {}},
         {},
         "badQuery"},  // fill []
        {"gridpts31", {g, g, g, std::vector<double>(27, 1), {1, 1, 1}, {1, 2}}, {1, 3}, "badQuery"},
        {"gridpts11", {g, V, {1}, {1}, {1}}, {}, "badQuery"},
        {"gridpts11", {{1}, V, {1}}, {}, "gridTooShort"},
        {"gridptsr11", {{0, 2, 1}, V, {1}}, {}, "gridNotMonotone"},
        {"gridptsr21", {g, {0, 0}, V, {1, 1}}, {1, 2}, "gridNotMonotone"},
        {"gridpts22", {g, g, V, V, {1, 1}, {1, 1}}, {2, 1}, "tooManyOutputs"},
    };
    for (const Case& c : cases) {
        testhost::Module mod(module_path(c.module));
        Inputs in;
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const bool shaped = i + 1 == c.rows.size() && !c.matrix.empty();
            // An empty row becomes a 0 x 0 array, the host's []; other rows stay 1 x n unless
            // reshaped.
            in.add(shaped ? testhost::make_double(c.matrix, c.rows[i])
                          : testhost::make_double(
                                {c.rows[i].empty() ? 0 : 1, static_cast<int32_t>(c.rows[i].size())},
                                c.rows[i]));
        }
        // Three outputs exceed the two of gridpts22; the other cases ask for one, so the output
        // count cannot be what refuses them.
        const int nlhs = std::string(c.id) == "tooManyOutputs" ? 3 : 1;
        const Result r = call(mod, nlhs, in);
        ASSERT_FALSE(r.outcome.ok) << c.module << " " << c.id;
        EXPECT_EQ(r.outcome.error.id, std::string(c.module) + ":" + c.id)
            << r.outcome.error.message;
        // A refused call must leave its output slots null.
        for (Handle h : r.outcome.outputs) EXPECT_EQ(h, Handle{});
    }
}

TEST(PointsModules, NoPointsGiveEmptyOutputsAndAnyGridForTheArithmeticRule) {
    testhost::Module mod(module_path("gridpts12")), searched(module_path("gridptsr12"));
    Inputs in;
    in.add(testhost::row({0, 2, 1}));  // not monotone: the arithmetic rule takes it as it is
    in.add(testhost::row({1, 2, 3}));
    in.add(testhost::row({1, 2, 3}));
    // A 0 x 1 column holds no points, and the outputs must then be 0 x 1 too.
    in.add(testhost::make_double({0, 1}, {}));
    const Result r = call(mod, 2, in);
    ASSERT_TRUE(r.outcome.ok) << r.outcome.error.message;
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(testhost::dimensions(r.outcome.outputs[k]), (std::vector<int32_t>{0, 1}));
    // The same inputs serve both calls, since a call does not consume them. Here the unordered
    // grid is refused even though there is no point to look up.
    const Result s = call(searched, 1, in);
    EXPECT_FALSE(s.outcome.ok);
}

}  // namespace
