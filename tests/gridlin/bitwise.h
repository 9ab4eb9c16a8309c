// tests/gridlin/bitwise.h - comparing doubles by their bits.
#pragma once
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <string>

namespace gridlin_test {

inline uint64_t bits_of(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

inline bool same_bits(double a, double b) { return bits_of(a) == bits_of(b); }

inline std::string show(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g [%016llx]", x,
                  static_cast<unsigned long long>(bits_of(x)));
    return text;
}

// The NaN this processor produces for an invalid operation (0/0, 0*inf).
// Test inputs use it for every NaN, so that a NaN result has one possible bit
// pattern: which operand's NaN an addition or product passes on is not fixed
// by the source (compilers may swap the operands of commutative operations),
// but with a single pattern in play it cannot show, and results can still be
// compared with memcmp.
inline double default_nan() {
    volatile double zero = 0.0;
    return zero / zero;
}

}  // namespace gridlin_test
