// tests/reference/bits.h - comparing doubles by their bits, for every test
// that checks results to the last bit.
//
// Two comparisons:
// - same_bits: the very same bits, NaNs included. Tests whose inputs use only
//   default_nan() for NaNs can demand this: with one NaN pattern in play, which
//   operand's NaN an addition or product passes on (not fixed by the source:
//   compilers swap the operands of commutative operations) cannot show.
// - same_value / same_values: the same bits, except that any two NaNs match,
//   for results where a NaN's sign and payload are no property of the order of
//   operations (a power function may return a NaN of either sign). Every other
//   value, signed zeros and infinities included, must still match bit for bit.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace test_bits {

inline uint64_t bits_of(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

inline bool same_bits(double a, double b) { return bits_of(a) == bits_of(b); }

inline bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    return a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

inline bool same_value(double a, double b) {
    return bits_of(a) == bits_of(b) || (a != a && b != b);
}

inline bool same_values(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    if (same_bits(a, b)) return true;
    for (std::size_t e = 0; e < a.size(); ++e)
        if (!same_value(a[e], b[e])) return false;
    return true;
}

// Position of the first element that is not the same value, or -1 (a shorter
// vector differs where it ends).
inline long first_difference(const std::vector<double>& a, const std::vector<double>& b) {
    for (std::size_t e = 0; e < a.size() && e < b.size(); ++e)
        if (!same_value(a[e], b[e])) return static_cast<long>(e);
    return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

// The value with its bits, for failure messages.
inline std::string show(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g [%016llx]", x,
                  static_cast<unsigned long long>(bits_of(x)));
    return text;
}

// The NaN this processor produces for an invalid operation (0/0, 0*inf);
// test inputs use it for every NaN.
inline double default_nan() {
    volatile double zero = 0.0;
    return zero / zero;
}

// Infinity, and the NaN of every test input.
inline const double inf = std::numeric_limits<double>::infinity();
inline const double nan = default_nan();

}  // namespace test_bits
