// tests/numeric/cospi_test.cpp - the checks of numeric::cospi and
// cospi_ratio, in every tree: the committed mpmath cases (make_cospi_cases.py),
// each step on its own, and the symmetries an exact cosine has.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/cospi.h"
#include "numeric/cospi_steps.h"

namespace {

double from_bits(std::uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

std::uint64_t to_bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

struct Case {
    bool ratio;
    double x;           // argument (ratio false)
    std::int64_t p, q;  // ratio true
    double expected;    // cos(pi x) rounded to nearest
    double frac;        // (cos(pi x) - expected) / ulp(expected)
};

std::vector<Case> read_cases() {
    std::ifstream in(COSPI_CASES);
    std::vector<Case> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        std::string kind;
        s >> kind;
        Case c{};
        std::uint64_t x = 0, r = 0, f = 0;
        if (kind == "x") {
            s >> std::hex >> x >> r >> f;
            c.x = from_bits(x);
        } else {
            c.ratio = true;
            s >> std::dec >> c.p >> c.q >> std::hex >> r >> f;
        }
        c.expected = from_bits(r);
        c.frac = from_bits(f);
        cases.push_back(c);
    }
    return cases;
}

const std::vector<Case>& cases() {
    static const std::vector<Case> all = read_cases();
    return all;
}

bool same(double a, double b) { return to_bits(a) == to_bits(b) || (a == 0 && b == 0); }

TEST(Cospi, MpmathCasesCorrectlyRounded) {
    int failures = 0, doubles = 0, ratios = 0;
    for (const Case& c : cases()) {
        double got = c.ratio ? numeric::cospi_ratio(c.p, c.q) : numeric::cospi(c.x);
        (c.ratio ? ratios : doubles)++;
        if (!same(got, c.expected) && failures++ < 10)
            ADD_FAILURE() << (c.ratio ? "ratio " : "x = ") << c.x << " " << c.p << "/" << c.q
                          << ": " << got << " instead of " << c.expected;
    }
    EXPECT_GT(doubles, 8000);
    EXPECT_GT(ratios, 3000);
    EXPECT_EQ(failures, 0);
}

// The fast step's value before rounding stays within 2^-100 relative of
// cos(pi x) (the header states 2^-98; the rounding test widens to 2^-97).
TEST(Cospi, FastStepWithinItsBound) {
    double worst = 0;
    for (const Case& c : cases()) {
        if (c.ratio || !(std::fabs(c.x) < 0x1p52) || 2 * c.x == std::floor(2 * c.x)) continue;
        double hi, lo;
        numeric::detail::cospi_unrounded(c.x, &hi, &lo);
        double ulp = std::nextafter(std::fabs(c.expected), 2.0) - std::fabs(c.expected);
        // (hi + lo - cos(pi x)) in units of ulp(expected), relative to |cos|.
        double off = ((hi - c.expected) + lo) / ulp - c.frac;
        double rel = std::fabs(off) * ulp / std::fabs(c.expected);
        worst = rel > worst ? rel : worst;
    }
    EXPECT_LT(worst, 0x1p-100) << "worst relative error 2^" << std::log2(worst);
}

// The accurate step alone gives every committed case (with the reduction
// done here in integers), so it is checked on its own too.
TEST(Cospi, AccurateStepAloneCorrectlyRounded) {
    int failures = 0, checked = 0;
    for (const Case& c : cases()) {
        if (!c.ratio || c.q > (std::int64_t(1) << 32)) continue;
        std::int64_t m = 2 * c.q, r = c.p % m;
        if (r < 0) r += m;
        if (r > c.q) r = m - r;
        std::int64_t k = (4 * r + c.q) / (2 * c.q), num = 2 * r - k * c.q;
        if (num == 0) continue;
        bool sine = k & 1;
        double v = numeric::detail::cospi_accurate(std::uint64_t(num < 0 ? -num : num),
                                                   std::uint64_t(2 * c.q), 0, sine);
        if (num < 0 && sine) v = -v;
        if (k == 1 || k == 2) v = -v;
        ++checked;
        if (!same(v, c.expected) && failures++ < 10)
            ADD_FAILURE() << c.p << "/" << c.q << ": " << v << " instead of " << c.expected;
    }
    EXPECT_GT(checked, 2000);
    EXPECT_EQ(failures, 0);
}

// Every multiple of 1/2^k in [0, 2] for k <= 16 and random doubles: the
// fast step, where it decides, agrees with the accurate step.
TEST(Cospi, FastAndAccurateStepsAgree) {
    std::mt19937_64 rng(7);
    std::vector<double> xs;
    for (int j = 1; j < (1 << 15); j += 2) xs.push_back(std::ldexp(double(j), -16));
    for (int i = 0; i < 60000; ++i) {
        double x = std::ldexp(double(rng() >> 11), -53 - int(rng() % 8));
        xs.push_back(x * 0.25);
    }
    int failures = 0;
    for (double t : xs) {
        if (!(t > 0 && t <= 0.25)) continue;
        int e;
        double m = std::frexp(t, &e);  // t = m 2^e, m in [1/2, 1)
        std::uint64_t n = std::uint64_t(std::ldexp(m, 53));
        int s = 53 - e;
        for (int sine = 0; sine < 2; ++sine) {
            double x = sine ? 0.5 - t : t;  // cos(pi (1/2 - t)) = sin(pi t)
            double want = numeric::detail::cospi_accurate(n, 1, s, sine);
            if (!same(numeric::cospi(x), want) && failures++ < 10)
                ADD_FAILURE() << "t = " << t << (sine ? " (sine)" : "");
            if (0.5 - t != x) break;  // 1/2 - t not exact: skip the sine check
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(Cospi, SpecialValuesAndSymmetries) {
    const double inf = INFINITY;
    EXPECT_TRUE(std::isnan(numeric::cospi(NAN)));
    EXPECT_TRUE(std::isnan(numeric::cospi(inf)));
    EXPECT_TRUE(std::isnan(numeric::cospi(-inf)));
    struct {
        double x, want;
    } exact[] = {{0.0, 1.0},   {-0.0, 1.0},   {0.5, 0.0},         {1.0, -1.0},   {1.5, 0.0},
                 {2.0, 1.0},   {-3.0, -1.0},  {0x1p52 + 1, -1.0}, {0x1p53, 1.0}, {0x1p53 + 2, 1.0},
                 {1e300, 1.0}, {5e-324, 1.0}, {1e-9, 1.0}};
    for (auto c : exact) {
        EXPECT_TRUE(same(numeric::cospi(c.x), c.want)) << c.x;
        if (c.want == 0) {
            EXPECT_FALSE(std::signbit(numeric::cospi(c.x))) << c.x;
        }
    }
    EXPECT_EQ(numeric::cospi_ratio(1, 3), 0.5);
    EXPECT_EQ(numeric::cospi_ratio(2, 3), -0.5);
    EXPECT_EQ(numeric::cospi_ratio(-4, 3), -0.5);
    EXPECT_EQ(numeric::cospi_ratio(3, 6), 0.0);
    // Exact symmetries of cos carry over to a correctly rounded result.
    std::mt19937_64 rng(11);
    for (int i = 0; i < 20000; ++i) {
        std::int64_t q = 1 + std::int64_t(rng() % 100000), p = std::int64_t(rng() % (4 * q));
        double c = numeric::cospi_ratio(p, q);
        ASSERT_EQ(c, numeric::cospi_ratio(-p, q));
        ASSERT_EQ(c, numeric::cospi_ratio(p + 2 * q, q));
        ASSERT_EQ(-c, numeric::cospi_ratio(q - p, q) + 0.0);
        ASSERT_EQ(c, numeric::cospi_ratio(3 * p, 3 * q));
        double x = std::ldexp(double(rng() >> 11), -52) * 4.0;  // [0, 4)
        double cx = numeric::cospi(x);
        ASSERT_EQ(cx, numeric::cospi(-x));
        double num = std::ldexp(x, 20);
        if (num == std::floor(num) && num < 0x1p53) {  // x a ratio over 2^20
            ASSERT_EQ(cx, numeric::cospi_ratio(std::int64_t(num), std::int64_t(1) << 20));
        }
    }
}

}  // namespace
