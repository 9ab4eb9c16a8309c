// Randomized bitwise comparison of the series evaluation kernel with the
// literal reference, in every D, K and form, on random tables (zero, negative
// and non-integral exponents), coordinates in and outside their intervals and
// NaN / infinities sprinkled through all inputs, on every lane path. Scratch
// and results carry a guard tail that must come back untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "lane_path_test.h"
#include "orthoeval/bits.h"
#include "orthoeval/series.h"
#include "orthoeval/reference.h"

namespace {

using series_test::Draw;
using series_test::draw_tables;
using series_test::first_difference;
using series_test::same_bits;
using series_test::show;

// Finite, because a NaN guard would fail its own comparison even when untouched.
constexpr double guard = 1234.5678;
constexpr std::size_t guard_count = 16;

enum class Form { grid1, grid2, array };

// One call with all its inputs, kept so that the kernel, the reference and the array form can each
// be run on it. C and E are r x c tables. In the grid forms, scalars holds the leading coordinates
// and coords the query vectors of the remaining one or two dimensions; in the array form, coords
// holds one vector of points per dimension.
struct Case {
    int dims = 2, series = 1;
    Form form = Form::grid1;
    std::vector<int32_t> n;
    int32_t r = 0, c = 0;
    std::vector<double> C, E, intervals, scalars;
    std::vector<std::vector<double>> W, coords;  // coords: query vectors or arrays
    int32_t m[2] = {0, 0};
    int64_t points = 0;

    std::string describe() const {
        std::ostringstream o;
        o << "D=" << dims << " K=" << series << " form="
          << (form == Form::grid1   ? "grid M=1"
              : form == Form::grid2 ? "grid M=2"
                                    : "array")
          << " n=(";
        for (int32_t v : n) o << v << ' ';
        o << ") r=" << r << " c=" << c << " points=" << points;
        return o.str();
    }
};

// Largest coefficient count per D, so that a case stays small.
int32_t max_count(int dims) { return dims == 2 ? 7 : dims == 3 ? 5 : dims == 4 ? 4 : 3; }

// Counts are drawn first because the table sizes depend on the largest one, and intervals before
// coordinates because coordinate() reads them. All draws share one generator, so adding or moving
// one changes every later case.
Case random_case(Draw& draw, int dims, int series, Form form) {
    Case k;
    k.dims = dims;
    k.series = series;
    k.form = form;
    const double rare = draw.chance(0.5) ? 0.0 : 0.02;  // half the cases all finite
    int32_t largest = 0;
    for (int d = 0; d < dims; ++d) {
        const int32_t nd = draw.chance(0.04) ? 0 : draw.integer(1, max_count(dims));
        k.n.push_back(nd);
        largest = std::max(largest, nd);
    }
    // Rows and columns are drawn separately and may exceed the largest count by up to 2, so tables
    // need not be square and the kernel must step by r, not by a count: n = (3, 5) allows 5 to 7
    // of each.
    k.r = largest + draw.integer(0, 2);
    k.c = largest + draw.integer(0, 2);
    draw_tables(draw, k.r, k.c, 0.2, rare, k.C, k.E, [] {});
    for (int d = 0; d < dims; ++d) {
        double lo = draw.uniform(-3.0, 3.0);
        double hi = lo + draw.uniform(0.1, 4.0);
        if (draw.chance(0.1)) std::swap(lo, hi);
        // A zero-width interval: ordinary coordinates drawn on it equal lo, and the map then
        // divides 0 by 0, so NaN can arise even in cases whose inputs are all finite.
        if (draw.chance(0.02)) hi = lo;
        if (draw.chance(rare)) lo = draw.special();
        k.intervals.push_back(lo);
        k.intervals.push_back(hi);
    }
    auto coordinate = [&](int d) {
        const double lo = k.intervals[2 * d], hi = k.intervals[2 * d + 1];
        if (draw.chance(0.1)) return draw.chance(0.5) ? lo : hi;
        const double width = hi - lo;
        return draw.value(lo - 0.5 * width, hi + 0.5 * width, rare);
    };
    int64_t weight_count = 1;
    for (int32_t nd : k.n) weight_count *= nd;
    for (int s = 0; s < series; ++s) {
        if (s > 0 && draw.chance(0.15)) {  // two series with the same weights
            k.W.push_back(k.W[0]);
            continue;
        }
        std::vector<double> w;
        // A non-finite weight enters every sum of its series. At D = 5 a series has up to 243
        // weights, so a chance of 0.005 already means about 1.2 of them, against 4.9 at 0.02.
        for (int64_t e = 0; e < weight_count; ++e) w.push_back(draw.value(-1.0, 1.0, rare / 4));
        k.W.push_back(w);
    }
    const int queries = form == Form::grid1 ? 1 : form == Form::grid2 ? 2 : 0;
    if (form == Form::array) {
        k.points = draw.integer(0, 40);
        for (int d = 0; d < dims; ++d) {
            std::vector<double> x;
            for (int64_t e = 0; e < k.points; ++e) x.push_back(coordinate(d));
            k.coords.push_back(x);
        }
    } else {
        // The scalars belong to the leading dimensions and the query vectors to the last ones: D =
        // 4 with two vectors has scalars for dimensions 0 and 1, and vectors for 2 and 3.
        for (int d = 0; d < dims - queries; ++d) k.scalars.push_back(coordinate(d));
        k.m[0] = queries == 1 ? draw.integer(0, 20) : draw.integer(0, 6);
        // With one query vector m[1] is 1, not 0, so that points = m[0] * m[1] holds in both grid
        // forms.
        k.m[1] = queries == 2 ? draw.integer(0, 19) : 1;
        k.points = static_cast<int64_t>(k.m[0]) * k.m[1];
        for (int v = 0; v < queries; ++v) {
            std::vector<double> x;
            for (int32_t e = 0; e < k.m[v]; ++e) x.push_back(coordinate(dims - queries + v));
            k.coords.push_back(x);
        }
    }
    return k;
}

// Result storage prefilled with the guard value. The slots point into the buffers of R, so R must
// not reallocate while they are in use, and a copy of Results would still point at the original.
struct Results {
    std::vector<std::vector<double>> R;  // each with a guard tail
    std::vector<double*> slots;
    Results(int series, int64_t points)
        : R(series, std::vector<double>(points + guard_count, guard)) {
        for (auto& r : R) slots.push_back(r.data());
    }
};

std::vector<const double*> pointers(const std::vector<std::vector<double>>& v) {
    std::vector<const double*> p;
    for (const auto& x : v) p.push_back(x.data());
    return p;
}

// Kernel results of a case; scratch and result guards are checked here.
std::vector<std::vector<double>> run_kernel(const Case& k) {
    Results out(k.series, k.points);
    const std::size_t size = orthoeval::series_scratch_size(k.dims, k.n.data());
    // All of the scratch starts at the guard value, not just the tail, so a kernel relying on
    // zeroed scratch can show up as a difference from the reference.
    std::vector<double> scratch(size + guard_count, guard);
    const auto W = pointers(k.W);
    const auto q = pointers(k.coords);
    if (k.form == Form::array)
        orthoeval::series_eval_array(k.dims, k.series, out.slots.data(), k.points, q.data(),
                                     k.intervals.data(), k.r, k.c, k.n.data(), k.C.data(),
                                     k.E.data(), W.data(), scratch.data());
    else
        orthoeval::series_eval_grid(k.dims, k.form == Form::grid1 ? 1 : 2, k.series,
                                    out.slots.data(), k.m, k.scalars.data(), q.data(),
                                    k.intervals.data(), k.r, k.c, k.n.data(), k.C.data(),
                                    k.E.data(), W.data(), scratch.data());
    for (std::size_t g = size; g < scratch.size(); ++g)
        EXPECT_EQ(scratch[g], guard) << "scratch written past its size; " << k.describe();
    for (auto& r : out.R) {
        for (std::size_t g = k.points; g < r.size(); ++g)
            EXPECT_EQ(r[g], guard) << "result written past its end; " << k.describe();
        // Shrink only after the guards have been read; the tail must go so that the comparison
        // sees just the k.points results.
        r.resize(k.points);
    }
    return out.R;
}

std::vector<std::vector<double>> run_reference(const Case& k) {
    Results out(k.series, k.points);
    const auto W = pointers(k.W);
    const auto q = pointers(k.coords);
    if (k.form == Form::array)
        orthoeval_reference::series_eval_array(k.dims, k.series, out.slots.data(), k.points,
                                               q.data(), k.intervals.data(), k.r, k.c, k.n.data(),
                                               k.C.data(), k.E.data(), W.data());
    else
        orthoeval_reference::series_eval_grid(k.dims, k.form == Form::grid1 ? 1 : 2, k.series,
                                              out.slots.data(), k.m, k.scalars.data(), q.data(),
                                              k.intervals.data(), k.r, k.c, k.n.data(), k.C.data(),
                                              k.E.data(), W.data());
    for (auto& r : out.R) r.resize(k.points);
    return out.R;
}

// The grid's points written out as coordinate arrays, in result order.
Case as_array(const Case& k) {
    Case a = k;
    a.form = Form::array;
    a.coords.assign(k.dims, {});
    const int queries = k.form == Form::grid1 ? 1 : 2;
    // The first query vector runs fastest: with m = (3, 2), result 4 is i = 1, b = 1.
    for (int32_t b = 0; b < k.m[1]; ++b)
        for (int32_t i = 0; i < k.m[0]; ++i)
            for (int d = 0; d < k.dims; ++d) {
                // A negative v picks a scalar, 0 the first query vector and 1 the second: with D =
                // 3 and two vectors, d = 0, 1, 2 give v = -1, 0, 1. With one vector v never
                // reaches 1, so coords[1] is not touched.
                const int v = d - (k.dims - queries);
                const double x = v < 0 ? k.scalars[d] : v == 0 ? k.coords[0][i] : k.coords[1][b];
                a.coords[d].push_back(x);
            }
    return a;
}

class SeriesRandom : public lane_path_test::LanePathTest {};
LANE_PATH_TESTS(SeriesRandom);

TEST_P(SeriesRandom, KernelMatchesReferenceBitwiseInEveryConfiguration) {
    // Seeded inside the test body, so every lane path runs the same cases.
    Draw draw(20240611);
    int compared = 0, results = 0, nonfinite = 0;
    const Form forms[] = {Form::grid1, Form::grid2, Form::array};
    for (int dims = 2; dims <= orthoeval::max_dims; ++dims)
        for (int series = 1; series <= orthoeval::max_series; ++series)
            for (Form form : forms)
                for (int repeat = 0; repeat < 60; ++repeat) {
                    const Case k = random_case(draw, dims, series, form);
                    const auto got = run_kernel(k);
                    const auto want = run_reference(k);
                    for (int s = 0; s < k.series; ++s) {
                        const long at = first_difference(got[s], want[s]);
                        // The message is evaluated only on a failure, so at = -1 never indexes the
                        // vectors.
                        ASSERT_EQ(at, -1)
                            << k.describe() << " series " << s << " element " << at << ": kernel "
                            << show(got[s][at]) << " reference " << show(want[s][at]);
                        results += static_cast<int>(got[s].size());
                        // v - v is 0 for a finite v and NaN for NaN and the infinities, so this
                        // counts the non-finite results.
                        for (double v : got[s]) nonfinite += !(v - v == 0.0);
                    }
                    if (form != Form::array) {  // both forms agree on the same points
                        const auto flat = run_kernel(as_array(k));
                        for (int s = 0; s < k.series; ++s)
                            ASSERT_TRUE(same_bits(got[s], flat[s]))
                                << "grid vs array: " << k.describe();
                    }
                    ++compared;
                }
    RecordProperty("cases", compared);
    RecordProperty("results", results);
    RecordProperty("nonfinite_results", nonfinite);
}

}  // namespace
