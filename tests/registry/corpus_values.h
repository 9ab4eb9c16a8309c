// tests/registry/corpus_values.h - what the families' case-corpus calls are
// drawn from: a generator seeded by the module's name (the same calls on
// every machine), the arrays of a call, and the data values that matter.
//
// Every NaN is the processor's default NaN: which of two NaN operands an
// operation passes on is not fixed by the source, so with one pattern in play
// the outcomes compare bit for bit across builds.
#pragma once
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "testhost/corpus.h"

namespace corpus_values {

using corpus::Array;

inline const double inf = std::numeric_limits<double>::infinity();

inline double default_nan() {
    volatile double zero = 0.0;
    return zero / zero;
}

struct Rng {
    std::mt19937_64 engine;
    explicit Rng(const std::string& name) {
        uint64_t h = 1469598103934665603ull;  // FNV-1a of the module name
        for (char ch : name) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
        engine.seed(h);
    }
    int below(int n) { return static_cast<int>(engine() % static_cast<uint64_t>(n)); }
    double uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(engine);
    }
    bool one_in(int n) { return below(n) == 0; }
};

inline Array row(const std::vector<double>& v) {
    return corpus::doubles({1, static_cast<int32_t>(v.size())}, v);
}
inline Array column(const std::vector<double>& v) {
    return corpus::doubles({static_cast<int32_t>(v.size()), 1}, v);
}
inline Array scalar(double x) { return corpus::doubles({1, 1}, {x}); }
inline Array zeros(std::vector<int32_t> dims) { return corpus::doubles(std::move(dims), {}); }
inline Array of_class(testhost::ClassId id, std::vector<int32_t> dims) {
    Array a;
    a.class_id = id;
    a.dims = std::move(dims);
    return a;
}
inline Array complex_array(std::vector<int32_t> dims) {
    Array a;
    a.complex = true;
    a.dims = std::move(dims);
    return a;
}
inline Array sparse_array(int32_t rows, int32_t columns) {
    Array a;
    a.sparse = true;
    a.dims = {rows, columns};
    return a;
}

// Input arrays that a module must refuse as not real double.
inline Array not_real_double(int which, const std::vector<int32_t>& dims) {
    switch (which % 7) {
        case 0: return of_class(testhost::single_class, dims);
        case 1: return complex_array(dims);
        case 2: return sparse_array(dims[0], dims.size() > 1 ? dims[1] : 1);
        case 3: return of_class(testhost::char_class, dims);
        case 4: return of_class(testhost::int32_class, dims);
        case 5: return of_class(testhost::logical_class, dims);
        default: return of_class(testhost::cell_class, dims);
    }
}

// A data value: mostly ordinary, sometimes one of the values that matter.
inline double value(Rng& r, double lo, double hi) {
    switch (r.below(64)) {
        case 0: return default_nan();
        case 1: return inf;
        case 2: return -inf;
        case 3: return 1e308;
        case 4: return -0.0;
        case 5: return 4.9e-324;
        case 6: return -2.2250738585072014e-308;
        default: return r.uniform(lo, hi);
    }
}

inline int64_t product(const std::vector<int32_t>& d) {
    int64_t p = 1;
    for (int32_t e : d) p *= e;
    return p;
}

// A refusal call: the valid call `in` with input `position` (0-based) replaced by `a`.
inline void add_with(std::vector<std::vector<Array>>& calls, std::vector<Array> in, int position,
                     Array a) {
    in[static_cast<std::size_t>(position)] = std::move(a);
    calls.push_back(std::move(in));
}

}  // namespace corpus_values
