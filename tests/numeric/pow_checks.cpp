// tests/numeric/pow_checks.cpp - the checks of numeric::pow.
//
// Random inputs come from std::mt19937_64 (its sequence is fixed by the
// language standard) turned into doubles by bit operations only, so every
// build draws the same cases.
#include "pow_checks.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "exact_power.h"
#include "numeric/pow.h"
#include "numeric/pow_phases.h"
#include "numeric/pow_round.h"

namespace pow_checks {

namespace {

std::uint64_t bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, 8);
    return b;
}

double from_bits(std::uint64_t b) {
    double x;
    std::memcpy(&x, &b, 8);
    return x;
}

// Same double, or both NaN.
bool same(double a, double b) { return bits(a) == bits(b) || (std::isnan(a) && std::isnan(b)); }

class Draw {
public:
    explicit Draw(std::uint64_t seed) : g_(seed) {}
    double unit() { return double(g_() >> 11) * 0x1p-53; }  // [0, 1)
    long integer(long lo, long hi) { return lo + long(g_() % std::uint64_t(hi - lo + 1)); }
    std::uint64_t raw() { return g_(); }

private:
    std::mt19937_64 g_;
};

// 2^k for -1074 <= k <= 1023.
double two_to(long k) {
    if (k >= -1022) return from_bits(std::uint64_t(k + 1023) << 52);
    return from_bits(std::uint64_t(1) << (k + 1074));
}

void report(Outcome* o, const char* what, double x, double y, double got, double want) {
    if (o->failures++ < 8)
        std::fprintf(stderr, "%s: pow(%a, %a) = %a, expected %a\n", what, x, y, got, want);
}

void check_pow(Outcome* o, const char* what, double x, double y, double want) {
    ++o->cases;
    double got = numeric::pow(x, y);
    if (!same(got, want)) report(o, what, x, y, got, want);
}

void check_against_reference(Outcome* o, const char* what, double x, long n) {
    ++o->cases;
    double got = numeric::pow(x, double(n));
    double want = exact_power::reference_pow(x, n);
    if (!same(got, want)) report(o, what, x, double(n), got, want);
}

// A double near 2^l (l not too far outside [-1074, 1023]), low bits random.
double near_power_of_two(double l, Draw* d) {
    double whole = std::floor(l);
    double frac = numeric::pow(2.0, l - whole);  // in [1, 2]
    std::uint64_t b = (bits(frac) & ~std::uint64_t(0xfffff)) | (d->raw() & 0xfffff);
    long k = long(whole);
    double x = from_bits(b);
    if (k > 1023) return x * two_to(1023) * two_to(k - 1023);
    if (k < -1022) return x * two_to(-1022) * two_to(k + 1022);
    return x * two_to(k);
}

int bit_count(std::uint64_t v) {
    int n = 0;
    for (; v; v >>= 1) ++n;
    return n;
}

}  // namespace

Outcome integer_exponents_typical() {
    Outcome o;
    Draw d(20240601);
    for (int i = 0; i < 200000; ++i) {
        double x = 1.3 * (2.0 * d.unit() - 1.0);
        long n = d.integer(-40, 40);
        if (x == 0) continue;
        check_against_reference(&o, "typical", x, n);
    }
    return o;
}

Outcome integer_exponents_wide() {
    Outcome o;
    Draw d(77);
    for (int i = 0; i < 20000; ++i) {
        // Result binade: anywhere, or near overflow, or in the subnormal range.
        long target;
        switch (i % 3) {
            case 0: target = d.integer(-1080, 1030); break;
            case 1: target = d.integer(1018, 1026); break;
            default: target = d.integer(-1080, -1018); break;
        }
        long n = i % 50 == 0 ? d.integer(61, 400) : d.integer(1, 60);
        if (d.raw() & 1) n = -n;
        double x = near_power_of_two(double(target) / double(n), &d);
        if (d.raw() & 1) x = -x;
        if (x == 0 || std::isinf(x)) continue;
        check_against_reference(&o, "wide", x, n);
    }
    // Inputs drawn from all finite doubles, subnormal ones included.
    for (int i = 0; i < 5000; ++i) {
        double x = from_bits(d.raw() & 0xffefffffffffffffull);
        if (x == 0) continue;
        check_against_reference(&o, "any x", x, d.integer(-3, 3));
    }
    return o;
}

Outcome integer_exponents_ties() {
    Outcome o;
    Draw d(4242);
    for (int i = 0; i < 20000; ++i) {
        // M odd with about 54/n bits, so M^n has 53 to 56 bits: many exact
        // midpoints (54 bits) and their neighbours.
        long n = d.integer(2, 54);
        int b = int((54 + n - 1) / n);
        std::uint64_t m =
            ((d.raw() & ((std::uint64_t(1) << b) - 1)) | (std::uint64_t(1) << (b - 1))) | 1;
        if (b == 1) m = 1;
        long s;
        if (i % 4 == 3) {
            // Subnormal ties: s n = -1075 puts the lowest bit of M^n just below the
            // subnormal quantum.
            static const long divisors[] = {5, 25, 43};
            n = divisors[i % 3];
            b = int(53 / n) + 1;
            m = ((d.raw() & ((std::uint64_t(1) << b) - 1)) | (std::uint64_t(1) << (b - 1))) | 1;
            s = -1075 / n;
        } else {
            long span = 1000 / n;
            s = d.integer(-span, span) - long(bit_count(m)) + 1;
        }
        double x = double(m) * two_to(s);
        if (d.raw() & 1) x = -x;
        check_against_reference(&o, "ties", x, n);
    }
    // Powers of two on and around the subnormal boundary: 2^-1075 ties to 0.
    for (long n : {1L, 5L, 25L, 43L}) {
        for (long s : {-1075 / n - 1, -1075 / n, -1075 / n + 1}) {
            if (s < -1074) continue;
            check_against_reference(&o, "ties", two_to(s), n);
            check_against_reference(&o, "ties", two_to(s) * 3.0, n);
        }
    }
    return o;
}

Outcome integer_exponents_large() {
    Outcome o;
    Draw d(9);
    for (int i = 0; i < 16; ++i) {
        // x next to 1, |n| past the double-double range, result in range.
        long k = d.integer(1, 64);
        double x = i % 2 ? 1.0 + double(k) * 0x1p-52 : 1.0 - double(k) * 0x1p-53;
        long n = d.integer(901, 1800);
        if (i % 4 >= 2) n = -n;
        check_against_reference(&o, "large", x, n);
    }
    for (int i = 0; i < 200; ++i) {
        // Short mantissas (x = M 2^s, M < 64) to the power 901 .. 4000.
        std::uint64_t m = std::uint64_t(d.integer(1, 31)) * 2 + 1;
        long n = d.integer(901, 4000);
        double x = double(m) * two_to(-(bit_count(m) - 1));  // in [1, 2)
        if (i % 3 == 0) x *= 0.5;
        if (i % 2) n = -n;
        check_against_reference(&o, "large", x, n);
    }
    return o;
}

Outcome special_cases() {
    const double inf = INFINITY;
    const double nan = NAN;
    const double tiny = 0x1p-1074;
    const double big = 0x1.fffffffffffffp+1023;
    struct Case {
        double x, y, expected;
    };
    const Case table[] = {
        // y == +-0 gives 1 for every x, NaN included.
        {nan, 0.0, 1.0},
        {nan, -0.0, 1.0},
        {-inf, 0.0, 1.0},
        {0.0, -0.0, 1.0},
        {-3.5, 0.0, 1.0},
        // x == +1 gives 1 for every y, NaN included.
        {1.0, nan, 1.0},
        {1.0, inf, 1.0},
        {1.0, -inf, 1.0},
        {1.0, -0.5, 1.0},
        {1.0, 1e300, 1.0},
        // NaN propagates otherwise.
        {nan, 1.0, nan},
        {nan, -inf, nan},
        {2.0, nan, nan},
        {-1.0, nan, nan},
        {0.0, nan, nan},
        // (-1)^+-inf == 1; |x| < 1 and |x| > 1 against +-inf.
        {-1.0, inf, 1.0},
        {-1.0, -inf, 1.0},
        {0.5, -inf, inf},
        {-0.5, -inf, inf},
        {tiny, -inf, inf},
        {2.0, -inf, 0.0},
        {-big, -inf, 0.0},
        {0.5, inf, 0.0},
        {-0.999, inf, 0.0},
        {1.0000000000000002, inf, inf},
        {-inf, inf, inf},
        {0.0, inf, 0.0},
        {-0.0, -inf, inf},
        // Negative finite x with a non-integer y.
        {-2.0, 0.5, nan},
        {-0.5, -1.5, nan},
        {-tiny, 1e-300, nan},
        {-big, 0x1.fffffffffffffp51, nan},
        // Signed zeros.
        {0.0, -3.0, inf},
        {-0.0, -3.0, -inf},
        {-0.0, -2.0, inf},
        {-0.0, -0.5, inf},
        {-0.0, -1e300, inf},
        {0.0, 3.0, 0.0},
        {-0.0, 3.0, -0.0},
        {-0.0, 2.0, 0.0},
        {-0.0, 0.5, 0.0},
        {-0.0, 1e300, 0.0},
        {-0.0, 0x1p53 + 2, 0.0},
        {-0.0, 0x1.fffffffffffffp52, -0.0},
        // -inf and +inf.
        {-inf, -3.0, -0.0},
        {-inf, -2.0, 0.0},
        {-inf, -0.5, 0.0},
        {-inf, 3.0, -inf},
        {-inf, 2.0, inf},
        {-inf, 0.5, inf},
        {inf, -0.5, 0.0},
        {inf, -1e300, 0.0},
        {inf, 0x1p-1074, inf},
        {inf, 3.0, inf},
        // Overflow, underflow and the subnormal range, with the sign of odd powers.
        {2.0, 1024.0, inf},
        {-2.0, 1025.0, -inf},
        {2.0, 1023.0, 0x1p1023},
        {2.0, -1074.0, tiny},
        {2.0, -1075.0, 0.0},
        {-2.0, -1075.0, -0.0},
        {0.5, 1074.0, tiny},
        {-0.5, 1075.0, -0.0},
        {3.0 * 0x1p-538, 2.0, 0x1p-1073},
        {tiny, 1.0, tiny},
        {tiny, -1.0, inf},
        {tiny, 2.0, 0.0},
        {big, 2.0, inf},
        {big, -1.0, 0x1p-1024},
        {1e300, -1.1, 0.0},
        {1e300, 1.1, inf},
        {0x1p-1022, 0.5, 0x1p-511},
        {0x1p-1074, 0.5, 0x1p-537},
        {4.0, 0.5, 2.0},
        {0.25, -1.5, 8.0},
        // Integer exponents of every size: odd, even, and beyond 2^53 and 2^63 (all even).
        {-1.0, 0x1p53, 1.0},
        {-1.0, 0x1.fffffffffffffp52, -1.0},
        {-1.0, 1e300, 1.0},
        {-1.0, -1e300, 1.0},
        {-1.0000000000000002, 1e300, inf},
        {-0.9999999999999999, 1e300, 0.0},
        {-1.0000000000000002, -0x1p63, 0.0},
        {-0.9999999999999999, -0x1p64, inf},
        {1.0000000000000002, 0x1p62, inf},
        {0.9999999999999999, 0x1p63, 0.0},
        {-2.0, 1.0, -2.0},
        {-2.0, -1.0, -0.5},
        {-3.0, 3.0, -27.0},
        {-3.0, 2.0, 9.0},
        {10.0, 22.0, 1e22},
    };
    Outcome o;
    for (const Case& c : table) check_pow(&o, "special", c.x, c.y, c.expected);
    return o;
}

Outcome integer_powers_match_pow() {
    Outcome o;
    Draw d(31337);
    std::vector<double> out(1001);
    auto check = [&](double x, int count) {
        for (int k = 0; k < count; ++k) out[k] = -123.0;
        numeric::integer_powers(x, count, out.data());
        for (int k = 0; k < count; ++k) {
            ++o.cases;
            double want = numeric::pow(x, double(k));
            if (!same(out[k], want)) report(&o, "integer_powers", x, double(k), out[k], want);
        }
    };
    for (int i = 0; i < 20000; ++i) check(1.3 * (2.0 * d.unit() - 1.0), int(d.integer(0, 40)));
    for (int i = 0; i < 2000; ++i)
        check(from_bits(d.raw() & 0xffefffffffffffffull), int(d.integer(0, 12)));
    for (int i = 0; i < 200; ++i)
        check(near_power_of_two(double(d.integer(-1080, 1030)) / 30.0, &d), 40);
    for (double x : {0.0, -0.0, double(INFINITY), -double(INFINITY), double(NAN), 1.0, -1.0, 0.375,
                     -1.0000000000000002})
        check(x, 1001);
    return o;
}

namespace {

struct Row {
    double x, y, want;
};

// The rows of a table: bit patterns of x, y and x^y, then anything.
bool read_rows(const char* path, std::vector<Row>* rows) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string xs, ys, rs;
        fields >> xs >> ys >> rs;
        rows->push_back({from_bits(std::stoull(xs, nullptr, 16)),
                         from_bits(std::stoull(ys, nullptr, 16)),
                         from_bits(std::stoull(rs, nullptr, 16))});
    }
    return true;
}

}  // namespace

Outcome reference_file(const char* path) {
    Outcome o;
    std::vector<Row> rows;
    if (!read_rows(path, &rows)) o.failures = 1;
    for (const Row& r : rows) check_pow(&o, "reference", r.x, r.y, r.want);
    return o;
}

Outcome rounding_test_bounds() {
    // h + l in units of 2^f, err: whether every value within err rounds alike.
    struct Case {
        double h, l, err;
        int f;
        bool decided;
    };
    const Case table[] = {
        {1.0, 0.0, 0x1p-55, 0, true},
        {1.0, 0.0, 0x1.8p-54, 0, false},  // reaches below 1 - 2^-54: rounds down
        {1.0, 0x1p-55, 0x1p-54, 0, true},
        {1.5, 0x1p-54, 0x1.fcp-55, 0, true},
        {1.5, 0x1p-54, 0x1.04p-54, 0, false},
        {1.5, -0x1p-54, 0x1.04p-54, 0, false},
        {1.5, 0.0, 0x1p-60, 1100, true},        // +inf however close
        {1.0, 0.0, 0x1p-60, 1024, true},        // 2^1024 (1 - 2^-60) still rounds up
        {1.0, -0x1p-54, 0x1p-60, 1024, false},  // the tie with MAX is at 2^1024 (1 - 2^-54)
        {1.5, 0.0, 0x1p-60, -1074, false},  // 1.5 2^-1074 is the midpoint of 2^-1074 and 2^-1073
        {1.25, 0.0, 0x1p-60, -1074, true},
    };
    Outcome o;
    for (const Case& c : table) {
        ++o.cases;
        bool decided;
        numeric::detail::round_scaled(c.h, c.l, c.f, c.err, &decided);
        if (decided != c.decided && o.failures++ < 8)
            std::fprintf(stderr,
                         "rounding test: h %a, l %a, err %a, f %d: decided %d, expected %d\n", c.h,
                         c.l, c.err, c.f, int(decided), int(c.decided));
    }
    return o;
}

Outcome accurate_step_precisions(const char* path) {
    Outcome o;
    std::vector<Row> rows;
    if (!read_rows(path, &rows)) o.failures = 1;
    int taken = 0;
    for (const Row& r : rows) {
        if (!(r.x > 0) || std::floor(r.y) == r.y || taken >= 60) continue;
        bool decided;
        double exact;
        numeric::detail::pow_fast_phase(r.x, r.y, &decided);
        if (decided || numeric::detail::power_of_exact_root(r.x, r.y, &exact)) continue;
        ++taken;
        // 32 and 64 bits rarely decide these; 2048 and more take ln2 from its series.
        for (int precision : {32, 64, 128, 512, 2048, 4096}) {
            ++o.cases;
            double got;
            bool settled = numeric::detail::pow_accurate_attempt(r.x, r.y, precision, &got);
            if (settled ? !same(got, r.want) : precision >= 128)
                report(&o, "accurate step", r.x, r.y, got, r.want);
        }
    }
    if (taken == 0) o.failures = 1;
    return o;
}

std::uint64_t grid_hash() {
    std::uint64_t h = 0xcbf29ce484222325ull;
    const int points = 40000;
    for (int e = 0; e <= 24; ++e) {
        for (double y : {double(e), double(e) + 0.5}) {
            for (int i = 0; i < points; ++i) {
                double t = -1.3 + (2.6 * i) / double(points - 1);
                double r = numeric::pow(t, y);
                std::uint64_t b = std::isnan(r) ? 0x7ff8000000000000ull : bits(r);
                h = (h ^ b) * 0x100000001b3ull;
            }
        }
    }
    return h;
}

}  // namespace pow_checks
