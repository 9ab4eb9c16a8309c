// tests/cheb/accuracy_test.cpp - the error bounds of cheb/transform.h and
// cheb/clenshaw.h against exact results (mpmath at 200 bits, committed in
// accuracy_cases.txt by make_accuracy_cases.py): coefficients and values for
// analytic and non-smooth functions, n = 1 .. 2049 in 1-D and up to 65 per
// axis in 3-D; and chebfit then chebval at the points returning F.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cheb/clenshaw.h"
#include "cheb/points.h"
#include "cheb/transform.h"
#include "numeric/pow.h"
#include "tests/reference/case_lines.h"

namespace {

// The unit roundoff of double: rounding to nearest changes a normal result by at most this
// fraction of it.
constexpr double u = 0x1p-53;

// The cases give doubles as the hexadecimal digits of their 64 bits, so no decimal conversion can
// alter them: 3ff0000000000000 is 1.0.
double from_hex(const std::string& h) {
    const uint64_t b = std::stoull(h, nullptr, 16);
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// One head line, split into words, with the split lines that follow it up to the next head.
struct Record {
    std::vector<std::string> head;
    std::vector<std::vector<std::string>> rows;
};

// Parsed once, on first use, and shared by all the tests. Each line must hold at least one word,
// and the first line must be a head, since a row is added to the record before it.
const std::vector<Record>& records() {
    static const std::vector<Record> all = [] {
        std::vector<Record> r;
        for (const std::string& line : test_cases::case_lines(CHEB_ACCURACY_CASES)) {
            std::istringstream s(line);
            std::vector<std::string> w;
            for (std::string x; s >> x;) w.push_back(x);
            const bool head = w[0] == "fit" || w[0] == "val" || w[0] == "fit3" || w[0] == "fac3" ||
                              w[0] == "val3";
            if (head)
                r.push_back({w, {}});
            else
                r.back().rows.push_back(w);
        }
        return r;
    }();
    return all;
}

void interval(const std::string& f, double& a, double& b) {
    a = f == "powe" ? 0.0 : -1.0;
    b = f == "powe" ? 2.0 : 1.0;
}

// The sampled functions, in the generator's order of operations.
double sample(const std::string& f, double x) {
    if (f == "runge") return 1.0 / (1.0 + 25.0 * (x * x));
    if (f == "kink") return std::fabs(x - 0.1);
    if (f == "step") return x > 0.3 ? 1.0 : 0.0;
    // Any name not matched above ends here, powe among them.
    return numeric::pow(2.718281828459045, x);
}

// Rounds to a multiple of 2^-16; 0.1 becomes 6554/65536. In those units runge is at most 2^16,
// kink below 2^17 and powe below 2^19 on their intervals, so a product of all three needs no more
// than 52 bits and is exact in a double.
double round17(double v) { return std::nearbyint(v * 65536.0) / 65536.0; }

// Halves n once, then until the result is odd: 48 goes 24, 12, 6, 3, and a power of two ends at 1.
// The h > 0 test ends the loop for n below 2, where h is 0 and would stay even forever.
int32_t odd_leaf(int32_t n) {
    int32_t h = n / 2;
    while (h % 2 == 0 && h > 0) h /= 2;
    return h;
}

// e(n) of cheb/transform.h.
double axis_bound(int32_t n) {
    // Odd or small n has a bound linear in n: 65 gives 136.
    if (n % 2 == 1 || n < cheb::split_point) return 2.0 * n + 6;
    // Even n from split_point on grows with the logarithm and the odd part: 1024 would give 15 *
    // 10 + 6 * 1 + 20 = 176, where the linear form would give 2054.
    return 15 * std::log2(double(n)) + 6.0 * odd_leaf(n) + 20;
}

// The 1-D fit of a "fit" record: its function f at its n points x, the
// samples F there, and the coefficients C that chebfit gives.
struct Fit1 {
    std::string f;
    int32_t n;
    std::vector<double> x, F, C;
};

// Expects a "fit" record, with the function name in head[1] and n in head[2]. Points, samples and
// coefficients are computed in that order, each from the one before.
Fit1 fit1(const Record& r) {
    Fit1 fit{r.head[1], std::stoi(r.head[2]), {}, {}, {}};
    double a, b;
    interval(fit.f, a, b);
    fit.x.resize(fit.n);
    cheb::chebpoints(fit.n, a, b, fit.x.data());
    for (double xk : fit.x) fit.F.push_back(sample(fit.f, xk));
    fit.C.resize(fit.F.size());
    std::vector<double> scratch(cheb::fit_scratch_size(1, &fit.n));
    cheb::chebfit(1, &fit.n, fit.F.data(), fit.C.data(), scratch.data());
    return fit;
}

double max_abs(const std::vector<double>& v) {
    double m = 0;
    // fmax passes over a NaN, so one in v does not show in the result; an empty v gives 0.
    for (double x : v) m = std::fmax(m, std::fabs(x));
    return m;
}

// Error in units of u max|F|, the largest per n and function.
TEST(ChebAccuracy, CoefficientsWithinTheStatedBound) {
    int checked = 0, exact = 0, within_ulp = 0, failures = 0;
    std::map<std::string, std::map<int32_t, double>> worst;
    for (const Record& r : records()) {
        if (r.head[0] != "fit") continue;
        const auto& [f, n, x, F, C] = fit1(r);
        const double scale = u * max_abs(F), bound = 2 * axis_bound(n) * scale;
        for (const auto& row : r.rows) {
            const int32_t j = std::stoi(row[0]);
            const double want = from_hex(row[1]), err = std::fabs(C[j] - want);
            ++checked;
            // This count and the next go only into the printed summary; no check depends on them.
            exact += C[j] == want;
            within_ulp += err <= std::fabs(std::nextafter(want, 2 * want + 1) - want);
            worst[f][n] = std::fmax(worst[f][n], err / scale);
            // Written as a negated <= so that a NaN error fails too. The term u |want| allows for
            // the reference having been rounded to a double. failures++ runs only for a failing
            // coefficient, so all of them are counted but just the first ten are reported.
            if (!(err <= bound + u * std::fabs(want)) && failures++ < 10)
                ADD_FAILURE() << f << " n = " << n << " j = " << j << ": error " << err
                              << ", bound " << bound;
        }
    }
    // A floor on the number of cases, so that a short or empty case list cannot pass by checking
    // nothing.
    EXPECT_GT(checked, 4000);
    EXPECT_EQ(failures, 0);
    std::printf("coefficients: %d checked, %d correctly rounded, %d within one ulp\n", checked,
                exact, within_ulp);
    std::printf("largest error / (u max|F|) by n:\n%6s", "n");
    for (const auto& [f, by_n] : worst) std::printf("%8s", f.c_str());
    std::printf("\n");
    // The rows follow the sizes of the first function, and at(n) throws if another function lacks
    // one, so every function must be fitted at those same sizes.
    for (const auto& [n, e] : worst.begin()->second) {
        std::printf("%6d", n);
        for (const auto& [f, by_n] : worst) std::printf("%8.2f", by_n.at(n));
        std::printf("\n");
        (void)e;
    }
}

// Clenshaw: 8u sum_j |c_j| (j + 1)^2 for points in the interval.
double value_bound(const std::vector<double>& c) {
    double s = 0;
    // For c = {1, 0.5} the sum is 1 * 1 + 0.5 * 4 = 3, a bound of 24u.
    for (std::size_t j = 0; j < c.size(); ++j) s += std::fabs(c[j]) * double(j + 1) * double(j + 1);
    return 8 * u * s;
}

TEST(ChebAccuracy, ValuesWithinTheStatedBound) {
    int checked = 0, exact = 0, failures = 0;
    double worst = 0;
    for (const Record& r : records()) {
        if (r.head[0] != "val") continue;
        const int32_t n = std::stoi(r.head[2]);
        // The record names only the family and n; the coefficients are rebuilt here and must equal
        // those behind the expected values. For j = 3 they are 0.125 in the geometric family and
        // 1/16 in the other.
        std::vector<double> c;
        for (int32_t j = 0; j < n; ++j)
            c.push_back(r.head[1] == "geometric" ? std::ldexp(1.0, -j)
                                                 : 1.0 / ((j + 1.0) * (j + 1.0)));
        const double a = -1, b = 1, bound = value_bound(c);
        for (const auto& row : r.rows) {
            const double x = from_hex(row[0]), want = from_hex(row[1]);
            // chebval takes one coordinate array per axis; here that is one axis with a single
            // point.
            const double* X[1] = {&x};
            double got;
            cheb::chebval(1, &n, c.data(), &a, &b, 1, X, &got);
            const double err = std::fabs(got - want);
            ++checked;
            exact += got == want;
            // Kept as a fraction of the bound, so that 1 means the bound was just reached.
            worst = std::fmax(worst, err / bound);
            if (!(err <= bound + u * std::fabs(want)) && failures++ < 10)
                ADD_FAILURE() << "n = " << n << " x = " << x << ": error " << err << ", bound "
                              << bound;
        }
    }
    EXPECT_GT(checked, 400);
    EXPECT_EQ(failures, 0);
    std::printf("values: %d checked, %d correctly rounded; largest error %.3g of the bound\n",
                checked, exact, worst);
}

// chebfit then chebval at the points gives F back: within the value bound
// of the coefficients, plus the coefficients' own bound summed, plus the
// points' rounding (|x - x_k| <= u max(|a|, |b|) moves t by 4u at most,
// which |T_j'| <= j^2 turns into 4u j^2).
TEST(ChebAccuracy, FitThenValueReturnsF) {
    int failures = 0;
    for (const Record& r : records()) {
        if (r.head[0] != "fit") continue;
        const auto& [f, n, x, F, C] = fit1(r);
        double a, b;
        interval(f, a, b);
        std::vector<double> V(x.size());
        const double* X[1] = {x.data()};
        // All n points go through one call, on the same interval that fit1 sampled.
        cheb::chebval(1, &n, C.data(), &a, &b, n, X, V.data());
        double moved = 0;
        for (int32_t j = 0; j < n; ++j) moved += 4 * u * double(j) * double(j) * std::fabs(C[j]);
        // The middle term takes each of the n coefficients to be off by its full bound, and |T_j|
        // <= 1 on the interval lets these simply add up. For n = 3, axis_bound is 12 and the term
        // is 3 * 2 * 12 = 72 in units of u max|F|.
        const double bound = value_bound(C) + n * 2 * axis_bound(n) * u * max_abs(F) + moved;
        for (int32_t k = 0; k < n; ++k)
            if (!(std::fabs(V[k] - F[k]) <= bound) && failures++ < 10)
                ADD_FAILURE() << f << " n = " << n << " k = " << k << ": " << V[k] << " for "
                              << F[k];
    }
    EXPECT_EQ(failures, 0);
}

TEST(ChebAccuracy, ThreeDimensionsWithinTheStatedBounds) {
    int checked = 0, failures = 0;
    for (const Record& r : records()) {
        // The fac3 records are not cases of their own; the val3 branch below looks them up.
        if (r.head[0] != "fit3" && r.head[0] != "val3") continue;
        const int32_t n[3] = {std::stoi(r.head[1]), std::stoi(r.head[2]), std::stoi(r.head[3])};
        const char* funcs[3] = {"runge", "kink", "powe"};
        std::vector<double> factor[3], lo(3), hi(3);
        for (int d = 0; d < 3; ++d) {
            // lo and hi serve both branches: here for the sample points, and in val3 as the
            // interval passed to chebval.
            interval(funcs[d], lo[d], hi[d]);
            std::vector<double> x(n[d]);
            cheb::chebpoints(n[d], lo[d], hi[d], x.data());
            for (double xk : x) factor[d].push_back(round17(sample(funcs[d], xk)));
        }
        if (r.head[0] == "fit3") {
            std::vector<double> F;
            // The first axis runs fastest, the layout that the index into C below relies on.
            for (int32_t k = 0; k < n[2]; ++k)
                for (int32_t j = 0; j < n[1]; ++j)
                    for (int32_t i = 0; i < n[0]; ++i)
                        F.push_back((factor[0][i] * factor[1][j]) * factor[2][k]);
            std::vector<double> C(F.size()), scratch(cheb::fit_scratch_size(3, n));
            cheb::chebfit(3, n, F.data(), C.data(), scratch.data());
            // The weight doubles with each axis. For 5 x 5 x 5 each axis_bound is 16, so the bound
            // is (2 + 4 + 8) * 16 = 224 in units of u max|F|.
            const double bound =
                (2 * axis_bound(n[0]) + 4 * axis_bound(n[1]) + 8 * axis_bound(n[2])) * u *
                max_abs(F);
            for (const auto& row : r.rows) {
                // The row holds the index on each axis. For n = {5, 4, 3} the indices 1, 2, 1 give
                // 1 + 5 * (2 + 4 * 1) = 31.
                const int64_t at = std::stoi(row[0]) +
                                   n[0] * (std::stoi(row[1]) + int64_t(n[1]) * std::stoi(row[2]));
                const double want = from_hex(row[3]), err = std::fabs(C[at] - want);
                ++checked;
                if (!(err <= bound + u * std::fabs(want)) && failures++ < 10)
                    ADD_FAILURE() << "3-D " << n[0] << "x" << n[1] << "x" << n[2] << ": error "
                                  << err;
            }
            continue;
        }
        // val3: coefficients (f1 x f2) x f3 of the committed 17-bit factors (exact products).
        std::vector<double> f[3];
        // Finds the factors of the same three sizes, compared as text; head[4] is the axis, 0 to
        // 2. Values are appended in file order without looking at row[0], so the rows must already
        // be in index order and number n on each axis.
        for (const Record& q : records())
            if (q.head[0] == "fac3" && q.head[1] == r.head[1] && q.head[2] == r.head[2] &&
                q.head[3] == r.head[3])
                for (const auto& row : q.rows) f[std::stoi(q.head[4])].push_back(from_hex(row[1]));
        std::vector<double> C;
        double bound = 0;
        for (int32_t k = 0; k < n[2]; ++k)
            for (int32_t j = 0; j < n[1]; ++j)
                for (int32_t i = 0; i < n[0]; ++i) {
                    C.push_back((f[0][i] * f[1][j]) * f[2][k]);
                    // The three squares are added, not multiplied: the coefficient at 0, 0, 0
                    // counts three times its size. The common factor 8u follows after the loops.
                    bound +=
                        std::fabs(C.back()) * (double(i + 1) * (i + 1) + double(j + 1) * (j + 1) +
                                               double(k + 1) * (k + 1));
                }
        bound *= 8 * u;
        for (const auto& row : r.rows) {
            double x[3] = {from_hex(row[0]), from_hex(row[1]), from_hex(row[2])};
            // One point again, now with one coordinate array for each of the three axes.
            const double* X[3] = {&x[0], &x[1], &x[2]};
            double got;
            cheb::chebval(3, n, C.data(), lo.data(), hi.data(), 1, X, &got);
            const double want = from_hex(row[3]);
            ++checked;

            if (!(std::fabs(got - want) <= bound + u * std::fabs(want)) && failures++ < 10)
                ADD_FAILURE() << "3-D values " << n[0] << "x" << n[1] << "x" << n[2] << ": " << got
                              << " for " << want;
        }
    }
    EXPECT_GT(checked, 300);
    EXPECT_EQ(failures, 0);
    std::printf("3-D: %d coefficients and values checked\n", checked);
}

}  // namespace
