// gridlin/testing.h - what the shared tests know of the gridlin modules, both
// forms (the same inputs and results): random calls and their model, the
// refusal matrix's size limits, the 32-bit size cases, the case corpus and the
// golden cases (tests/registry/family_testing.h). gridlinr/testing.h builds
// on the same calls.
#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gridlin/grid_draws.h"
#include "gridlin/reference.h"
#include "gridlin/signature.h"
#include "tests/registry/family_testing.h"
#include "tests/registry/size_inputs.h"

namespace gridlin {

// The gridlin family, both forms: cells found arithmetically.
struct Testing : family_testing::Words {
    // The reference a module's outputs are checked against: cells found
    // arithmetically (gridlin) or by search (gridlinr).
    using Batch = void (*)(int, int, int, const int32_t*, const double* const*, const double*,
                           const int32_t*, const double* const*, const double* const*,
                           double* const*);

    // --- random calls ----------------------------------------------------------

    static void build(Layout& l, ByteSource& s, const BuildOptions& o, CallInputs& c) {
        using namespace fuzz_calls::detail;
        const int D = l.D, K = l.K, M = l.M;
        grid_draws::FuzzGrid grid(D);
        for (int d = 0; d < D; ++d) {
            std::vector<double> g = grid.vector(s, d);
            const int32_t n = grid.n[d];
            Planned p;
            switch (s.below(4)) {
                case 1:
                    p.dims = {2, n};
                    g.resize(2 * g.size(), 0.5);
                    break;  // reads the first n values
                case 2: p.dims = {1, 1, n}; break;
                default: p.dims = {1, n};
            }
            p.values = g;
            c.add(make_input(s, o, p, D));
        }
        auto around = [&](int d) { return grid.around(s, d); };
        for (int i = 0; i < D - M; ++i) {
            Planned p;
            p.dims = s.chance(32) ? std::vector<int32_t>{2, 2} : std::vector<int32_t>{1, 1};
            for (int64_t e = 0; e < product(p.dims); ++e) p.values.push_back(around(i));
            c.add(make_input(s, o, p, D));
        }
        for (int j = 0; j < M; ++j) {
            const int d = D - M + j;
            const int32_t m = s.chance(8) ? pick_size(s, o, 6, 40) : pick_size(s, o, 0, 5);
            Planned p;
            p.dims = s.chance(32) ? std::vector<int32_t>{m, 2} : std::vector<int32_t>{m, 1};
            for (int64_t e = 0; e < product(p.dims); ++e) p.values.push_back(around(d));
            c.add(make_input(s, o, p, D));
        }
        grid.add_node_arrays(s, o, K, c);
    }

    // Sizes the computation needs, once the call is known to be valid.
    struct Sizes {
        std::vector<int64_t> n, m;
        int64_t nodes = 0, points = 0;
    };

    static void rules(const Layout& l, const std::vector<Seen>& in, Verdict& v, Sizes& z) {
        const int D = l.D, K = l.K, M = l.M;
        for (int d = 0; d < D; ++d) {
            const int64_t n = in[l.at(grid_vectors, d)].columns();
            if (n > fuzz_calls::model::size_limit) v.e.readable = false;
            v.holds(in[l.at(grid_vectors, d)], n);
            if (n < 2) v.add("gridTooShort");
            z.n.push_back(n);
        }
        z.nodes = v.derived(z.n);
        fuzz_calls::model::grid_form_rules(l, in, v, scalar_coordinates, query_vectors, z.m);
        z.points = v.derived(z.m);
        for (int k = 0; k < K; ++k) v.holds(in[l.at(node_arrays, k)], z.nodes);
        v.e.dims = M == 1 ? fuzz_calls::model::host_dims({z.m[0]})
                          : fuzz_calls::model::host_dims({z.m[0], z.m[1]});
        v.e.work =
            static_cast<double>(z.points) * K * (1 << D) * 4 + static_cast<double>(z.nodes) * K;
    }

    // The outputs of a valid call by `reference`.
    static void compute(const Layout& l, const std::vector<Seen>& in, const Sizes& z,
                        Batch reference, Results& R) {
        const int D = l.D, K = l.K, M = l.M;
        std::vector<std::vector<double>> g, q, V;
        std::vector<const double*> gp, qp, Vp;
        std::vector<int32_t> n(z.n.begin(), z.n.end()), m(z.m.begin(), z.m.end());
        std::vector<double> s;
        for (int d = 0; d < D; ++d) g.push_back(in[l.at(grid_vectors, d)].first(n[d]));
        for (int i = 0; i < D - M; ++i) s.push_back(in[l.at(scalar_coordinates, i)].first(1)[0]);
        for (int j = 0; j < M; ++j) q.push_back(in[l.at(query_vectors, j)].first(m[j]));
        for (int k = 0; k < K; ++k) V.push_back(in[l.at(node_arrays, k)].first(z.nodes));
        for (auto& x : g) gp.push_back(x.data());
        for (auto& x : q) qp.push_back(x.data());
        for (auto& x : V) Vp.push_back(x.data());
        R.assign(K, std::vector<double>(static_cast<std::size_t>(z.points)));
        std::vector<double*> Rp;
        for (auto& r : R) Rp.push_back(r.data());
        s.push_back(0);  // keeps data() valid when D == M
        reference(D, M, K, n.data(), gp.data(), s.data(), m.data(), qp.data(), Vp.data(),
                  Rp.data());
    }

    // Sizes past 32 bits: grid vectors whose product overflows, and with two
    // query vectors, query lengths whose product does.
    static void size_faults(const Layout& l, std::vector<Fault>& f) {
        using size_inputs::ramp;
        f.push_back({"sizeTooLarge", "grid vectors of 46341 nodes", [](CallInputs& c) {
                         c.replace(1, fuzz_calls::double_arg({1, 46341}, ramp(46341)));
                         c.replace(2, fuzz_calls::double_arg({1, 46341}, ramp(46341)));
                     }});
        if (l.M == 2)
            f.push_back({"sizeTooLarge", "query grid of 65536 x 32769",
                         size_inputs::two_long_queries(2 * l.D - 1)});
    }

    // --- the 32-bit size test --------------------------------------------------

    // A valid small call, changed by each case.
    static void small_call(const ModuleConfig& c, CallInputs& in) {
        using size_inputs::ramp;
        const int D = c.d, K = c.k, M = c.q - '0';
        in.nlhs = K;
        for (int d = 0; d < D; ++d) in.add(fuzz_calls::double_arg({1, 2}, {0, 1}));
        for (int i = 0; i < D - M; ++i) in.add(fuzz_calls::double_arg({1, 1}, {0.5}));
        for (int j = 0; j < M; ++j) in.add(fuzz_calls::double_arg({1, 1}, {0.25}));
        for (int k = 0; k < K; ++k) in.add(fuzz_calls::double_arg({1 << D, 1}, ramp(1 << D)));
    }

    static void size_cases(const ModuleConfig& c, std::vector<SizeCase>& out) {
        using namespace size_inputs;
        const int D = c.d, M = c.q - '0';
        const int grid1 = c.signature.first(grid_vectors),
                  query1 = c.signature.first(query_vectors);
        out.push_back({"sizeTooLarge", "grids of 46341 x 46341 nodes", [c, grid1](CallInputs& in) {
                           small_call(c, in);
                           in.replace(grid1, long_row(46341));
                           in.replace(grid1 + 1, long_row(46341));
                       }});
        // 32768 * 16385 = 2^29 + 2^15 nodes, whatever D
        out.push_back(
            {"arrayTooShort", "a node array of 2^29 + 2^15 values", [c, grid1, D](CallInputs& in) {
                 small_call(c, in);
                 in.replace(grid1, long_row(32768 >> (D - 2)));
                 in.replace(grid1 + 1, long_row(16385));
                 for (int d = 2; d < D; ++d)
                     in.replace(grid1 + d, fuzz_calls::double_arg({1, 2}, {0, 1}));
             }});
        if (M == 2) query_grid_cases([c](CallInputs& in) { small_call(c, in); }, query1, out);
    }

    // --- the case corpus -------------------------------------------------------

    static std::vector<double> corpus_grid(CorpusRng& r, int n) {
        std::vector<double> g(static_cast<std::size_t>(n));
        switch (r.below(6)) {
            case 0:  // integer nodes
                for (int i = 0; i < n; ++i) g[i] = i;
                break;
            case 1: {  // unequally spaced, increasing
                double x = r.uniform(-3, 3);
                for (int i = 0; i < n; ++i) g[i] = x += r.uniform(0.05, 2);
                break;
            }
            default: {  // equally spaced from start by step (descending a quarter of the time)
                const double start = r.uniform(-5, 5);
                const double step = (r.one_in(4) ? -1 : 1) * r.uniform(0.1, 2);
                for (int i = 0; i < n; ++i) g[i] = start + step * i;
                if (r.one_in(5)) g[n - 1] += step * 0.3;
            }
        }
        return g;
    }

    // A valid call; `large` makes longer grids and queries (vector lane tails).
    static CorpusInputs corpus_call(const ModuleConfig& c, CorpusRng& r, CorpusKind kind) {
        using namespace corpus_values;
        const bool large = kind == CorpusKind::large, odd_shapes = kind == CorpusKind::odd_shapes;
        const int D = c.d, K = c.k, M = c.q - '0';
        CorpusInputs in;
        std::vector<std::vector<double>> g(D);
        std::vector<int32_t> n(D);
        for (int d = 0; d < D; ++d) {
            n[d] = 2 + r.below(D <= 3 ? (large ? 9 : 4) : 3);  // node arrays stay small
            g[d] = corpus_grid(r, n[d]);
            in.push_back(row(g[d]));
        }
        for (int i = 0; i < D - M; ++i)
            in.push_back(scalar(grid_draws::corpus_coordinate(r, g[i], /*subnormal=*/true)));
        for (int j = 0; j < M; ++j) {
            const int m = large ? 17 + r.below(40) : r.below(7);
            std::vector<double> q;
            for (int p = 0; p < m; ++p)
                q.push_back(grid_draws::corpus_coordinate(r, g[D - M + j], /*subnormal=*/true));
            // A column as a rule; as odd shapes a row (one point) or a matrix
            // (its first column's length of points).
            if (odd_shapes && r.one_in(2))
                in.push_back(row(q));
            else if (odd_shapes && m > 1)
                in.push_back(corpus::doubles({m, 2}, q));
            else
                in.push_back(column(q));
        }
        const int64_t nodes = product(n);
        for (int k = 0; k < K; ++k) {
            std::vector<double> v;
            const int64_t stored = odd_shapes ? nodes + 3 : nodes;  // extra values are not read
            for (int64_t i = 0; i < stored; ++i) v.push_back(value(r, -10, 10));
            in.push_back(odd_shapes ? corpus::doubles({static_cast<int32_t>(stored), 1}, v)
                                    : corpus::doubles(n, v));
        }
        return in;
    }

    // The refusals of both location rules; `monotone` adds those of grids that
    // must be strictly monotone (gridlinr), in the order the corpus holds them.
    static void corpus_refusals(const ModuleConfig& c, CorpusRng& r,
                                std::vector<CorpusInputs>& calls, bool monotone = false) {
        using namespace corpus_values;
        const int D = c.d, M = c.q - '0';
        const mexapi::Signature& sig = c.signature;  // input indices, 0-based
        const int grid1 = sig.index(grid_vectors), scalar1 = sig.index(scalar_coordinates),
                  query1 = sig.index(query_vectors), node_last = sig.inputs() - 1;
        auto valid = [&] { return corpus_call(c, r, CorpusKind::plain); };
        auto with = [&](int position, Array a) {
            add_with(calls, valid(), position, std::move(a));
        };
        for (int w = 0; w < 7; ++w) {
            const int where[4] = {grid1, query1, node_last, D - M > 0 ? scalar1 : grid1};
            with(where[w % 4], not_real_double(w, {1, 3}));
        }
        with(grid1, column({0, 1, 2}));     // gridTooShort: a column has one node
        with(grid1, row({}));               // gridTooShort
        with(grid1, zeros({0, 3}));         // arrayTooShort
        with(node_last, row({1}));          // arrayTooShort
        with(query1, zeros({3, 0}));        // arrayTooShort
        if (D > M) with(scalar1, row({}));  // emptyInput
        if (monotone)                       // gridNotMonotone: a repeated node, a NaN node
            for (bool repeated : {true, false}) {
                CorpusInputs in = valid();
                std::vector<double>& g = in[grid1].values;
                g[1] = repeated ? g[0] : default_nan();
                calls.push_back(std::move(in));
            }
        // sizeTooLarge: 2^16 x 2^16 nodes (all-zero grids, stored as no values).
        CorpusInputs big = valid();
        big[0] = zeros({1, 1 << 16});
        big[1] = zeros({1, 1 << 16});
        calls.push_back(std::move(big));
        CorpusInputs short_call = valid();
        short_call.pop_back();  // notEnoughInputs
        calls.push_back(std::move(short_call));
        calls.push_back({});  // notEnoughInputs: none at all
    }

    // --- the golden cases ------------------------------------------------------

    enum class Grid { integers, descending, unequal };

    static std::vector<double> golden_grid(golden_values::Rng& r, Grid kind, int n) {
        std::vector<double> g(static_cast<std::size_t>(n));
        double x = r.uniform(-2, 2);
        for (int i = 0; i < n; ++i) {
            switch (kind) {
                case Grid::integers: g[i] = i; break;
                case Grid::descending: g[i] = 3.0 - 0.75 * i; break;
                case Grid::unequal: g[i] = x += r.uniform(0.1, 1.5); break;
            }
        }
        return g;
    }

    // Coordinates for a grid vector: inside, on nodes, outside on both sides,
    // and the special values.
    static double golden_coordinate(golden_values::Rng& r, const std::vector<double>& g,
                                    bool specials) {
        using golden_values::inf;
        using golden_values::nan_;
        const double lo = g.front(), hi = g.back();
        switch (r.below(specials ? 16 : 8)) {
            case 0: return g[static_cast<std::size_t>(r.below(static_cast<int>(g.size())))];
            case 1: return lo - (hi - lo) * r.uniform(0.01, 1.5);
            case 2: return hi + (hi - lo) * r.uniform(0.01, 1.5);
            case 8: return nan_;
            case 9: return inf;
            case 10: return -inf;
            case 11: return -0.0;
            case 12: return 1e300;
            case 13: return 1e-310;
            default: return lo + (hi - lo) * r.uniform(0, 1);
        }
    }

    static golden::Case golden_case(const ModuleConfig& c, golden_values::Rng& r, Batch reference,
                                    Grid kind, const std::vector<int>& lengths, bool specials,
                                    int nlhs) {
        using namespace golden_values;
        const int D = c.d, K = c.k, M = c.q - '0';
        std::vector<std::vector<double>> cg, cq, cV;
        std::vector<double> cs_;
        std::vector<int32_t> n(D);
        // Node arrays stay small: up to 5 nodes in two dimensions (3 from D = 4 on),
        // 2 or 3 in the third and 2 in the others.
        for (int d = 0; d < D; ++d) {
            n[d] = 2 + (d < 2 ? r.below(D <= 3 ? 4 : 2) : d == 2 ? r.below(2) : 0);
            cg.push_back(golden_grid(r, kind, n[d]));
        }
        for (int i = 0; i < D - M; ++i) cs_.push_back(golden_coordinate(r, cg[i], specials));
        std::vector<int32_t> m(M);
        for (int j = 0; j < M; ++j) {
            m[j] = lengths[j];
            std::vector<double> q;
            for (int p = 0; p < m[j]; ++p)
                q.push_back(golden_coordinate(r, cg[D - M + j], specials));
            cq.push_back(q);
        }
        const int64_t nodes = product(n);
        for (int k = 0; k < K; ++k) {
            std::vector<double> v;
            for (int64_t i = 0; i < nodes; ++i) v.push_back(data_value(r, 10, specials));
            cV.push_back(v);
        }

        Case cs;
        cs.module = c.name;
        cs.nlhs = nlhs;
        for (auto& g : cg) cs.inputs.push_back(row(g));
        for (double s : cs_) cs.inputs.push_back(scalar(s));
        for (auto& q : cq) cs.inputs.push_back(column(q));
        for (auto& v : cV) cs.inputs.push_back(doubles(n, v));

        const int64_t points = product(m);
        std::vector<std::vector<double>> R(K,
                                           std::vector<double>(static_cast<std::size_t>(points)));
        const double* g[5] = {};
        const double* q[2] = {};
        const double* V[4] = {};
        double* Rp[4] = {};
        for (int d = 0; d < D; ++d) g[d] = cg[d].data();
        for (int j = 0; j < M; ++j) q[j] = cq[j].data();
        for (int k = 0; k < K; ++k) {
            V[k] = cV[k].data();
            Rp[k] = R[k].data();
        }
        reference(D, M, K, n.data(), g, cs_.data(), m.data(), q, V, Rp);
        const std::vector<int32_t> shape = M == 1 ? std::vector<int32_t>{m[0], 1} : m;
        for (int k = 0; k < std::max(nlhs, 1); ++k) cs.outputs.push_back(doubles(shape, R[k]));
        return cs;
    }

    static void golden_cases_by(const ModuleConfig& c, Batch reference,
                                std::vector<golden::Case>& cases) {
        golden_values::Rng r(c.name, 1);
        const int K = c.k, M = c.q - '0';
        auto lengths = [M](int a, int b) {
            return M == 1 ? std::vector<int>{a} : std::vector<int>{a, b};
        };
        auto add = [&](Grid kind, const std::vector<int>& m, bool specials, int nlhs) {
            cases.push_back(golden_case(c, r, reference, kind, m, specials, nlhs));
        };
        add(Grid::integers, lengths(7, 2), false, K);
        add(Grid::descending, lengths(9, 2), true, K);
        add(Grid::unequal, lengths(13, 3), true, K);
        add(Grid::integers, lengths(67, 1), false, K);  // past 64 points
        add(Grid::unequal, lengths(0, 3), false, K);    // no points
        if (M == 2) add(Grid::integers, lengths(4, 0), false, K);
        add(Grid::unequal, lengths(5, 3), true, K - 1);  // fewer outputs
    }

    // --- the contract (tests/registry/family_testing.h) -----------------------

    static void model(const Layout& l, const std::vector<Seen>& in, Verdict& v, Results* values) {
        Sizes z;
        rules(l, in, v, z);
        if (values) compute(l, in, z, gridlin_reference::multilinear_batch, *values);
    }
    static void faults(const Layout& l, const CallInputs&, const Expectation&,
                       std::vector<Fault>& out) {
        size_faults(l, out);
    }
    static void golden_cases(const ModuleConfig& c, std::vector<golden::Case>& out) {
        golden_cases_by(c, gridlin_reference::multilinear_batch, out);
    }
};

}  // namespace gridlin
