// tests/orthoeval/bits.h - how the kernel tests of both Chebyshev families
// compare results (tests/reference/bits.h), and the random values they draw from.
#pragma once
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "reference/bits.h"

namespace series_test {

using test_bits::bits_of;
using test_bits::default_nan;
using test_bits::first_difference;
using test_bits::show;

// Kernel results are compared as values: any two NaNs match (which operand's
// NaN a product or sum passes on is not fixed by the source, and the power
// function may return a NaN of either sign); every other value, signed zeros
// and infinities included, must match bit for bit.
inline bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
    return test_bits::same_values(a, b);
}

// Uniform doubles with an occasional NaN or infinity (`rare` is its chance).
class Draw {
public:
    explicit Draw(uint32_t seed) : engine_(seed) {}
    double uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(engine_);
    }
    int32_t integer(int32_t lo, int32_t hi) {
        return std::uniform_int_distribution<int32_t>(lo, hi)(engine_);
    }
    bool chance(double p) { return uniform(0.0, 1.0) < p; }
    double special() {
        switch (integer(0, 2)) {
            case 0: return default_nan();
            case 1: return std::numeric_limits<double>::infinity();
            default: return -std::numeric_limits<double>::infinity();
        }
    }
    double value(double lo, double hi, double rare) {
        return chance(rare) ? special() : uniform(lo, hi);
    }
    // An exponent: small integers (zero and negatives included), some -0.0,
    // and with `fractions` some non-integers; `rare` of them NaN or infinite.
    double exponent(double rare, bool fractions) {
        if (chance(rare)) return special();
        const int kind = integer(0, 9);
        if (kind < 7 || (!fractions && kind > 7)) return integer(-2, 6);
        if (kind == 7) return -0.0;
        return integer(-4, 12) * 0.25;  // some integral, most not
    }

private:
    std::mt19937 engine_;
};

// Random basis tables C and E of rows x columns, column by column: a
// `zeros` share of the coefficients 0, in 4 tables of 10 the exponents
// E(i, j) = j - 1 as in use, and in half the others some non-integral
// exponents (else negative bases stay finite). After each entry's C and E,
// `then()` draws whatever else a case keeps per entry.
template <class Then>
void draw_tables(Draw& draw, int32_t rows, int32_t columns, double zeros, double rare,
                 std::vector<double>& C, std::vector<double>& E, Then then) {
    const bool column_exponents = draw.chance(0.4);
    const bool fractions = draw.chance(0.5);
    for (int32_t j = 0; j < columns; ++j)
        for (int32_t i = 0; i < rows; ++i) {
            C.push_back(draw.chance(zeros) ? 0.0 : draw.value(-2.0, 2.0, rare));
            E.push_back(column_exponents ? static_cast<double>(j) : draw.exponent(rare, fractions));
            then();
        }
}

}  // namespace series_test
