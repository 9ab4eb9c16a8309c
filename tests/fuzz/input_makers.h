// tests/fuzz/input_makers.h - the pieces every family's call builder is made
// of: values, grids, sizes and shapes drawn from a stream of decisions
// (tests/fuzz/byte_source.h), and the hostile replacements of an input.
//
// A clean call is valid: the right number of inputs, real double arrays of
// the shapes each position is read with (rows, columns, matrices, arrays of
// more dimensions than are read), sizes that hold, orders within range. Its
// values are anything: NaN, infinities, denormals, signed zeros, grids that
// repeat or run backwards. A hostile call may in addition get any input as
// another class, complex, sparse, empty, short, transposed, with extents
// beyond 32-bit products (held by arrays with no elements) or with more
// dimensions, orders at and past their limits, too few inputs and too many
// outputs. Sizes stay small enough for a fuzzer to run thousands of calls a
// second; a few inputs are long where only length can reach a limit.
#pragma once
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "mexapi/extent_product.h"
#include "tests/fuzz/byte_source.h"
#include "tests/fuzz/call_layout.h"

namespace fuzz_calls {

struct BuildOptions {
    bool hostile = false;
    // Smallest query length, extent of weight, node and coordinate arrays
    // (clean calls only): 1 gives calls in which every array holds values.
    int32_t min_size = 0;
};

namespace detail {

inline double quiet_nan() {
    volatile double zero = 0.0;
    return zero / zero;  // the processor's own NaN, as arithmetic makes it
}

// Any double, mostly within [lo, hi]; about one in five is special.
inline double pick_value(ByteSource& s, double lo, double hi) {
    const uint8_t b = s.byte();
    if (b < 204) return lo + (hi - lo) * s.fraction();
    switch (b % 16) {
        case 0: return quiet_nan();
        case 1: return -quiet_nan();
        case 2: return std::numeric_limits<double>::infinity();
        case 3: return -std::numeric_limits<double>::infinity();
        case 4: return 0.0;
        case 5: return -0.0;
        case 6: return 4.9406564584124654e-324;  // smallest denormal
        case 7: return -2.2250738585072e-310;    // a negative denormal
        case 8: return DBL_MIN;
        case 9: return DBL_MAX;
        case 10: return -DBL_MAX;
        case 11: return 1e-300;
        case 12: return lo;
        case 13: return hi;
        case 14: return 1e300;
        default: return s.raw_double();
    }
}

// `count` values: the first few chosen one by one, the rest from a small
// generator seeded by the stream (long arrays cost few decisions).
inline std::vector<double> pick_values(ByteSource& s, int64_t count, double lo, double hi) {
    std::vector<double> v;
    v.reserve(static_cast<std::size_t>(count));
    uint32_t state = 0x9e3779b9u ^ s.byte();
    for (int64_t i = 0; i < count; ++i) {
        if (i < 12) {
            v.push_back(pick_value(s, lo, hi));
            continue;
        }
        state = state * 1664525u + 1013904223u;
        const double f = static_cast<double>(state >> 8) / 16777216.0;
        v.push_back((state & 0xff) == 7 ? quiet_nan() : lo + (hi - lo) * f);
    }
    return v;
}

// Non-monotonic, repeated, backwards or non-finite grids are all legal data.
inline std::vector<double> pick_grid(ByteSource& s, int64_t n) {
    std::vector<double> g(static_cast<std::size_t>(n));
    const double start = s.chance(16) ? pick_value(s, -5, 5) : -4.0 + 8.0 * s.fraction();
    const double step = 0.125 + 2.0 * s.fraction();
    switch (s.below(8)) {
        case 1:  // backwards
            for (int64_t i = 0; i < n; ++i) g[i] = start - step * static_cast<double>(i);
            break;
        case 2:  // unequal cells
            for (int64_t i = 0; i < n; ++i)
                g[i] = i == 0 ? start : g[i - 1] + step * (0.25 + 2.0 * s.fraction());
            break;
        case 3:  // a repeated node: a cell of width 0
            for (int64_t i = 0; i < n; ++i) g[i] = start + step * static_cast<double>(i);
            g[s.below(static_cast<uint32_t>(std::min<int64_t>(n, 256)))] = start;
            break;
        case 4:  // anything
            g = pick_values(s, n, -10, 10);
            break;
        default:  // equally spaced
            for (int64_t i = 0; i < n; ++i) g[i] = start + step * static_cast<double>(i);
    }
    if (s.chance(12))
        g[s.below(static_cast<uint32_t>(std::min<int64_t>(n, 256)))] = pick_value(s, -5, 5);
    return g;
}

inline int64_t product(const std::vector<int32_t>& dims) { return mexapi::extent_product(dims); }

// An array holding `need` values the way a position reads them: as it is,
// with extra values, or with extents beyond those read.
struct Planned {
    std::vector<int32_t> dims;
    std::vector<double> values;
};

// Shape variants that every reading rule accepts for a plain list of values
// read from the start (node arrays after the first, second tables).
inline std::vector<int32_t> any_shape_holding(ByteSource& s, int64_t need) {
    const int32_t n = static_cast<int32_t>(need);
    switch (s.below(5)) {
        case 1: return {1, n};
        case 2: return {n + 1, 1};
        case 3: return {n, 2};
        default: return {n, 1};
    }
}

const testhost::ClassId other_classes[] = {
    testhost::single_class, testhost::int8_class,    testhost::uint8_class,  testhost::int16_class,
    testhost::uint16_class, testhost::int32_class,   testhost::uint32_class, testhost::int64_class,
    testhost::uint64_class, testhost::logical_class, testhost::char_class,   testhost::cell_class,
    testhost::struct_class,
};

// A hostile replacement for a planned input, or the planned input itself.
inline Arg make_input(ByteSource& s, const BuildOptions& o, const Planned& p, int D) {
    if (!o.hostile || !s.chance(28)) return double_arg(p.dims, p.values);
    std::vector<int32_t> dims = p.dims;
    dims.resize(std::max<std::size_t>(dims.size(), 2), 1);  // {n} is the host's n x 1
    const int64_t elements = product(dims);
    switch (s.below(13)) {
        case 0: return class_arg(other_classes[s.below(13)], dims);
        case 1: return complex_arg(dims);
        case 2: return sparse_arg(dims[0], static_cast<int32_t>(elements / std::max(dims[0], 1)));
        case 3: return double_arg({0, 0}, {});
        case 4:  // one value short
            return double_arg({static_cast<int32_t>(std::max<int64_t>(elements - 1, 0)), 1},
                              p.values);
        case 5: std::swap(dims[0], dims[1]); return double_arg(dims, p.values);
        case 6: {  // extents whose products pass 32 bits, held by an empty array
            static const std::vector<int32_t> huge[] = {
                {0, 2147483647},    {2147483647, 0},      {46341, 46341, 0},
                {65536, 65536, 0},  {65536, 65536, 1, 0}, {65536, 65536, 1, 1, 1, 0},
                {2147483647, 1, 0}, {3, 2147483647, 0},   {65536, 32769, 1, 1, 0, 1}};
            return double_arg(huge[s.below(9)], {});
        }
        case 7:  // an extent of 0 after those read
            dims.push_back(0);
            return double_arg(dims, {});
        case 8: {  // up to D + 2 dimensions of small extents
            std::vector<int32_t> d(2 + s.below(static_cast<uint32_t>(D + 1)));
            for (auto& e : d) e = static_cast<int32_t>(s.below(4));
            return double_arg(d, pick_values(s, product(d), -2, 2));
        }
        case 9: return double_arg({1, 1}, {pick_value(s, -3, 3)});
        case 10: {  // long: only its length reaches a limit
            const int32_t n = s.chance(128) ? 65536 : 46341;
            return double_arg(
                s.chance(128) ? std::vector<int32_t>{1, n} : std::vector<int32_t>{n, 1}, {});
        }
        case 11:  // no columns
            return double_arg({dims[0], 0}, {});
        default:  // extra values
            dims[0] += 1;
            return double_arg(dims, p.values);
    }
}

inline int32_t pick_size(ByteSource& s, const BuildOptions& o, int32_t lo, int32_t hi) {
    const int32_t from = std::max(lo, o.min_size);
    return from + static_cast<int32_t>(s.below(static_cast<uint32_t>(std::max(hi - from + 1, 1))));
}

// Extents d of the array that defines a size, with optional extents of 1 or
// more after those that are read.
inline std::vector<int32_t> with_trailing(ByteSource& s, std::vector<int32_t> dims) {
    switch (s.below(6)) {
        case 1: dims.push_back(1); break;
        case 2: dims.push_back(2); break;
        default: break;
    }
    return dims;
}

// K arrays of `extents`: the first read for them (with optional trailing
// extents), the others as that many values in any shape; values in [lo, hi].
inline void add_arrays(ByteSource& s, const BuildOptions& o, CallInputs& c, int K,
                       const std::vector<int32_t>& extents, double lo, double hi, int D) {
    const int64_t count = product(extents);
    for (int k = 0; k < K; ++k) {
        Planned p;
        p.dims = k == 0 ? with_trailing(s, extents)
                        : (s.chance(128) ? extents : any_shape_holding(s, count));
        p.values = pick_values(s, product(p.dims), lo, hi);
        c.add(make_input(s, o, p, D));
    }
}

}  // namespace detail

}  // namespace fuzz_calls
