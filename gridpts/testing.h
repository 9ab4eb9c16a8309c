// gridpts/testing.h - what the shared tests know of the gridpts and gridptsr
// modules (tests/registry/family_testing.h): random calls in every form of the
// query points, the reading rules of gridpts/signature.h, the refusal
// matrix's own faults, the 32-bit size cases, the case corpus and the golden
// cases, with results by the literal reference (gridpts/reference.h).
#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gridlin/grid_draws.h"
#include "gridpts/reference.h"
#include "gridpts/signature.h"
#include "tests/registry/family_testing.h"
#include "tests/registry/size_inputs.h"

namespace gridpts {

template <bool Searched>
struct TestingOf : family_testing::Words {
    // The forms of the query points a call may take.
    enum Form { matrix, arrays, matrix_fill, arrays_fill };

    // --- random calls ----------------------------------------------------------

    static void build(Layout& l, ByteSource& s, const BuildOptions& o, CallInputs& c) {
        using namespace fuzz_calls::detail;
        const int D = l.D, K = l.K;
        grid_draws::FuzzGrid grid(D);
        for (int d = 0; d < D; ++d) {
            Planned p;
            p.values = grid.vector(s, d);
            const int32_t n = grid.n[d];
            p.dims = s.chance(4) ? std::vector<int32_t>{1, 1, n} : std::vector<int32_t>{1, n};
            c.add(make_input(s, o, p, D));
        }
        grid.add_node_arrays(s, o, K, c);
        const Form form = static_cast<Form>(s.below(4));
        const bool fill = form == matrix_fill || form == arrays_fill;
        // Two points at least where a one-point matrix could read as two
        // coordinates (D = 2, a fill value): then every form stays the one made.
        const int32_t N = std::max(s.chance(8) ? pick_size(s, o, 6, 40) : pick_size(s, o, 0, 5),
                                   D == 2 && form == matrix_fill ? 2 : 0);
        auto around = [&](int d) { return grid.around(s, d); };
        if (form == matrix || form == matrix_fill || D == 1) {
            Planned p;
            p.dims = {N, D};
            for (int d = 0; d < D; ++d)
                for (int32_t i = 0; i < N; ++i) p.values.push_back(around(d));
            c.add(make_input(s, o, p, D));
        } else {
            for (int d = 0; d < D; ++d) {
                Planned p;
                p.dims = s.chance(3) ? std::vector<int32_t>{1, N} : std::vector<int32_t>{N, 1};
                for (int32_t i = 0; i < N; ++i) p.values.push_back(around(d));
                c.add(make_input(s, o, p, D));
            }
        }
        if (fill) {
            Planned p;
            p.dims = {1, 1};
            p.values = {s.chance(2) ? quiet_nan() : pick_value(s, -10, 10)};
            c.add(make_input(s, o, p, D));
        }
    }

    // What a valid call computes with.
    struct Sizes {
        std::vector<int32_t> n;
        int64_t nodes = 0, points = 0;
        int first = 0, arrays = 0;  // the query inputs (0-based) and how many
        bool fill = false;
    };

    // The reading rules of gridpts/signature.h; false when the query points
    // cannot be read.
    static void rules(const Layout& l, const std::vector<Seen>& in, Verdict& v, Sizes& z) {
        const int D = l.D, K = l.K;
        for (int d = 0; d < D; ++d) {
            const int64_t n = in[d].columns();
            if (n > fuzz_calls::model::size_limit) v.e.readable = false;
            v.holds(in[d], n);
            if (n < 2) v.add("gridTooShort");
            z.n.push_back(
                static_cast<int32_t>(std::min<int64_t>(n, fuzz_calls::model::size_limit)));
        }
        std::vector<int64_t> n64(z.n.begin(), z.n.end());
        z.nodes = v.derived(n64);
        for (int k = 0; k < K; ++k) v.holds(in[D + k], z.nodes);
        if (Searched)
            for (int d = 0; d < D; ++d) {
                const int64_t n = in[d].columns();
                if (n < 2 || !in[d].real_double || in[d].elements < n) continue;
                if (!fuzz_calls::strictly_monotone(in[d].first(n))) v.add("gridNotMonotone");
            }
        z.first = D + K;
        const int trailing = static_cast<int>(in.size()) - z.first;
        bool as_matrix;
        if (D == 1)
            as_matrix = false;
        else if (trailing == 1 || (trailing == 2 && D > 2))
            as_matrix = true;
        else if (trailing == 2)
            as_matrix = in[z.first + 1].elements == 1 && in[z.first].elements != 1;
        else if (trailing == D || trailing == D + 1)
            as_matrix = false;
        else {
            v.add("badQuery");
            return;
        }
        z.arrays = as_matrix || D == 1 ? 1 : D;
        for (int k = z.first; k < z.first + z.arrays && k < static_cast<int>(in.size()); ++k)
            if (in[k].rows() > fuzz_calls::model::size_limit ||
                in[k].columns() > fuzz_calls::model::size_limit)
                v.add("sizeTooLarge");
        z.fill = trailing > z.arrays;
        if (trailing > z.arrays + 1) v.add("badQuery");
        if (as_matrix) {
            const Seen& x = in[z.first];
            z.points = x.rows();
            if (z.points > fuzz_calls::model::size_limit) v.e.readable = false;
            v.holds(x, z.points * D);
            if (x.elements >= z.points * D && x.columns() != D) v.add("badQuery");
        } else {
            for (int d = 0; d < z.arrays; ++d) {
                const int64_t held = in[z.first + d].elements;
                if (held > fuzz_calls::model::size_limit) v.add("sizeTooLarge");
                if (d > 0 && held != z.points) v.add("badQuery");
                z.points = held;
            }
        }
        if (z.fill && in[z.first + z.arrays].elements != 1) v.add("badQuery");
        v.e.dims = fuzz_calls::model::host_dims({z.points, 1});
        v.e.work =
            static_cast<double>(z.points) * K * (1 << D) * 4 + static_cast<double>(z.nodes) * K;
    }

    static void compute(const Layout& l, const std::vector<Seen>& in, const Sizes& z, Results& R) {
        const int D = l.D, K = l.K;
        const int32_t N = static_cast<int32_t>(z.points);
        std::vector<std::vector<double>> g, x, V;
        for (int d = 0; d < D; ++d) g.push_back(in[d].first(z.n[d]));
        for (int k = 0; k < K; ++k) V.push_back(in[D + k].first(z.nodes));
        if (z.arrays == 1 && D > 1) {
            const std::vector<double> all = in[z.first].first(static_cast<int64_t>(N) * D);
            for (int d = 0; d < D; ++d)
                x.emplace_back(all.begin() + static_cast<int64_t>(N) * d,
                               all.begin() + static_cast<int64_t>(N) * (d + 1));
        } else {
            for (int d = 0; d < D; ++d) x.push_back(in[z.first + d].first(N));
        }
        const double fill_value = z.fill ? in[z.first + z.arrays].first(1)[0] : 0;
        R.assign(K, std::vector<double>(static_cast<std::size_t>(N)));
        points_by_reference(D, K, z.n, g, x, V, N, z.fill, fill_value, R);
    }

    static void points_by_reference(int D, int K, const std::vector<int32_t>& n,
                                    const std::vector<std::vector<double>>& g,
                                    const std::vector<std::vector<double>>& x,
                                    const std::vector<std::vector<double>>& V, int32_t N, bool fill,
                                    double fill_value, Results& R) {
        std::vector<const double*> gp, xp, Vp;
        std::vector<double*> Rp;
        for (auto& a : g) gp.push_back(a.data());
        for (auto& a : x) xp.push_back(a.data());
        for (auto& a : V) Vp.push_back(a.data());
        for (auto& a : R) Rp.push_back(a.data());
        gridpts_reference::points(Searched, D, K, n.data(), gp.data(), N, xp.data(), Vp.data(),
                                  Rp.data(), fill, fill_value);
    }

    // --- the contract ------------------------------------------------------------

    static void model(const Layout& l, const std::vector<Seen>& in, Verdict& v, Results* values) {
        Sizes z;
        rules(l, in, v, z);
        if (values) compute(l, in, z, *values);
    }

    // The family's own refusals, on a valid call: the point matrix or the
    // fill value spoilt, coordinates of unequal lengths, grids past 32 bits,
    // and (gridptsr) grids that cannot be searched.
    static void faults(const Layout& l, const CallInputs& base, const Expectation& e,
                       std::vector<Fault>& f) {
        using size_inputs::ramp;
        const int D = l.D, first = D + l.K + 1;  // 1-based
        const int trailing = static_cast<int>(base.args.size()) - first + 1;
        f.push_back({"sizeTooLarge", "grid vectors of 46341 nodes", [D](CallInputs& c) {
                         c.replace(1, fuzz_calls::double_arg({1, 46341}, ramp(46341)));
                         c.replace(D > 1 ? 2 : 1, fuzz_calls::double_arg({1, 46341}, ramp(46341)));
                         if (D == 1) c.replace(1, fuzz_calls::double_arg({1, 46341}, ramp(46341)));
                     }});
        if (D == 1) f.pop_back();
        f.push_back({"badQuery", "too many inputs after the node arrays", [D](CallInputs& c) {
                         for (int i = 0; i < D + 2; ++i)
                             c.add(fuzz_calls::double_arg({1, 1}, {0.5}));
                     }});
        if (D >= 2 && trailing == 1)
            f.push_back(
                {"badQuery", "a point matrix of D + 1 columns", [first, D](CallInputs& c) {
                     c.replace(first, fuzz_calls::double_arg({2, D + 1}, ramp(2 * (D + 1))));
                 }});
        if (D >= 3 && trailing == D)
            f.push_back(
                {"badQuery", "coordinate arrays of unequal lengths", [first](CallInputs& c) {
                     c.replace(first + 1, fuzz_calls::double_arg({7, 1}, ramp(7)));
                     c.replace(first, fuzz_calls::double_arg({3, 1}, ramp(3)));
                 }});
        if (D != 2 || trailing != 1)
            f.push_back({"badQuery", "a fill value of two values", [](CallInputs& c) {
                             c.add(fuzz_calls::double_arg({1, 2}, {1, 2}));
                         }});
        if (trailing == 1 || (trailing == D && D > 1))
            f.push_back({"", "a fill value", [](CallInputs& c) {
                             c.add(fuzz_calls::double_arg({1, 1}, {-1}));
                         }});
        if (Searched)
            for (int d = 0; d < D; ++d) {
                const int32_t n = static_cast<int32_t>(e.need[d]);
                std::vector<double> g = ramp(n);
                g[1] = g[0];
                f.push_back({"gridNotMonotone",
                             "input " + std::to_string(d + 1) + " with a repeated node",
                             [d, n, g](CallInputs& c) {
                                 c.replace(d + 1, fuzz_calls::double_arg({1, n}, g));
                             }});
            }
    }

    // --- the 32-bit size test --------------------------------------------------

    static void small_call(const ModuleConfig& c, CallInputs& in) {
        using size_inputs::ramp;
        const int D = c.d, K = c.k;
        in.nlhs = K;
        for (int d = 0; d < D; ++d) in.add(fuzz_calls::double_arg({1, 2}, {0, 1}));
        for (int k = 0; k < K; ++k) in.add(fuzz_calls::double_arg({1 << D, 1}, ramp(1 << D)));
        in.add(fuzz_calls::double_arg({1, D}, std::vector<double>(D, 0.25)));
    }

    static void size_cases(const ModuleConfig& c, std::vector<SizeCase>& out) {
        using namespace size_inputs;
        const int D = c.d;
        if (D >= 2)
            out.push_back({"sizeTooLarge", "grids of 46341 x 46341 nodes", [c](CallInputs& in) {
                               small_call(c, in);
                               in.replace(1, long_row(46341));
                               in.replace(2, long_row(46341));
                           }});
        if (D == 1) return;  // one array of coordinates: every length is valid
        out.push_back(
            {"arrayTooShort", "a node array of 2^29 + 2^15 values", [c, D](CallInputs& in) {
                 small_call(c, in);
                 in.replace(1, long_row(32768 >> (D - 2)));
                 in.replace(2, long_row(16385));
             }});
        // A point matrix of 2^30 rows and no columns: N * D values past 2^31 are needed.
        out.push_back({"arrayTooShort", "a point matrix of 2^30 rows", [c, D](CallInputs& in) {
                           small_call(c, in);
                           in.replace(D + c.k + 1, fuzz_calls::double_arg({1 << 30, 0}, {}));
                       }});
    }

    // --- the case corpus -------------------------------------------------------

    static std::vector<double> corpus_grid(CorpusRng& r, int n) {
        std::vector<double> g(static_cast<std::size_t>(n));
        const double start = r.uniform(-5, 5);
        if (Searched && r.one_in(2)) {
            double x = start;
            for (int i = 0; i < n; ++i) g[i] = x += r.uniform(0.05, 2);
        } else {
            const double step = r.uniform(0.1, 2);
            for (int i = 0; i < n; ++i) g[i] = start + step * i;
        }
        if (r.one_in(4)) std::reverse(g.begin(), g.end());
        return g;
    }

    static CorpusInputs corpus_call(const ModuleConfig& c, CorpusRng& r, CorpusKind kind) {
        using namespace corpus_values;
        const bool large = kind == CorpusKind::large, odd_shapes = kind == CorpusKind::odd_shapes;
        const int D = c.d, K = c.k;
        CorpusInputs in;
        std::vector<std::vector<double>> g(D);
        std::vector<int32_t> n(D);
        for (int d = 0; d < D; ++d) {
            n[d] = 2 + r.below(D <= 3 ? (large ? 9 : 4) : 3);
            g[d] = corpus_grid(r, n[d]);
            in.push_back(row(g[d]));
        }
        const int64_t nodes = product(n);
        for (int k = 0; k < K; ++k) {
            std::vector<double> v;
            for (int64_t i = 0; i < nodes; ++i) v.push_back(value(r, -10, 10));
            in.push_back(corpus::doubles(n, v));
        }
        const int32_t N = large ? 17 + r.below(40) : 2 + r.below(6);
        std::vector<std::vector<double>> x(D);
        for (int d = 0; d < D; ++d)
            for (int32_t p = 0; p < N; ++p)
                x[d].push_back(grid_draws::corpus_coordinate(r, g[d], /*subnormal=*/false));
        if (odd_shapes && D > 1) {  // coordinate arrays: rows, columns and matrices
            for (int d = 0; d < D; ++d)
                in.push_back(d % 2 ? row(x[d])
                                   : corpus::doubles({N % 2 ? N : N / 2, N % 2 ? 1 : 2}, x[d]));
        } else {
            std::vector<double> all;
            for (auto& v : x) all.insert(all.end(), v.begin(), v.end());
            in.push_back(corpus::doubles({N, D}, all));
        }
        if (r.one_in(2)) in.push_back(scalar(r.one_in(2) ? default_nan() : value(r, -10, 10)));
        return in;
    }

    static void corpus_refusals(const ModuleConfig& c, CorpusRng& r,
                                std::vector<CorpusInputs>& calls) {
        using namespace corpus_values;
        const int D = c.d, K = c.k, first = D + K;  // 0-based
        auto valid = [&] {
            CorpusInputs in = corpus_call(c, r, CorpusKind::plain);
            if (static_cast<int>(in.size()) > first + 1) in.pop_back();  // the point matrix last
            return in;
        };
        auto with = [&](int position, Array a) {
            CorpusInputs in = valid();
            in[static_cast<std::size_t>(position)] = std::move(a);
            calls.push_back(std::move(in));
        };
        for (int w = 0; w < 4; ++w) with(w % 2 ? first : 0, not_real_double(w, {1, 3}));
        with(0, column({0, 1, 2}));      // gridTooShort
        with(first - 1, row({1}));       // arrayTooShort
        with(first, zeros({3, D + 1}));  // badQuery (D > 1), a long matrix (D = 1)
        CorpusInputs fill2 = valid();    // badQuery: a fill value of two values
        fill2.push_back(row({1, 2}));
        calls.push_back(std::move(fill2));
        if (Searched) {  // gridNotMonotone
            CorpusInputs in = valid();
            in[0].values[1] = in[0].values[0];
            calls.push_back(std::move(in));
        }
        CorpusInputs short_call = valid();
        short_call.pop_back();  // notEnoughInputs
        calls.push_back(std::move(short_call));
    }

    // --- the golden cases ------------------------------------------------------

    static void golden_cases(const ModuleConfig& c, std::vector<golden::Case>& out) {
        using namespace golden_values;
        Rng r(c.name, 1);
        const int D = c.d, K = c.k;
        struct Plan {
            int points;
            int grid;  // 0 integers, 1 descending, 2 unequal
            bool specials, fill;
            int nlhs;
        };
        const Plan plans[] = {{7, 0, false, false, K}, {9, 1, true, true, K},
                              {13, 2, true, false, K}, {67, 0, false, true, K},
                              {0, 2, false, false, K}, {5, 2, true, true, K - 1}};
        for (const Plan& p : plans) {
            std::vector<int32_t> n(D);
            std::vector<std::vector<double>> g(D), x(D), V(K);
            for (int d = 0; d < D; ++d) {
                n[d] = 2 + (d < 2 ? r.below(D <= 3 ? 4 : 2) : d == 2 ? r.below(2) : 0);
                double at = r.uniform(-2, 2);
                for (int i = 0; i < n[d]; ++i)
                    g[d].push_back(p.grid == 0   ? i
                                   : p.grid == 1 ? 3.0 - 0.75 * i
                                                 : (at += r.uniform(0.1, 1.5)));
                if (!Searched && p.grid == 2)
                    g[d].back() += 0.25;  // not equally spaced: arithmetic still
            }
            for (int d = 0; d < D; ++d)
                for (int q = 0; q < p.points; ++q) {
                    const double lo = g[d].front(), hi = g[d].back();
                    switch (r.below(p.specials ? 14 : 8)) {
                        case 0:
                            x[d].push_back(g[d][static_cast<std::size_t>(r.below(n[d]))]);
                            break;
                        case 1: x[d].push_back(lo - (hi - lo) * r.uniform(0.01, 1.5)); break;
                        case 2: x[d].push_back(hi + (hi - lo) * r.uniform(0.01, 1.5)); break;
                        case 8: x[d].push_back(nan_); break;
                        case 9: x[d].push_back(inf); break;
                        case 10: x[d].push_back(-inf); break;
                        case 11: x[d].push_back(-0.0); break;
                        default: x[d].push_back(lo + (hi - lo) * r.uniform(0, 1));
                    }
                }
            const int64_t nodes = product(n);
            for (int k = 0; k < K; ++k)
                for (int64_t i = 0; i < nodes; ++i) V[k].push_back(data_value(r, 10, p.specials));
            const double fill_value = p.specials ? nan_ : -1.5;

            golden::Case cs;
            cs.module = c.name;
            cs.nlhs = p.nlhs;
            for (auto& v : g) cs.inputs.push_back(row(v));
            for (auto& v : V) cs.inputs.push_back(doubles(n, v));
            std::vector<double> all;
            for (auto& v : x) all.insert(all.end(), v.begin(), v.end());
            cs.inputs.push_back(doubles({p.points, D}, all));
            if (p.fill) cs.inputs.push_back(scalar(fill_value));
            Results R(K, std::vector<double>(static_cast<std::size_t>(p.points)));
            points_by_reference(D, K, n, g, x, V, p.points, p.fill, fill_value, R);
            for (int k = 0; k < std::max(p.nlhs, 1); ++k)
                cs.outputs.push_back(doubles({p.points, 1}, R[k]));
            out.push_back(std::move(cs));
        }
    }
};

using Testing = TestingOf<false>;
using SearchedTesting = TestingOf<true>;

}  // namespace gridpts
