// tests/fuzz/call_rules.h - the words a family's model of its calls is
// written in: inputs as the reading rules see them, the verdict that collects
// the rules a call breaks, and the expectation a call is checked against.
//
// The rules, as the modules document them: inputs are read by position; a call
// must provide every input, ask for at most K outputs and pass real, full
// double arrays; every size is a signed 32-bit integer (products included);
// no input is read past its values. A call that breaks no rule computes, and a
// call that breaks one is refused with the id of one of the rules it breaks
// (which one is the module's business when it breaks several).
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "mexapi/extent_product.h"
#include "tests/fuzz/call_layout.h"

namespace fuzz_calls {

struct Expectation {
    std::vector<std::string> reasons;  // rules the call breaks; empty: it must compute
    bool readable = true;              // false: an input the emulation cannot describe in 32 bits
    int outputs = 0;                   // arrays made: min(K, max(nlhs, 1))
    std::vector<int32_t> dims;         // every output's dimensions, as the host lists them
    double work = 0;                   // rough cost of computing the call (with the reference)
    std::vector<int64_t> need;         // values input k + 1 must hold (0 where none are read)
    std::vector<std::vector<double>> values;  // per output made, once computed

    bool breaks(const std::string& reason) const {
        for (const auto& r : reasons)
            if (r == reason) return true;
        return false;
    }
};

namespace model {

constexpr int64_t size_limit = 2147483647;

// An input as the reading rules see it.
struct Seen {
    std::vector<int32_t> dims;  // as the host lists them
    int64_t elements = 0;
    bool real_double = false;
    const Arg* arg = nullptr;
    int position = 0;  // 0-based

    int64_t rows() const { return dims[0]; }
    int64_t columns() const { return mexapi::extent_product(dims.begin() + 1, dims.end()); }
    // The first `count` entries of the dimension vector, 1 past its end.
    std::vector<int64_t> leading(int count) const {
        std::vector<int64_t> e;
        for (int i = 0; i < count; ++i)
            e.push_back(i < static_cast<int>(dims.size()) ? dims[i] : 1);
        return e;
    }
    std::vector<double> first(int64_t count) const {
        std::vector<double> v = testhost::values(arg->h);
        v.resize(static_cast<std::size_t>(count));
        return v;
    }
};

inline Seen see(const Arg& a, int position) {
    Seen s;
    s.arg = &a;
    s.position = position;
    s.dims = testhost::dimensions(a.h);
    s.elements = mexapi::extent_product(s.dims);
    s.real_double = testhost::class_of(a.h) == testhost::double_class && !a.complex && !a.sparse;
    return s;
}

// A Derived size: the product, 0 when any factor is 0; -1 past 32 bits.
inline int64_t product32(const std::vector<int64_t>& sizes) {
    const int64_t p = mexapi::extent_product(sizes);
    return p > size_limit ? -1 : p;
}

inline std::vector<int32_t> host_dims(std::vector<int64_t> extents) {
    while (extents.size() > 2 && extents.back() == 1) extents.pop_back();
    while (extents.size() < 2) extents.push_back(1);
    return std::vector<int32_t>(extents.begin(), extents.end());
}

// Collects the rules a call breaks.
struct Verdict {
    Expectation& e;
    void add(const char* reason) {
        if (!e.breaks(reason)) e.reasons.push_back(reason);
    }
    // A size that must fit; returns it, or -1.
    int64_t derived(const std::vector<int64_t>& sizes) {
        const int64_t p = product32(sizes);
        if (p < 0) add("sizeTooLarge");
        return p;
    }
    void holds(const Seen& s, int64_t count) {
        if (count < 0) return;
        if (s.elements < count) add("arrayTooShort");
        int64_t& n = e.need[static_cast<std::size_t>(s.position)];
        n = count > n ? count : n;
    }
};

// The grid forms' scalar coordinates (a Value each) and query vectors (as
// many values as rows), groups `scalars` and `queries` of the signature.
inline void grid_form_rules(const Layout& l, const std::vector<Seen>& in, Verdict& v, int scalars,
                            int queries, std::vector<int64_t>& m) {
    for (int i = 0; i < l.D - l.M; ++i)
        if (in[l.at(scalars, i)].elements < 1) v.add("emptyInput");
    for (int j = 0; j < l.M; ++j) {
        const Seen& q = in[l.at(queries, j)];
        m.push_back(q.rows());
        v.holds(q, q.rows());
    }
}

}  // namespace model

// A grid vector read by search must be strictly monotone: increasing or
// decreasing at every step (a NaN breaks it).
inline bool strictly_monotone(const std::vector<double>& g) {
    if (g.size() < 2) return true;
    const bool up = g[1] > g[0], down = g[1] < g[0];
    bool ordered = up || down;
    for (std::size_t i = 1; ordered && i + 1 < g.size(); ++i)
        ordered = up ? g[i + 1] > g[i] : g[i + 1] < g[i];
    return ordered;
}

}  // namespace fuzz_calls
