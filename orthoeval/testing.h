// orthoeval/testing.h - what the shared tests know of the orthoeval modules
// (grid form, Q = '1' or '2', and array form, Q = 'F'): random calls and their
// model, the refusal matrix's limits, the 32-bit size cases, the case corpus
// and the golden cases (tests/registry/family_testing.h). The basis tables
// drawn here serve orthocoef/testing.h too.
#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "orthoeval/reference.h"
#include "orthoeval/signature.h"
#include "tests/reference/chebyshev_tables.h"
#include "tests/registry/family_testing.h"
#include "tests/registry/size_inputs.h"

namespace orthoeval {

// Produces test calls for a series evaluation module and works out what each should return. A
// fuzzed call goes through build, then model, which applies the reading rules to the inputs and,
// when values are wanted, passes the sizes on to compute. The corpus and golden parts draw inputs
// of their own, and a golden case also stores its expected outputs. Expected values come from the
// orthoeval_reference routines, not from the lane point loops. Builders append inputs in the order
// of orthoeval/signature.h, because the model and the replacements find them by position. No
// method keeps state between calls, so the data depend on the random source and the order of
// draws.
struct Testing : family_testing::Words {
    static bool array_form(const Layout& l) { return l.Q == 'F'; }

    // --- random calls ----------------------------------------------------------

    static void build(Layout& l, ByteSource& s, const BuildOptions& o, CallInputs& c) {
        using namespace fuzz_calls::detail;
        const int D = l.D, K = l.K, M = l.M;
        std::vector<double> lo(D), hi(D);
        for (int d = 0; d < D; ++d) {
            lo[d] = -3 + 4 * s.fraction();
            hi[d] = s.chance(8) ? lo[d] : lo[d] + 0.25 + 4 * s.fraction();  // lo == hi is legal
            // Redrawn after hi was derived from the old lo, so the two are no longer tied: lo = -3
            // with hi = -2.5 can become lo = 1 with hi = -2.5, a reversed interval.
            if (s.chance(10)) lo[d] = pick_value(s, -3, 3);
            Planned p;
            p.dims = s.chance(32) ? std::vector<int32_t>{1, 3} : std::vector<int32_t>{1, 2};
            // The third value is surplus. Shape 1 x 2 has product 2, so the resize drops the 7.0;
            // shape 1 x 3 keeps it, and the result must not depend on it because an interval is
            // read as its first two values.
            p.values = {lo[d], hi[d], 7.0};
            p.values.resize(static_cast<std::size_t>(product(p.dims)));
            c.add(make_input(s, o, p, D));
        }
        // Coordinates reach a quarter of the width past either end, so points outside the interval
        // are covered too: [0 4] passes the bounds -1 and 5. An interval with lo == hi has w = 0
        // and passes lo for both.
        auto around = [&](int d) {
            const double w = hi[d] - lo[d];
            return pick_value(s, lo[d] - 0.25 * w, hi[d] + 0.25 * w);
        };
        if (array_form(l)) {
            std::vector<int32_t> p_ext(D + 1);
            for (auto& e : p_ext) e = pick_size(s, o, 0, 3);
            // One zero among the D + 1 extents leaves the whole call without points, so zeros are
            // mostly raised to 1 and an empty coordinate array stays a rare case. A caller that
            // sets min_size skips this step.
            if (o.min_size == 0 && !s.chance(32))
                for (auto& e : p_ext) e = std::max(e, 1);
            const int64_t P = product(p_ext);
            for (int d = 0; d < D; ++d) {
                Planned p;
                // Only the first array fixes the shape of the results, through its D + 1 leading
                // extents. The others need only hold P values, hence the unrelated shapes.
                p.dims = d == 0 ? with_trailing(s, p_ext)
                                : (s.chance(128) ? p_ext : any_shape_holding(s, P));
                // Filled to the planned shape's own product rather than to P, since the shape may
                // hold more values than the call reads.
                for (int64_t e = 0; e < product(p.dims); ++e) p.values.push_back(around(d));
                c.add(make_input(s, o, p, D));
            }
        } else {
            for (int i = 0; i < D - M; ++i) {
                Planned p;
                p.dims = {1, 1};
                p.values = {around(i)};
                c.add(make_input(s, o, p, D));
            }
            for (int j = 0; j < M; ++j) {
                const int32_t m = pick_size(s, o, 0, 6);
                Planned p;
                // Only the first extent counts as the length. With m = 3 the 3 x 2 form holds six
                // values, of which compute reads the first three; the second column is surplus.
                p.dims = s.chance(32) ? std::vector<int32_t>{m, 2} : std::vector<int32_t>{m, 1};
                // Query vectors belong to the last M dimensions, after the D - M scalar ones, so
                // vector j is drawn around the interval of dimension D - M + j (0-based).
                for (int64_t e = 0; e < product(p.dims); ++e) p.values.push_back(around(D - M + j));
                c.add(make_input(s, o, p, D));
            }
        }
        std::vector<int32_t> n(D);
        int32_t largest = 0;
        for (int d = 0; d < D; ++d) {
            // The weight array grows as the product of all extents, so the limit drops above three
            // dimensions: at D = 5 extents of 3 make 243 weights, extents of 4 would make 1024.
            n[d] = pick_size(s, o, 0, D <= 3 ? 4 : 3);
            // A single zero extent empties the weight array and reduces every result to +0.0, so
            // most zeros become 1 and the sums are really exercised.
            if (n[d] == 0 && !s.chance(40)) n[d] = 1;
            largest = std::max(largest, n[d]);
        }
        add_arrays(s, o, c, K, n, -1, 1, D);
        // Both table extents are at least the largest n_d, so the tables built here do not cause
        // tooManyCoefficients. A largest of 3 gives 3 to 5 rows and, drawn separately, 3 to 5
        // columns. The lower limit of 1 keeps the tables from being empty when every n_d is 0.
        const int32_t r = std::max(largest, 1) + static_cast<int32_t>(s.below(3));
        const int32_t cc = std::max(largest, 1) + static_cast<int32_t>(s.below(3));
        Planned C, E;
        // The third extent doubles the values without changing r or c, which are read from the two
        // leading extents; the second half is surplus.
        C.dims = s.chance(24) ? std::vector<int32_t>{r, cc, 2} : std::vector<int32_t>{r, cc};
        for (int64_t e = 0; e < product(C.dims); ++e)
            C.values.push_back(s.chance(60) ? 0.0 : pick_value(s, -2, 2));
        E.dims = s.chance(40) ? any_shape_holding(s, int64_t{r} * cc) : std::vector<int32_t>{r, cc};
        // Mostly integers 0 to 8, which the set-up can serve from a table of integer powers. One
        // fractional or negative exponent in a dimension's leading block moves that dimension to
        // the table of distinct exponents, so both kinds of DimTables occur.
        for (int64_t e = 0; e < product(E.dims); ++e)
            E.values.push_back(s.chance(24) ? pick_value(s, -3, 3)
                                            : static_cast<double>(s.below(9)));
        c.add(make_input(s, o, C, D));
        c.add(make_input(s, o, E, D));
    }

    // Sizes as the model reads them from the inputs: m query lengths (grid form), p result extents
    // (array form), n weight extents, r and c the table extents. points, weights and table are the
    // products of those extents, in 64 bits because calls past the 32-bit limit are modelled too.
    struct Sizes {
        std::vector<int64_t> m, p, n;
        int64_t points = 0, weights = 0, r = 0, c = 0, table = 0;
    };

    // The family's reading rules; with `values`, the outputs of a valid call.
    static void model(const Layout& l, const std::vector<Seen>& in, Verdict& v, Results* values) {
        Sizes z;
        const int D = l.D, K = l.K, M = l.M;
        for (int d = 0; d < D; ++d) v.holds(in[l.at(intervals, d)], 2);
        if (array_form(l)) {
            z.p = in[l.at(first_coordinates)].leading(D + 1);
            z.points = v.derived(z.p);
            // The array that sets the count is checked along with the rest, because its leading
            // extents can promise more than it holds: for D = 2, a shape of 2 x 2 x 2 x 0 reads as
            // 8 points but has no values. W1 is checked below for the same reason.
            for (int d = 0; d < D; ++d) v.holds(in[l.at(first_coordinates, d)], z.points);
        } else {
            fuzz_calls::model::grid_form_rules(l, in, v, scalar_coordinates, query_vectors, z.m);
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
        // A dimension with n_d coefficients uses the leading n_d x n_d block of both tables, so
        // n_d must fit the rows and the columns separately; a large enough r * c is not
        // sufficient.
        for (int d = 0; d < D; ++d)
            if (z.n[d] > z.r || z.n[d] > z.c) v.add("tooManyCoefficients");
        if (array_form(l))
            v.e.dims = fuzz_calls::model::host_dims(z.p);
        else
            v.e.dims = M == 1 ? fuzz_calls::model::host_dims({z.m[0]})
                              : fuzz_calls::model::host_dims({z.m[0], z.m[1]});
        // Estimated cost: n_d squared per dimension for the basis values of a point, weights * K *
        // D for its sums, and the table once. For n = 3 x 4, K = 1, 10 points and a 4 x 4 table:
        // 10 * (9 + 16 + 12 * 2) + 16 = 506. Factors become double before they are multiplied, so
        // huge extents cannot overflow an integer here.
        double basis = 0;
        for (int64_t nd : z.n) basis += static_cast<double>(nd) * static_cast<double>(nd);
        v.e.work =
            static_cast<double>(z.points) * (basis + static_cast<double>(z.weights) * K * D) +
            static_cast<double>(z.table);
        if (values) compute(l, in, z, *values);
    }

    static void compute(const Layout& l, const std::vector<Seen>& in, const Sizes& z, Results& R) {
        // Reads its inputs by the counts in z without checking them again, so it may run only for
        // a call that the rules in model accept.
        const int D = l.D, K = l.K, M = l.M;
        // Flat pairs lo, hi in dimension order: dimension d (0-based) has its ends at 2 * d and 2
        // * d + 1, the layout the evaluation routines take.
        std::vector<double> ranges;
        for (int d = 0; d < D; ++d)
            for (double x : in[l.at(intervals, d)].first(2)) ranges.push_back(x);
        std::vector<std::vector<double>> W;
        // Borrowed pointers into W, as Xp and qp are into X and q below: the owning vectors must
        // stay alive and unchanged until the reference routine returns.
        std::vector<const double*> Wp;
        for (int k = 0; k < K; ++k) W.push_back(in[l.at(first_weights, k)].first(z.weights));
        for (auto& x : W) Wp.push_back(x.data());
        const std::vector<double> C = in[l.at(coefficient_table)].first(z.table),
                                  E = in[l.at(exponent_table)].first(z.table);
        std::vector<int32_t> n(z.n.begin(), z.n.end());
        // Sized before Rp is taken, since the reference writes straight into these buffers.
        // Resizing R afterwards would leave the pointers dangling.
        R.assign(K, std::vector<double>(static_cast<std::size_t>(z.points)));
        std::vector<double*> Rp;
        for (auto& r : R) Rp.push_back(r.data());
        const int32_t r = static_cast<int32_t>(z.r), cc = static_cast<int32_t>(z.c);
        if (array_form(l)) {
            std::vector<std::vector<double>> X;
            std::vector<const double*> Xp;
            for (int d = 0; d < D; ++d) X.push_back(in[l.at(first_coordinates, d)].first(z.points));
            for (auto& x : X) Xp.push_back(x.data());
            orthoeval_reference::series_eval_array(D, K, Rp.data(), z.points, Xp.data(),
                                                   ranges.data(), r, cc, n.data(), C.data(),
                                                   E.data(), Wp.data());
        } else {
            std::vector<double> s;
            for (int i = 0; i < D - M; ++i)
                s.push_back(in[l.at(scalar_coordinates, i)].first(1)[0]);
            std::vector<std::vector<double>> q;
            std::vector<const double*> qp;
            std::vector<int32_t> m(z.m.begin(), z.m.end());
            for (int j = 0; j < M; ++j) q.push_back(in[l.at(query_vectors, j)].first(m[j]));
            for (auto& x : q) qp.push_back(x.data());
            orthoeval_reference::series_eval_grid(D, M, K, Rp.data(), m.data(), s.data(), qp.data(),
                                                  ranges.data(), r, cc, n.data(), C.data(),
                                                  E.data(), Wp.data());
        }
    }

    // Sizes past 32 bits, and tables a row or a column too small for the weights.
    static void faults(const Layout& l, const CallInputs& base, const Expectation&,
                       std::vector<Fault>& f) {
        using size_inputs::ramp;
        const int D = l.D, K = l.K;
        // Replaces input k (1-based) by an array whose extents that are read multiply to 65536 *
        // 65536 = 2^32, while a further extent of 0 means that it holds no values and needs no
        // memory. The 0 must lie beyond the `read` leading extents, or their product would be 0;
        // `read` must be at least 2.
        auto huge_extents = [](int k, int read) {
            std::vector<int32_t> dims(static_cast<std::size_t>(read), 1);
            dims[0] = dims[1] = 65536;
            dims.push_back(0);
            return [k, dims](CallInputs& c) { c.replace(k, fuzz_calls::double_arg(dims, {})); };
        };
        f.push_back(
            {"sizeTooLarge", "weight array 65536 x 65536 x ... x 0", huge_extents(2 * D + 1, D)});
        f.push_back({"sizeTooLarge", "coefficient table 65536 x 65536 x 0",
                     huge_extents(2 * D + K + 1, 2)});
        if (array_form(l))
            f.push_back({"sizeTooLarge", "coordinate array 65536 x 65536 x ... x 0",
                         huge_extents(D + 1, D + 1)});
        // Input 2 * D - 1 is the first of two query vectors. Each length fits in 32 bits, but
        // their product 2147549184 is above 2^31 - 1, so the refusal has to come from the size of
        // the result grid.
        if (l.M == 2)
            f.push_back({"sizeTooLarge", "query grid of 65536 x 32769",
                         size_inputs::two_long_queries(2 * D - 1)});

        auto leading = [](fuzz_calls::Handle h, int count) {
            std::vector<int32_t> d = testhost::dimensions(h);
            // Cuts extents past `count` and fills absent ones with 1: a 2 x 3 weight array read
            // for D = 3 gives 2, 3, 1.
            d.resize(static_cast<std::size_t>(count), 1);
            return d;
        };
        // args counts from 0 while replace counts from 1, so args[2 * D] is the same first weight
        // array as position 2 * D + 1 above.
        const std::vector<int32_t> n = leading(base.args[2 * D].h, D),
                                   rc = leading(base.args[2 * D + K].h, 2);
        int32_t largest = 0;
        for (int32_t x : n) largest = std::max(largest, x);
        for (bool rows : {true, false}) {
            // Exactly one extent falls one short of the largest n_d and the other stays as it was:
            // with largest = 3 and 4 x 5 tables, the cases are 2 x 5 and 4 x 2. The base call must
            // have some n_d of at least 1, or the extent would be negative.
            const int32_t r = rows ? largest - 1 : rc[0], c = rows ? rc[1] : largest - 1;
            // The lambda copies D, K, r and c because it runs after this function has returned,
            // when its locals are gone.
            f.push_back({"tooManyCoefficients",
                         rows ? "tables with a row too few" : "tables with a column too few",
                         [D, K, r, c](CallInputs& call) {
                             call.replace(2 * D + K + 1,
                                          fuzz_calls::double_arg({r, c}, ramp(int64_t{r} * c)));
                             call.replace(2 * D + K + 2, fuzz_calls::double_arg({r, c}, {}));
                         }});
        }
    }

    // --- the 32-bit size test --------------------------------------------------

    static void small_call(const ModuleConfig& c, CallInputs& in) {
        using size_inputs::ramp;
        // A small valid call in which size_cases then replaces one input, so the replaced input is
        // the sole reason for a refusal. The inputs must follow the signature's order, as the
        // replacement goes by position.
        const int D = c.d, K = c.k;
        const bool array = c.q == 'F';
        const int M = array ? 0 : c.q - '0';
        in.nlhs = K;
        for (int d = 0; d < D; ++d) in.add(fuzz_calls::double_arg({1, 2}, {0, 1}));
        if (array) {
            for (int d = 0; d < D; ++d) in.add(fuzz_calls::double_arg({2, 1}, {0.25, 0.75}));
        } else {
            for (int i = 0; i < D - M; ++i) in.add(fuzz_calls::double_arg({1, 1}, {0.5}));
            for (int j = 0; j < M; ++j) in.add(fuzz_calls::double_arg({1, 1}, {0.25}));
        }
        std::vector<int32_t> n(static_cast<std::size_t>(D), 2);
        // Two coefficients in each dimension make 2^D weights, 8 for D = 3.
        for (int k = 0; k < K; ++k) in.add(fuzz_calls::double_arg(n, ramp(1 << D)));
        // Stored by columns, row i being basis function i: C is the identity and E has exponent 0
        // in row 0 and 1 in row 1, so the functions are 1 and t.
        in.add(fuzz_calls::double_arg({2, 2}, {1, 0, 0, 1}));
        in.add(fuzz_calls::double_arg({2, 2}, {0, 1, 0, 1}));
    }

    static void size_cases(const ModuleConfig& c, std::vector<SizeCase>& out) {
        using size_inputs::empty_with;
        const int D = c.d;
        const bool array = c.q == 'F';
        const int M = array ? 0 : c.q - '0';
        const mexapi::Signature& sig = c.signature;  // positions, 1-based
        const int weights1 = sig.first(first_weights), table = sig.first(coefficient_table),
                  coordinates1 = sig.first(first_coordinates);
        // 65536 * 65536 = 2^32 becomes 0 when kept in 32 bits and would pass for an empty weight
        // array, so the refusal depends on forming the product in a wider type or checking it. The
        // coefficient table case below relies on the same product.
        out.push_back(
            {"sizeTooLarge", "weight extents 65536 x 65536", [c, weights1, D](CallInputs& in) {
                 small_call(c, in);
                 in.replace(weights1, empty_with({65536, 65536}, D));
             }});
        out.push_back(
            {"sizeTooLarge", "a coefficient table of 65536 x 65536", [c, table](CallInputs& in) {
                 small_call(c, in);
                 in.replace(table, empty_with({65536, 65536}, 2));
             }});
        // 32768 * 16385 = 536903680 points still fit in 32 bits, so the count itself is no reason
        // to refuse. As doubles they take 2^32 + 2^18 bytes, which wraps to 262144 in a 32-bit
        // byte count; comparing counts of values instead leads to arrayTooShort.
        if (array)
            out.push_back({"arrayTooShort", "coordinate arrays of 2^29 + 2^15 points",
                           [c, coordinates1, D](CallInputs& in) {
                               small_call(c, in);
                               in.replace(coordinates1, empty_with({32768, 16385}, D + 1));
                           }});
        // Only two query vectors have lengths to multiply; with one, the number of points is
        // simply an extent.
        if (M == 2)
            size_inputs::query_grid_cases([c](CallInputs& in) { small_call(c, in); },
                                          sig.first(query_vectors), out);
    }

    // --- the case corpus -------------------------------------------------------

    struct CorpusTables {
        int32_t rows, columns;
        std::vector<double> C, E;
    };

    // Basis tables of at least `least` x `least`: power-form Chebyshev tables, or
    // random ones with integer and some half-integer (or NaN) exponents.
    static CorpusTables corpus_tables(CorpusRng& r, int32_t least) {
        using corpus_values::default_nan;
        CorpusTables t;
        if (r.one_in(3)) {
            const int32_t T = least + r.below(3);
            t.rows = t.columns = T;
            t.C = chebyshev_tables::coefficient_table(T);
            t.E = chebyshev_tables::exponent_table(T);
            return t;
        }
        // Rows and columns are drawn separately, so the tables are often not square and the row
        // count differs from the n x n block in use. Mixing up r and c then changes the results.
        t.rows = least + r.below(3);
        t.columns = least + r.below(2);
        const std::size_t n = static_cast<std::size_t>(t.rows) * t.columns;
        for (std::size_t i = 0; i < n; ++i) {
            t.C.push_back(r.one_in(6) ? 0.0 : r.uniform(-2, 2));
            // A half-integer or NaN exponent inside a dimension's leading block rules out the
            // table of integer powers for that dimension; without one, exponents 0 to 8 allow it.
            t.E.push_back(r.one_in(97) ? default_nan() : r.below(9) + (r.one_in(11) ? 0.5 : 0.0));
        }
        return t;
    }

    static double corpus_coordinate(CorpusRng& r, double lo, double hi) {
        using corpus_values::default_nan;
        using corpus_values::inf;
        // Five of the 32 outcomes are special points; the other 27 fall from 20% of the width
        // before lo to 20% past hi, so [0 10] gives -2 to 12. For a degenerate interval the last
        // form is lo itself.
        switch (r.below(32)) {
            case 0: return default_nan();
            case 1: return r.one_in(2) ? inf : -inf;
            case 2: return lo;
            case 3: return hi;
            case 4: return 0.5 * (lo + hi);
            default: return lo + r.uniform(-0.2, 1.2) * (hi - lo);
        }
    }

    static CorpusInputs corpus_call(const ModuleConfig& c, CorpusRng& r, CorpusKind kind) {
        using namespace corpus_values;
        const bool large = kind == CorpusKind::large;
        const int D = c.d, K = c.k;
        const bool array = c.q == 'F';
        const int M = array ? 0 : c.q - '0';
        CorpusInputs in;
        std::vector<double> lo(D), hi(D);
        for (int d = 0; d < D; ++d) {
            switch (r.below(12)) {
                case 0:
                    lo[d] = -1;
                    hi[d] = 1;
                    break;
                case 1:
                    lo[d] = 2;
                    hi[d] = -1;
                    break;                           // reversed
                case 2: lo[d] = hi[d] = 0.5; break;  // degenerate
                default: lo[d] = r.uniform(-3, 1); hi[d] = lo[d] + r.uniform(0.5, 4);
            }
            // The column form carries a third value that must be ignored, and also varies the
            // orientation of the interval.
            in.push_back(r.one_in(4) ? column({lo[d], hi[d], 7.0}) : row({lo[d], hi[d]}));
        }
        if (array) {
            std::vector<int32_t> p;
            // Extents start at 1, so the array form always has points here, whereas a plain query
            // vector in the grid form may be empty. A large call stretches the first extent to 9
            // to 28, which takes the point loops past the few points of a plain call.
            for (int i = 0; i <= D; ++i) p.push_back(1 + r.below(3));
            if (large) p[0] = 9 + r.below(20);
            const int64_t points = product(p);
            for (int d = 0; d < D; ++d) {
                std::vector<double> x;
                for (int64_t e = 0; e < points; ++e)
                    x.push_back(corpus_coordinate(r, lo[d], hi[d]));
                in.push_back(corpus::doubles(p, x));
            }
        } else {
            for (int d = 0; d < D - M; ++d)
                in.push_back(scalar(corpus_coordinate(r, lo[d], hi[d])));
            for (int j = 0; j < M; ++j) {
                const int m = large ? 9 + r.below(30) : r.below(6);
                std::vector<double> q;
                for (int i = 0; i < m; ++i)
                    q.push_back(corpus_coordinate(r, lo[D - M + j], hi[D - M + j]));
                in.push_back(column(q));
            }
        }
        std::vector<int32_t> n(D);
        // Starts at 1 so that the tables get at least one row and one column even when every n[d]
        // is 0.
        int32_t largest = 1;
        for (int d = 0; d < D; ++d) {
            n[d] = r.one_in(15) ? 0 : 1 + r.below(4);
            largest = std::max(largest, n[d]);
        }
        const int64_t weights = product(n);
        for (int k = 0; k < K; ++k) {
            std::vector<double> w;
            for (int64_t i = 0; i < weights; ++i) w.push_back(value(r, -1, 1));
            in.push_back(corpus::doubles(n, w));
        }
        // Drawn after the weight extents, because tables of at least `largest` in both directions
        // are what keeps the call valid.
        CorpusTables t = corpus_tables(r, largest);
        in.push_back(corpus::doubles({t.rows, t.columns}, t.C));
        in.push_back(corpus::doubles({t.rows, t.columns}, t.E));
        return in;
    }

    static void corpus_refusals(const ModuleConfig& c, CorpusRng& r,
                                std::vector<CorpusInputs>& calls) {
        using namespace corpus_values;
        const int D = c.d, K = c.k;
        const int M = c.q == 'F' ? 0 : c.q - '0';
        const mexapi::Signature& sig = c.signature;  // input indices, 0-based
        // The input right after the D intervals: a scalar coordinate, a query vector when the grid
        // form has no scalars, or X1 in the array form.
        const int interval1 = sig.index(intervals), coordinate1 = interval1 + D,
                  weight1 = sig.index(first_weights), table_c = sig.index(coefficient_table),
                  table_e = sig.index(exponent_table);
        // Draws a new random call at each use, so every refusal starts from inputs of its own that
        // are valid apart from the change made to them.
        auto valid = [&] { return corpus_call(c, r, CorpusKind::plain); };
        auto with = [&](int position, Array a) {
            add_with(calls, valid(), position, std::move(a));
        };
        for (int w = 0; w < 7; ++w) {
            // Seven kinds of wrong input go round four positions: kinds 0 to 3 reach the interval,
            // coordinate, weight and exponent inputs in turn, kinds 4 to 6 the first three again.
            const int where[4] = {interval1, coordinate1, weight1, table_e};
            with(where[w % 4], not_real_double(w, {2, 2}));
        }
        with(interval1, row({1}));     // arrayTooShort: interval of one value
        with(table_e, zeros({1, 0}));  // arrayTooShort
        if (M > 0 && D > M) with(sig.index(scalar_coordinates), row({}));  // emptyInput
        // tooManyCoefficients: 3 coefficients in dimension 1, tables of 2 x 2.
        CorpusInputs wide = valid();
        // All K weight arrays change together, so each still holds the 3 values that the first
        // one's extents ask for and only the 2 x 2 tables are too small.
        for (int k = 0; k < K; ++k)
            wide[static_cast<std::size_t>(weight1 + k)] = corpus::doubles({3}, {1, 2, 3});
        wide[static_cast<std::size_t>(table_c)] = corpus::doubles({2, 2}, {1, 0, 0, 1});
        wide[static_cast<std::size_t>(table_e)] = corpus::doubles({2, 2}, {0, 0, 1, 1});
        calls.push_back(std::move(wide));
        CorpusInputs short_call = valid();
        short_call.pop_back();
        calls.push_back(std::move(short_call));  // notEnoughInputs
    }

    // --- the golden cases ------------------------------------------------------

    struct GoldenTables {
        int32_t rows, columns;
        std::vector<double> C, E;
    };

    static GoldenTables chebyshev(int32_t T) {
        return GoldenTables{T, T, chebyshev_tables::coefficient_table(T),
                            chebyshev_tables::exponent_table(T)};
    }

    // r x c tables of random coefficients (some zero, for the zero-term
    // shortcut) and integer exponents 0 .. 12.
    static GoldenTables random_tables(golden_values::Rng& r, int32_t rows, int32_t columns) {
        GoldenTables t{rows, columns, {}, {}};
        for (int64_t i = 0; i < int64_t{rows} * columns; ++i) {
            t.C.push_back(r.below(5) == 0 ? 0.0 : r.uniform(-2, 2));
            t.E.push_back(static_cast<double>(r.below(13)));
        }
        return t;
    }

    // The ends belonging to each name are set in golden_case: [-1 1], a random increasing
    // interval, [2 -1.5], and lo == hi in the first dimension only.
    enum class Interval { unit, shifted, reversed, degenerate };

    static double golden_coordinate(golden_values::Rng& r, double lo, double hi, bool specials) {
        using golden_values::inf;
        using golden_values::nan_;
        // Without specials the draw stops at 7, so cases 8 to 11 cannot occur. Values 4 to 7 take
        // the default, a point inside the interval: half of the draws without specials, a third
        // with them.
        switch (r.below(specials ? 12 : 8)) {
            case 0: return lo;
            case 1: return hi;
            // Between 1% and 100% of the width before lo: -2 to -0.02 for [0 2]. The signed width
            // keeps it outside a reversed interval too: [2 -1.5] gives 2.035 to 5.5.
            case 2: return lo - (hi - lo) * r.uniform(0.01, 1);  // outside
            case 3: return hi + (hi - lo) * r.uniform(0.01, 1);
            case 8: return nan_;
            case 9: return inf;
            case 10: return -inf;
            case 11: return -0.0;
            default: return lo + (hi - lo) * r.uniform(0, 1);
        }
    }

    struct SeriesSetup {
        Interval interval;
        std::vector<int32_t> n;       // weight array extents; empty: random
        int tables;                   // 0: Chebyshev T = max n, 1: Chebyshev T = max n + 2,
                                      // 2: random r x c larger than needed, 3: square roots
        std::vector<int32_t> points;  // query lengths (grid form) or p_1 .. p_{D+1}
        bool specials;
        int nlhs;
    };

    // Draws the inputs in signature order while keeping plain copies of them, runs the reference
    // on those copies and stores its results as the expected outputs. Every draw comes from the
    // caller's r, so adding or moving one changes the values of this case and of the later ones.
    static golden::Case golden_case(const ModuleConfig& c, golden_values::Rng& r,
                                    const SeriesSetup& setup) {
        using namespace golden_values;
        const int D = c.d, K = c.k;
        const bool array = c.q == 'F';
        const int M = array ? 0 : c.q - '0';
        Case cs;
        cs.module = c.name;
        cs.nlhs = setup.nlhs;

        std::vector<double> ranges;
        for (int d = 0; d < D; ++d) {
            double lo = -1, hi = 1;
            switch (setup.interval) {
                case Interval::unit: break;
                case Interval::shifted:
                    lo = r.uniform(-3, 1);
                    hi = lo + r.uniform(0.5, 4);
                    break;
                case Interval::reversed:
                    lo = 2;
                    hi = -1.5;
                    break;
                case Interval::degenerate:
                    if (d == 0) lo = hi = 0.5;
                    break;  // lo = hi
            }
            ranges.push_back(lo);
            ranges.push_back(hi);
            cs.inputs.push_back(row({lo, hi}));
        }
        // Coordinates: exact squares in [0, 1] for the square-root tables.
        auto coordinate = [&](int d) {
            if (setup.tables == 3) {
                const double roots[] = {0, 0.25, 0.5, 0.75, 1};
                // The square is exact in binary: 0.75 gives 0.5625, whose root is exactly 0.75
                // again. The interval and the specials flag play no part in these coordinates; the
                // case list uses them with Interval::unit only.
                const double x = roots[r.below(5)];
                return x * x;
            }
            return golden_coordinate(r, ranges[2 * d], ranges[2 * d + 1], setup.specials);
        };
        std::vector<std::vector<double>> coords;  // per query vector or coordinate array
        std::vector<double> s;
        int64_t points = 1;
        if (array) {
            points = product(setup.points);
            for (int d = 0; d < D; ++d) {
                std::vector<double> x;
                for (int64_t e = 0; e < points; ++e) x.push_back(coordinate(d));
                cs.inputs.push_back(doubles(setup.points, x));
                coords.push_back(x);
            }
        } else {
            for (int d = 0; d < D - M; ++d) {
                s.push_back(coordinate(d));
                cs.inputs.push_back(scalar(s.back()));
            }
            for (int j = 0; j < M; ++j) {
                std::vector<double> q;
                for (int i = 0; i < setup.points[j]; ++i) q.push_back(coordinate(D - M + j));
                cs.inputs.push_back(column(q));
                coords.push_back(q);
                points *= setup.points[j];
            }
        }

        std::vector<int32_t> n = setup.n;
        if (n.empty())  // up to 4 coefficients in two dimensions, 2 in the others
            for (int d = 0; d < D; ++d) n.push_back(1 + r.below(d < 2 ? 4 : 2));
        int32_t largest = 1;
        for (int32_t e : n) largest = std::max(largest, e);
        const int64_t weights = product(n);
        std::vector<std::vector<double>> W(K);
        for (int k = 0; k < K; ++k) {
            for (int64_t i = 0; i < weights; ++i) W[k].push_back(data_value(r, 1, setup.specials));
            cs.inputs.push_back(doubles(n, W[k]));
        }
        GoldenTables t;
        switch (setup.tables) {
            case 0: t = chebyshev(largest); break;
            case 1: t = chebyshev(largest + 2); break;
            // One row and two columns more than needed: a largest of 4 gives 5 x 6 tables of which
            // at most the leading 4 x 4 block is used, so the step from column to column must be
            // the row count 5, not n_d.
            case 2: t = random_tables(r, largest + 1, largest + 2); break;
            default:  // C = 1, E = 1/2 in the first column: P_i(t) = sqrt(t), exact here
                t = random_tables(r, largest, largest);
                for (int32_t i = 0; i < largest; ++i) t.E[static_cast<std::size_t>(i)] = 0.5;
        }
        cs.inputs.push_back(doubles({t.rows, t.columns}, t.C));
        cs.inputs.push_back(doubles({t.rows, t.columns}, t.E));

        std::vector<std::vector<double>> R(K,
                                           std::vector<double>(static_cast<std::size_t>(points)));
        // These arrays set the limits of this function: at most 4 series, and at most 5 coordinate
        // arrays in X below. Entries beyond the count in use stay null.
        const double* Wp[4] = {};
        double* Rp[4] = {};
        for (int k = 0; k < K; ++k) {
            Wp[k] = W[k].data();
            Rp[k] = R[k].data();
        }
        const double* X[5] = {};
        for (std::size_t i = 0; i < coords.size(); ++i) X[i] = coords[i].data();
        std::vector<int32_t> shape;
        if (array) {
            orthoeval_reference::series_eval_array(D, K, Rp, points, X, ranges.data(), t.rows,
                                                   t.columns, n.data(), t.C.data(), t.E.data(), Wp);
            shape = setup.points;
        } else {
            orthoeval_reference::series_eval_grid(D, M, K, Rp, setup.points.data(), s.data(), X,
                                                  ranges.data(), t.rows, t.columns, n.data(),
                                                  t.C.data(), t.E.data(), Wp);
            shape = M == 1 ? std::vector<int32_t>{setup.points[0], 1} : setup.points;
        }
        // All K series are computed, but only as many are recorded as the call asks for. nlhs = 0,
        // which K - 1 gives for a single series, still records the first.
        for (int k = 0; k < std::max(setup.nlhs, 1); ++k)
            cs.outputs.push_back(doubles(shape, R[k]));
        return cs;
    }

    static void golden_cases(const ModuleConfig& c, std::vector<golden::Case>& cases) {
        // Seeded from the module's name, so each module gets its own data. One generator runs
        // through all the cases below; a case inserted anywhere but at the end changes every case
        // after it.
        golden_values::Rng r(c.name, 2);
        const int D = c.d, K = c.k;
        const bool array = c.q == 'F';
        const int M = array ? 0 : c.q - '0';
        // Points: `a` along the first query vector or extent, `b` along the second.
        auto points = [&](int a, int b) {
            // The remaining extents are 1, so a * b points result: for D = 3, points(7, 3) is 7 x
            // 3 x 1 x 1, or 21 points. With one query vector b is ignored.
            if (array) {
                std::vector<int32_t> p(static_cast<std::size_t>(D + 1), 1);
                p[0] = a;
                p[1] = b;
                return p;
            }
            return M == 1 ? std::vector<int32_t>{a} : std::vector<int32_t>{a, b};
        };
        std::vector<int32_t> n1(static_cast<std::size_t>(D), 1), n0(static_cast<std::size_t>(D), 2);
        n0[static_cast<std::size_t>(D - 1)] = 0;  // an empty weight array: every series is +0
        auto add = [&](const SeriesSetup& setup) { cases.push_back(golden_case(c, r, setup)); };
        add({Interval::unit, {}, 0, points(7, 3), false, K});
        add({Interval::shifted, {}, 1, points(9, 2), true, K});
        add({Interval::reversed, {}, 2, points(5, 3), true, K});
        // 37 is prime, so with one query vector no block length from 2 to 36 divides the points
        // evenly and the last block is a partial one.
        add({Interval::shifted, {}, 2, points(37, 2), false, K});
        add({Interval::degenerate, {}, 0, points(3, 2), false, K});
        add({Interval::unit, n1, 0, points(4, 2), false, K});
        add({Interval::unit, n0, 0, points(3, 2), false, K});
        add({Interval::unit, {}, 3, points(6, 2), false, K});
        // A first length of 0 makes the expected outputs empty while the weights and tables stay
        // ordinary.
        add({Interval::shifted, {}, 0, points(0, 2), false, K});
        add({Interval::shifted, {}, 1, points(5, 2), true, K - 1});
    }
};

}  // namespace orthoeval
