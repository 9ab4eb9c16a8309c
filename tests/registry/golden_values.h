// tests/registry/golden_values.h - what the families' golden cases are drawn
// from: a generator seeded by the module's name and a salt (splitmix64: the
// same numbers on every machine), the arrays of a case, and data values.
//
// Powers: only integer exponents, and 1/2 where the power is exact, so that
// every result stands whatever a power function does between two doubles.
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/golden/golden_table.h"
#include "tests/reference/bits.h"

namespace golden_values {

using golden::Array;
using golden::Case;

inline const double inf = std::numeric_limits<double>::infinity();
inline const double nan_ = test_bits::default_nan();

// splitmix64 from the module name: the same numbers on every machine.
struct Rng {
    uint64_t state;
    explicit Rng(const std::string& name, uint64_t salt) : state(salt * 0x9e3779b97f4a7c15ull) {
        for (char ch : name) state = (state ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    }
    uint64_t next() {
        uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    double uniform(double lo, double hi) {
        return lo + static_cast<double>(next() >> 11) * 0x1p-53 * (hi - lo);
    }
};

inline Array doubles(std::vector<int32_t> dims, std::vector<double> values) {
    return Array{std::move(dims), std::move(values)};
}
inline Array row(const std::vector<double>& v) {
    return doubles({1, static_cast<int32_t>(v.size())}, v);
}
inline Array column(const std::vector<double>& v) {
    return doubles({static_cast<int32_t>(v.size()), 1}, v);
}
inline Array scalar(double x) { return doubles({1, 1}, {x}); }

inline int64_t product(const std::vector<int32_t>& d) {
    int64_t p = 1;
    for (int32_t e : d) p *= e;
    return p;
}

// A value of a node or weight array: mostly ordinary, a few of the kind that
// every path must carry through.
inline double data_value(Rng& r, double scale, bool specials) {
    if (specials) switch (r.below(24)) {
            case 0: return nan_;
            case 1: return inf;
            case 2: return -inf;
            case 3: return -0.0;
            case 4: return 1e300;
            case 5: return 4.9e-324;
            default: break;
        }
    return r.uniform(-scale, scale);
}

}  // namespace golden_values
