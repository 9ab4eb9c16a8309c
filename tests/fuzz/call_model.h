// tests/fuzz/call_model.h - what a call of a module must do, worked out from
// its inputs independently of the modules: the refusals it has earned, or the
// outputs it must return (by the literal references in tests/reference).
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

#include "tests/fuzz/call_layout.h"
#include "tests/reference/gridlin_reference.h"
#include "tests/reference/gridlinr_reference.h"
#include "tests/reference/orthocoef_reference.h"
#include "tests/reference/orthoeval_reference.h"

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
    int64_t columns() const {
        int64_t n = 1;
        for (std::size_t i = 1; i < dims.size(); ++i) n *= dims[i];
        return n;
    }
    // The first `count` entries of the dimension vector, 1 past its end.
    std::vector<int64_t> leading(int count) const {
        std::vector<int64_t> e;
        for (int i = 0; i < count; ++i) e.push_back(i < static_cast<int>(dims.size()) ? dims[i] : 1);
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
    s.elements = 1;
    for (int32_t e : s.dims) s.elements *= e;
    s.real_double = testhost::class_of(a.h) == testhost::double_class && !a.complex && !a.sparse;
    return s;
}

// A Derived size: the product, 0 when any factor is 0; -1 past 32 bits.
inline int64_t product32(const std::vector<int64_t>& sizes) {
    for (int64_t s : sizes)
        if (s == 0) return 0;
    int64_t p = 1;
    for (int64_t s : sizes) {
        p *= s;
        if (p > size_limit) return -1;
    }
    return p;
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

// Sizes the computation needs, once the call is known to be valid.
struct GridlinSizes {
    std::vector<int64_t> n, m;
    int64_t nodes = 0, points = 0;
};

inline void gridlin_rules(const Layout& l, const std::vector<Seen>& in, Verdict& v, GridlinSizes& z) {
    const int D = l.D, K = l.K, M = l.M;
    using namespace gridlin;
    for (int d = 0; d < D; ++d) {
        const int64_t n = in[l.at(grid_vectors, d)].columns();
        if (n > size_limit) v.e.readable = false;
        v.holds(in[l.at(grid_vectors, d)], n);
        if (n < 2) v.add("gridTooShort");
        z.n.push_back(n);
    }
    z.nodes = v.derived(z.n);
    grid_form_rules(l, in, v, scalar_coordinates, query_vectors, z.m);
    z.points = v.derived(z.m);
    for (int k = 0; k < K; ++k) v.holds(in[l.at(node_arrays, k)], z.nodes);
    v.e.dims = M == 1 ? host_dims({z.m[0]}) : host_dims({z.m[0], z.m[1]});
    v.e.work = static_cast<double>(z.points) * K * (1 << D) * 4 + static_cast<double>(z.nodes) * K;
}

// Grids of any spacing must be strictly monotone: checked on the grid
// vectors that are readable and long enough.
inline void monotone_rule(const Layout& l, const std::vector<Seen>& in, Verdict& v,
                          const GridlinSizes& z) {
    for (int d = 0; d < l.D; ++d) {
        const int64_t n = z.n[d];
        if (n < 2 || !in[d].real_double || in[d].elements < n) continue;
        const std::vector<double> g = in[d].first(n);
        const bool up = g[1] > g[0], down = g[1] < g[0];
        bool ordered = up || down;
        for (int64_t i = 1; ordered && i + 1 < n; ++i)
            ordered = up ? g[i + 1] > g[i] : g[i + 1] < g[i];
        if (!ordered) v.add("gridNotMonotone");
    }
}

struct OrthoevalSizes {
    std::vector<int64_t> m, p, n;
    int64_t points = 0, weights = 0, r = 0, c = 0, table = 0;
};

inline void orthoeval_rules(const Layout& l, const std::vector<Seen>& in, Verdict& v,
                            OrthoevalSizes& z) {
    const int D = l.D, K = l.K, M = l.M;
    using namespace orthoeval;
    for (int d = 0; d < D; ++d) v.holds(in[l.at(intervals, d)], 2);
    if (l.array_form) {
        z.p = in[l.at(first_coordinates)].leading(D + 1);
        z.points = v.derived(z.p);
        for (int d = 0; d < D; ++d) v.holds(in[l.at(first_coordinates, d)], z.points);
    } else {
        grid_form_rules(l, in, v, scalar_coordinates, query_vectors, z.m);
        z.points = v.derived(z.m);
    }
    const int w = l.at(first_weights), tc = l.at(coefficient_table);
    z.n = in[w].leading(D);
    z.weights = v.derived(z.n);
    for (int k = 0; k < K; ++k) v.holds(in[w + k], z.weights);
    const std::vector<int64_t> rc = in[tc].leading(2);
    z.r = rc[0];
    z.c = rc[1];
    z.table = v.derived(rc);
    v.holds(in[tc], z.table);
    v.holds(in[l.at(exponent_table)], z.table);
    for (int d = 0; d < D; ++d)
        if (z.n[d] > z.r || z.n[d] > z.c) v.add("tooManyCoefficients");
    if (l.array_form) v.e.dims = host_dims(z.p);
    else v.e.dims = M == 1 ? host_dims({z.m[0]}) : host_dims({z.m[0], z.m[1]});
    double basis = 0;
    for (int64_t nd : z.n) basis += static_cast<double>(nd) * static_cast<double>(nd);
    v.e.work = static_cast<double>(z.points) * (basis + static_cast<double>(z.weights) * K * D) +
               static_cast<double>(z.table);
}

struct OrthocoefSizes {
    std::vector<int64_t> n, m;
    int64_t nodes = 0, weights = 0, T = 0, table = 0;
};

inline void orthocoef_rules(const Layout& l, const std::vector<Seen>& in, Verdict& v,
                            OrthocoefSizes& z) {
    const int D = l.D, K = l.K;
    using namespace orthocoef;
    bool orders_known = true;
    for (int d = 0; d < D; ++d) {
        if (in[l.at(orders, d)].elements < 1) {
            v.add("emptyInput");
            orders_known = false;
            z.n.push_back(0);
            continue;
        }
        const double order = testhost::values(in[l.at(orders, d)].arg->h)[0];
        if (!(order > -2.0 && order < 2147483647.0)) {
            v.add("badOrder");
            orders_known = false;
            z.n.push_back(0);
            continue;
        }
        z.n.push_back(static_cast<int64_t>(std::trunc(order)) + 1);
    }
    z.m = in[l.at(first_nodes)].leading(D);
    z.nodes = v.derived(z.m);
    for (int k = 0; k < K; ++k) v.holds(in[l.at(first_nodes, k)], z.nodes);
    int64_t largest = 0;
    for (int64_t md : z.m) largest = md > largest ? md : largest;
    if (largest >= size_limit) v.add("sizeTooLarge");
    z.T = largest + 1;
    z.table = v.derived({z.T, z.T});
    for (int g = coefficient_table; g <= abscissa_table; ++g) v.holds(in[l.at(g)], z.table);
    if (orders_known) {
        for (int d = 0; d < D; ++d)
            if (z.n[d] > z.T) v.add("orderTooHigh");
        z.weights = v.derived(z.n);
    }
    v.e.dims = host_dims(z.n);
    v.e.work = static_cast<double>(z.weights) * static_cast<double>(z.nodes) * D *
                   static_cast<double>(z.T) * 2 +
               static_cast<double>(z.table) * 3;
}

}  // namespace model

// The rules a call breaks, and the shape and cost of its outputs when it
// breaks none. Values are filled in by compute_expected.
inline Expectation expect_call(const Layout& l, const CallInputs& c) {
    Expectation e;
    model::Verdict v{e};
    const int R = l.inputs();
    e.outputs = std::min(l.K, std::max(c.nlhs, 1));
    if (static_cast<int>(c.args.size()) < R) {
        v.add("notEnoughInputs");
        return e;  // what is missing cannot be read
    }
    if (c.nlhs > l.K) v.add("tooManyOutputs");
    std::vector<model::Seen> in;
    e.need.assign(static_cast<std::size_t>(R), 0);
    for (int k = 0; k < R; ++k) {
        in.push_back(model::see(c.args[k], k));
        if (!in.back().real_double) v.add("notRealDouble");
    }
    switch (l.family) {
        case Family::gridlin:
        case Family::gridlind: {
            model::GridlinSizes z;
            model::gridlin_rules(l, in, v, z);
            break;
        }
        case Family::gridlinr: {
            model::GridlinSizes z;
            model::gridlin_rules(l, in, v, z);
            model::monotone_rule(l, in, v, z);
            break;
        }
        case Family::orthoeval: {
            model::OrthoevalSizes z;
            model::orthoeval_rules(l, in, v, z);
            break;
        }
        case Family::orthocoef: {
            model::OrthocoefSizes z;
            model::orthocoef_rules(l, in, v, z);
            break;
        }
    }
    return e;
}

// The values of a valid call's outputs, by the literal references.
inline void compute_expected(const Layout& l, const CallInputs& c, Expectation& e) {
    const int D = l.D, K = l.K, M = l.M;
    std::vector<model::Seen> in;
    for (int k = 0; k < l.inputs(); ++k) in.push_back(model::see(c.args[k], k));
    Expectation scratch;
    scratch.need.assign(in.size(), 0);
    model::Verdict v{scratch};
    std::vector<std::vector<double>> R;
    std::vector<double*> Rp;
    auto results = [&](int64_t count) {
        R.assign(K, std::vector<double>(static_cast<std::size_t>(count)));
        for (auto& r : R) Rp.push_back(r.data());
    };
    switch (l.family) {
        case Family::gridlin:
        case Family::gridlind:
        case Family::gridlinr: {
            model::GridlinSizes z;
            model::gridlin_rules(l, in, v, z);
            std::vector<std::vector<double>> g, q, V;
            std::vector<const double*> gp, qp, Vp;
            std::vector<int32_t> n(z.n.begin(), z.n.end()), m(z.m.begin(), z.m.end());
            std::vector<double> s;
            using namespace gridlin;
            for (int d = 0; d < D; ++d) g.push_back(in[l.at(grid_vectors, d)].first(n[d]));
            for (int i = 0; i < D - M; ++i) s.push_back(in[l.at(scalar_coordinates, i)].first(1)[0]);
            for (int j = 0; j < M; ++j) q.push_back(in[l.at(query_vectors, j)].first(m[j]));
            for (int k = 0; k < K; ++k) V.push_back(in[l.at(node_arrays, k)].first(z.nodes));
            for (auto& x : g) gp.push_back(x.data());
            for (auto& x : q) qp.push_back(x.data());
            for (auto& x : V) Vp.push_back(x.data());
            results(z.points);
            s.push_back(0);  // keeps data() valid when D == M
            (l.family == Family::gridlinr ? gridlinr_reference::multilinear_batch
                                          : gridlin_reference::multilinear_batch)(D, M, K, n.data(), gp.data(), s.data(), m.data(),
                                                 qp.data(), Vp.data(), Rp.data());
            break;
        }
        case Family::orthoeval: {
            model::OrthoevalSizes z;
            model::orthoeval_rules(l, in, v, z);
            using namespace orthoeval;
            std::vector<double> ranges;
            for (int d = 0; d < D; ++d)
                for (double x : in[l.at(intervals, d)].first(2)) ranges.push_back(x);
            std::vector<std::vector<double>> W;
            std::vector<const double*> Wp;
            for (int k = 0; k < K; ++k) W.push_back(in[l.at(first_weights, k)].first(z.weights));
            for (auto& x : W) Wp.push_back(x.data());
            const std::vector<double> C = in[l.at(coefficient_table)].first(z.table),
                                      E = in[l.at(exponent_table)].first(z.table);
            std::vector<int32_t> n(z.n.begin(), z.n.end());
            results(z.points);
            const int32_t r = static_cast<int32_t>(z.r), cc = static_cast<int32_t>(z.c);
            if (l.array_form) {
                std::vector<std::vector<double>> X;
                std::vector<const double*> Xp;
                for (int d = 0; d < D; ++d) X.push_back(in[l.at(first_coordinates, d)].first(z.points));
                for (auto& x : X) Xp.push_back(x.data());
                orthoeval_reference::series_eval_array(D, K, Rp.data(), z.points, Xp.data(),
                                                       ranges.data(), r, cc, n.data(), C.data(),
                                                       E.data(), Wp.data());
            } else {
                std::vector<double> s;
                for (int i = 0; i < D - M; ++i) s.push_back(in[l.at(scalar_coordinates, i)].first(1)[0]);
                std::vector<std::vector<double>> q;
                std::vector<const double*> qp;
                std::vector<int32_t> m(z.m.begin(), z.m.end());
                for (int j = 0; j < M; ++j) q.push_back(in[l.at(query_vectors, j)].first(m[j]));
                for (auto& x : q) qp.push_back(x.data());
                orthoeval_reference::series_eval_grid(D, M, K, Rp.data(), m.data(), s.data(),
                                                      qp.data(), ranges.data(), r, cc, n.data(),
                                                      C.data(), E.data(), Wp.data());
            }
            break;
        }
        case Family::orthocoef: {
            model::OrthocoefSizes z;
            model::orthocoef_rules(l, in, v, z);
            std::vector<std::vector<double>> F;
            std::vector<const double*> Fp;
            using namespace orthocoef;
            for (int k = 0; k < K; ++k) F.push_back(in[l.at(first_nodes, k)].first(z.nodes));
            for (auto& x : F) Fp.push_back(x.data());
            const std::vector<double> C = in[l.at(coefficient_table)].first(z.table),
                                      E = in[l.at(exponent_table)].first(z.table),
                                      X = in[l.at(abscissa_table)].first(z.table);
            std::vector<int32_t> n(z.n.begin(), z.n.end()), m(z.m.begin(), z.m.end());
            results(z.weights);
            orthocoef_reference::project_weights(D, K, Rp.data(), n.data(), m.data(),
                                                 static_cast<int32_t>(z.T), Fp.data(), C.data(),
                                                 E.data(), X.data());
            break;
        }
    }
    R.resize(static_cast<std::size_t>(e.outputs));
    e.values = std::move(R);
}

}  // namespace fuzz_calls
