// orthocoef/testing.h - what the shared tests know of the orthocoef modules:
// random calls and their model, the refusal matrix's orders and limits, the
// 32-bit size cases, the case corpus and the golden cases
// (tests/registry/family_testing.h). The basis tables are drawn as
// orthoeval/testing.h draws them.
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "orthocoef/reference.h"
#include "orthocoef/signature.h"
#include "orthoeval/testing.h"
#include "tests/reference/chebyshev_tables.h"
#include "tests/registry/family_testing.h"
#include "tests/registry/size_inputs.h"

namespace orthocoef {

// Makes calls, and what they should give, for modules that take D orders, K node arrays and three
// T x T tables and return K weight arrays. Two rules run through the code: T is the largest node
// extent plus one, and an order gives trunc(order) + 1 coefficients, of which T is the most
// allowed. build draws a random call, model judges it by those rules, and compute gets the values
// of a valid one from the reference. faults and size_cases put wrong sizes or orders into a
// working call. The corpus and golden parts draw their own calls, and only the golden ones store
// outputs, from the same reference.
struct Testing : family_testing::Words {
    // --- random calls ----------------------------------------------------------

    static void build(Layout& l, ByteSource& s, const BuildOptions& o, CallInputs& c) {
        using namespace fuzz_calls::detail;
        const int D = l.D, K = l.K;
        // Node counts first: the orders are chosen against the table order T.
        std::vector<int32_t> m(D);
        int32_t largest = 0;
        // The ceiling falls as D grows because nodes and weights are products over the dimensions:
        // five extents of 2 give 32 nodes, T = 3 and up to 3^5 = 243 weights.
        const int32_t top = D <= 3 ? 4 : D == 4 ? 3 : 2;
        for (int d = 0; d < D; ++d) {
            m[d] = pick_size(s, o, 1, top);
            // An extent of 0 leaves no nodes at all, yet T stays at least 1 because it is the
            // largest extent plus one.
            if (o.min_size == 0 && s.chance(10)) m[d] = 0;
            largest = std::max(largest, m[d]);
        }
        const int32_t T = largest + 1;
        for (int d = 0; d < D; ++d) {
            const int32_t n = pick_size(s, o, 0, T);  // n coefficients: order n - 1 + fraction
            // A fraction leaves the count alone for n >= 1 (n = 3: 2.5 truncates to 2, so 3
            // coefficients). From n = 0 it moves up to one: -1 + 0.5 = -0.5 truncates to zero, so
            // 1 coefficient, which T >= 1 still allows.
            double order = static_cast<double>(n - 1);
            switch (s.below(5)) {
                case 1: order += 0.5; break;
                case 2: order += 0.999; break;
                // -1.999 truncates to -1 and so still means no coefficients, just inside the open
                // bound at -2.
                case 3: order = n == 0 ? -1.999 : order; break;
                default: break;
            }
            if (o.hostile && s.chance(40)) {
                // The edges lie on both sides of the accepted range (-2, 2147483647). 2147483646.5
                // is inside it and is then too high for T, while -0.0 and 0.0 are valid and give
                // one coefficient.
                static const double edges[] = {std::nan(""), HUGE_VAL, -HUGE_VAL, -2.0,
                                               -2.5,         -1e300,   3e9,       2147483647.0,
                                               2147483646.5, 1e10,     -0.0,      0.0};
                const uint32_t e = s.below(14);
                // Both T and T + 0.5 give T + 1 coefficients, one more than the tables provide.
                order = e < 12 ? edges[e] : static_cast<double>(T) + (e == 12 ? 0.0 : 0.5);
            }
            Planned p;
            p.dims = {1, 1};
            p.values = {order};
            // Inputs are added in signature order: the orders here, then the node arrays, then the
            // coefficient, exponent and abscissa tables.
            c.add(make_input(s, o, p, D));
        }
        add_arrays(s, o, c, K, m, -5, 5, D);
        const int64_t table = int64_t{T} * T;
        for (int t = 0; t < 3; ++t) {
            Planned p;
            switch (s.below(4)) {
                case 1:
                    p.dims = {T + 1, T + 1};
                    break;  // its first T * T values are read as they lie
                case 2: p.dims = any_shape_holding(s, table); break;
                default: p.dims = {T, T};
            }
            const int64_t count = product(p.dims);
            if (t == 0) {  // coefficients
                for (int64_t e = 0; e < count; ++e)
                    p.values.push_back(s.chance(60) ? 0.0 : pick_value(s, -2, 2));
            } else if (t == 1) {  // exponents: mostly small integers
                for (int64_t e = 0; e < count; ++e)
                    p.values.push_back(s.chance(24) ? pick_value(s, -3, 3)
                                                    : static_cast<double>(s.below(7)));
            } else {  // abscissas: Chebyshev zeros of row r, or anything in [-1, 1]
                // Entries the loop does not reach stay 0.0: those with q > row, and whatever lies
                // past the first T * T values of a larger array.
                p.values.assign(static_cast<std::size_t>(count), 0.0);
                // Drawn once, so a table is either wholly Chebyshev zeros or wholly random in its
                // filled entries.
                const bool zeros = !s.chance(64);
                for (int32_t row = 1; row <= T; ++row)
                    for (int32_t q = 1; q <= row; ++q) {
                        // The stride is T even when the array is larger, because the values are
                        // read as they lie. With T = 3, row 2 and q = 2 land at 1 + 3 * 1 = 4.
                        const int64_t at = (row - 1) + static_cast<int64_t>(T) * (q - 1);
                        if (at < count)
                            p.values[at] = zeros
                                               ? std::cos(3.14159265358979323846 * (q - 0.5) / row)
                                               : pick_value(s, -1, 1);
                    }
            }
            c.add(make_input(s, o, p, D));
        }
    }

    struct Sizes {
        // Coefficient counts from the orders, and the extents of the first node array, D of each.
        std::vector<int64_t> n, m;
        // The products are kept in 64 bits so that a size past the 32-bit limit can be seen before
        // anything is narrowed.
        int64_t nodes = 0, weights = 0, T = 0, table = 0;
    };

    // The family's reading rules; with `values`, the outputs of a valid call.
    static void model(const Layout& l, const std::vector<Seen>& in, Verdict& v, Results* values) {
        Sizes z;
        const int D = l.D, K = l.K;
        bool orders_known = true;
        for (int d = 0; d < D; ++d) {
            if (in[l.at(orders, d)].elements < 1) {
                v.add("emptyInput");
                orders_known = false;
                // A placeholder keeps z.n at D entries, so later dimensions stay at their own
                // index and the remaining checks can go on.
                z.n.push_back(0);
                continue;
            }
            const double order = testhost::values(in[l.at(orders, d)].arg->h)[0];
            // Written as a negated range so that NaN, which fails both comparisons, is refused
            // too. The upper bound keeps trunc(order) + 1 at 2147483647 or below, the largest
            // int32_t.
            if (!(order > -2.0 && order < 2147483647.0)) {
                v.add("badOrder");
                orders_known = false;
                z.n.push_back(0);
                continue;
            }
            // Truncation goes toward zero: -1.9 gives 0 coefficients, -0.5 gives 1 and 2.7 gives
            // 3.
            z.n.push_back(static_cast<int64_t>(std::trunc(order)) + 1);
        }
        // The extents come from the first node array alone. The K arrays are then checked for
        // holding that many values, not for having the same shape.
        z.m = in[l.at(first_nodes)].leading(D);
        z.nodes = v.derived(z.m);
        for (int k = 0; k < K; ++k) v.holds(in[l.at(first_nodes, k)], z.nodes);
        int64_t largest = 0;
        for (int64_t md : z.m) largest = md > largest ? md : largest;
        // An extent at the limit is refused even when another extent is 0 and there are no nodes,
        // because T is one larger than the extent.
        if (largest >= fuzz_calls::model::size_limit) v.add("sizeTooLarge");
        z.T = largest + 1;
        z.table = v.derived({z.T, z.T});
        for (int g = coefficient_table; g <= abscissa_table; ++g) v.holds(in[l.at(g)], z.table);
        // With an unusable order the counts in z.n are partly placeholders, so comparing them with
        // T or multiplying them would report faults the call does not have.
        if (orders_known) {
            for (int d = 0; d < D; ++d)
                if (z.n[d] > z.T) v.add("orderTooHigh");
            z.weights = v.derived(z.n);
        }
        v.e.dims = fuzz_calls::model::host_dims(z.n);
        // The factors are converted to double first, so the estimate of a refused, huge call
        // cannot overflow an integer.
        v.e.work = static_cast<double>(z.weights) * static_cast<double>(z.nodes) * D *
                       static_cast<double>(z.T) * 2 +
                   static_cast<double>(z.table) * 3;
        // Pass values only for a valid call: compute narrows the sizes to int32_t and reads the
        // inputs without checking them again.
        if (values) compute(l, in, z, *values);
    }

    static void compute(const Layout& l, const std::vector<Seen>& in, const Sizes& z, Results& R) {
        const int D = l.D, K = l.K;
        std::vector<std::vector<double>> F;
        std::vector<const double*> Fp;
        for (int k = 0; k < K; ++k) F.push_back(in[l.at(first_nodes, k)].first(z.nodes));
        // Fp points into the vectors of F, so F has to stay alive and unchanged until the
        // reference has run.
        for (auto& x : F) Fp.push_back(x.data());
        const std::vector<double> C = in[l.at(coefficient_table)].first(z.table),
                                  E = in[l.at(exponent_table)].first(z.table),
                                  X = in[l.at(abscissa_table)].first(z.table);
        std::vector<int32_t> n(z.n.begin(), z.n.end()), m(z.m.begin(), z.m.end());
        // Sized before the pointers in Rp are taken, since the reference writes straight through
        // them. A count of 0 in one dimension makes these arrays empty.
        R.assign(K, std::vector<double>(static_cast<std::size_t>(z.weights)));
        std::vector<double*> Rp;
        for (auto& r : R) Rp.push_back(r.data());
        orthocoef_reference::project_weights(D, K, Rp.data(), n.data(), m.data(),
                                             static_cast<int32_t>(z.T), Fp.data(), C.data(),
                                             E.data(), X.data());
    }

    static std::vector<int32_t> leading(fuzz_calls::Handle h, int count) {
        std::vector<int32_t> d = testhost::dimensions(h);
        // Cuts or pads to exactly count extents: a 3 x 4 array read for three dimensions gives 3,
        // 4, 1, and trailing extents beyond count are dropped rather than multiplied in.
        d.resize(static_cast<std::size_t>(count), 1);
        return d;
    }

    // Sizes past 32 bits; orders out of range or above the table order; and the
    // orders at the limits that must still compute.
    static void faults(const Layout& l, const CallInputs& base, const Expectation&,
                       std::vector<Fault>& f) {
        using size_inputs::ramp;
        const int D = l.D, K = l.K;
        // D extents whose product is 65536 * 65536 = 2^32, followed by an extent of 0, so the
        // array needs no storage while its leading sizes overflow 32 bits.
        std::vector<int32_t> huge(static_cast<std::size_t>(D), 1);
        huge[0] = huge[1] = 65536;
        huge.push_back(0);
        f.push_back(
            {"sizeTooLarge", "node array 65536 x 65536 x ... x 0",
             [D, huge](CallInputs& c) { c.replace(D + 1, fuzz_calls::double_arg(huge, {})); }});
        // Here the node product is 0 and harmless. It is the table order that fails: 2147483647 +
        // 1 = 2^31 does not fit int32_t.
        f.push_back({"sizeTooLarge", "node array 2147483647 x 0", [D](CallInputs& c) {
                         std::vector<int32_t> dims(static_cast<std::size_t>(D), 1);
                         dims[0] = 2147483647;
                         dims[1] = 0;
                         c.replace(D + 1, fuzz_calls::double_arg(dims, {}));
                     }});
        // 46342 * 46342 = 2147580964 is above 2147483647, while the 46341 nodes are few. The K
        // node arrays are replaced together so that none of them is too short for the new extents.
        f.push_back({"sizeTooLarge", "46341 nodes: tables of 46342 x 46342", [D, K](CallInputs& c) {
                         for (int k = 1; k <= K; ++k)
                             c.replace(D + k, fuzz_calls::double_arg({46341, 1}, ramp(46341)));
                     }});
        // For D = 2 the weights number at most T * T, the size of a table, so they cannot be the
        // first to overflow.
        if (D >= 3) {  // T^D weights past 32 bits, with tables of T x T
            // The products just pass 2147483647: 1291^3 = 2151685171, 216^4 = 2176782336 and 75^5
            // = 2373046875.
            const int32_t T = D == 3 ? 1291 : D == 4 ? 216 : 75;
            f.push_back({"sizeTooLarge", "orders T - 1 with T = " + std::to_string(T),
                         [D, K, T](CallInputs& c) {
                             // An order of T - 1 gives T coefficients, the most T allows, so the
                             // orders themselves are not refused.
                             for (int d = 1; d <= D; ++d)
                                 c.replace(d, fuzz_calls::double_arg({1, 1}, {T - 1.0}));
                             for (int k = 1; k <= K; ++k)
                                 c.replace(D + k, fuzz_calls::double_arg({T - 1, 1}, ramp(T - 1)));
                             // The base call's tables were made for its own smaller T. Left in
                             // place they would be too short, and that would be a second fault.
                             for (int t = 1; t <= 3; ++t)
                                 c.replace(D + K + t, fuzz_calls::double_arg({T, T}, {}));
                         }});
        }
        // args counts from 0 and replace from 1, so args[D] is the first node array, which the
        // other cases replace as D + 1.
        const std::vector<int32_t> m = leading(base.args[D].h, D);
        int32_t T = 0;
        for (int32_t x : m) T = std::max(T, x + 1);
        const double nan = fuzz_calls::detail::quiet_nan(),
                     inf = std::numeric_limits<double>::infinity();
        for (int d = 0; d < D; ++d) {
            // -2.0 and 2147483647.0 are the excluded ends of the range themselves. The lambda
            // copies d and order because the loop variables are gone by the time a stored fault is
            // applied.
            for (double order : {nan, inf, -inf, -2.0, -2.5, -1e300, 2147483647.0, 3e9})
                f.push_back({"badOrder",
                             "input " + std::to_string(d + 1) + " = " + std::to_string(order),
                             [d, order](CallInputs& c) {
                                 c.replace(d + 1, fuzz_calls::double_arg({1, 1}, {order}));
                             }});
            // These pass the range check and fail only against T: T and T + 0.5 give T + 1
            // coefficients, and 2147483646.0 gives 2147483647.
            for (double order : {double(T), T + 0.5, 2147483646.0})
                f.push_back({"orderTooHigh",
                             "input " + std::to_string(d + 1) + " = " + std::to_string(order),
                             [d, order](CallInputs& c) {
                                 c.replace(d + 1, fuzz_calls::double_arg({1, 1}, {order}));
                             }});
        }
        // The first two give no coefficients and so empty results. T - 0.001 truncates to T - 1
        // and gives exactly T coefficients.
        for (double order : {-1.999, -1.0, T - 0.001})  // valid at the limits
            f.push_back({"", "order " + std::to_string(order), [order](CallInputs& c) {
                             c.replace(1, fuzz_calls::double_arg({1, 1}, {order}));
                         }});
    }

    // --- the 32-bit size test --------------------------------------------------

    // Orders order_d, node arrays T - 1 x 1 x ... (so the table order is T), T x T tables.
    static void small_call(const ModuleConfig& c, int32_t T, const std::vector<double>& orders,
                           CallInputs& in) {
        using size_inputs::ramp;
        const int D = c.d, K = c.k;
        in.nlhs = K;
        // orders must hold D entries. They are not checked against T here, so the caller picks
        // values up to T - 1 when the call should get past the order check.
        for (int d = 0; d < D; ++d) in.add(fuzz_calls::double_arg({1, 1}, {orders[d]}));
        for (int k = 0; k < K; ++k) in.add(size_inputs::array({T - 1, 1}, ramp(T - 1)));
        for (int t = 0; t < 3; ++t) in.add(size_inputs::array({T, T}, {}));
    }

    static void size_cases(const ModuleConfig& c, std::vector<SizeCase>& out) {
        using namespace size_inputs;
        const int D = c.d, K = c.k;
        // A position counted from 1, as replace expects, so nodes1 + k is the node array k places
        // after the first.
        const int nodes1 = c.signature.first(first_nodes);
        // Order 1 means 2 coefficients, which fits T = 3, so only the replaced node arrays are at
        // fault in the two cases that use it.
        const std::vector<double> ones(static_cast<std::size_t>(D), 1.0);
        out.push_back(
            {"sizeTooLarge", "node extents 65536 x 65536", [c, ones, nodes1, D](CallInputs& in) {
                 small_call(c, 3, ones, in);
                 in.replace(nodes1, empty_with({65536, 65536}, D));
             }});
        out.push_back(
            {"sizeTooLarge", "tables of 46342 x 46342", [c, ones, nodes1, K](CallInputs& in) {
                 small_call(c, 3, ones, in);
                 for (int k = 0; k < K; ++k) in.replace(nodes1 + k, long_column(46341));
             }});
        if (D >= 3) {
            // n = T in every dimension: T^D weights, past 2^31 - 1.
            const int32_t T = D == 3 ? 1291 : D == 4 ? 216 : 75;
            out.push_back({"sizeTooLarge", "weights past 2^31 - 1", [c, T, D](CallInputs& in) {
                               small_call(c, T,
                                          std::vector<double>(static_cast<std::size_t>(D), T - 1.0),
                                          in);
                           }});
            // Weights that fit 32 bits (2^28 and more) but not in bytes.
            const int32_t T32 = D == 3 ? 646 : D == 4 ? 216 : 75;
            // For D = 3, 646^3 = 269586136 weights are just above 2^28 = 268435456, and at 8 bytes
            // each they pass 2^31 - 1 bytes. For D = 4 and 5 the last order is lowered, since
            // T32^D would already exceed a 32-bit count.
            std::vector<double> orders(static_cast<std::size_t>(D), T32 - 1.0);
            if (D == 4) orders[3] = 100;  // 216^3 * 101 weights
            if (D == 5) orders[4] = 9;    // 75^4 * 10 weights
            out.push_back({"outOfMemory", "2^28 and more weights",
                           [c, T32, orders](CallInputs& in) { small_call(c, T32, orders, in); },
                           true});
        }
    }

    // --- the case corpus -------------------------------------------------------

    static CorpusInputs corpus_call(const ModuleConfig& c, CorpusRng& r, CorpusKind kind) {
        using namespace corpus_values;
        const bool large = kind == CorpusKind::large;
        const int D = c.d, K = c.k;
        std::vector<int32_t> m(D);
        int32_t largest = 0;
        for (int d = 0; d < D; ++d) {
            m[d] = 1 + r.below(large ? 7 : 4);
            largest = std::max(largest, m[d]);
        }
        const int32_t T = largest + 1;
        CorpusInputs in;
        for (int d = 0; d < D; ++d) {
            // Ending below T keeps trunc(order) at T - 1 or less, so these calls have between 0
            // and T coefficients per dimension.
            double order = r.uniform(-1.9, T - 0.01);
            if (r.one_in(4)) order = std::trunc(order);
            // Replaces whatever was drawn before it. Negative zero truncates to itself and gives
            // one coefficient, like 0.0.
            if (r.one_in(20)) order = -0.0;
            in.push_back(scalar(order));
        }
        const int64_t nodes = product(m);
        for (int k = 0; k < K; ++k) {
            std::vector<double> f;
            for (int64_t i = 0; i < nodes; ++i) f.push_back(value(r, -5, 5));
            in.push_back(corpus::doubles(m, f));
        }
        const orthoeval::Testing::CorpusTables t = orthoeval::Testing::corpus_tables(r, T);
        std::vector<double> C(static_cast<std::size_t>(T) * T), E(C.size());
        for (int32_t j = 0; j < T; ++j)  // the leading T x T block, as the module reads it
            for (int32_t i = 0; i < T; ++i) {
                // The source table may have more rows than T, hence the two strides. With T = 3
                // and 5 rows, element (1, 2) moves from 1 + 2 * 5 = 11 to 1 + 2 * 3 = 7.
                C[i + static_cast<std::size_t>(j) * T] =
                    t.C[i + static_cast<std::size_t>(j) * t.rows];
                E[i + static_cast<std::size_t>(j) * T] =
                    t.E[i + static_cast<std::size_t>(j) * t.rows];
            }
        std::vector<double> X = chebyshev_tables::abscissa_table(T);
        if (r.one_in(5)) X[static_cast<std::size_t>(r.below(static_cast<int>(X.size())))] = 0.0;
        // Overwrites the whole table, including a zero placed by the line before and the entries
        // past each row's own abscissas.
        if (r.one_in(6))
            for (double& x : X) x = r.uniform(-1, 1);
        in.push_back(corpus::doubles({T, T}, C));
        in.push_back(corpus::doubles({T, T}, E));
        in.push_back(corpus::doubles({T, T}, X));
        return in;
    }

    static void corpus_refusals(const ModuleConfig& c, CorpusRng& r,
                                std::vector<CorpusInputs>& calls) {
        using namespace corpus_values;
        const int K = c.k;
        const mexapi::Signature& sig = c.signature;
        // These index the vector of inputs, so they count from 0, unlike the positions given to
        // replace elsewhere.
        const int order1 = sig.index(orders), node1 = sig.index(first_nodes),
                  table_x = sig.index(abscissa_table);
        // Starts from a freshly drawn plain call each time, so a refusal case differs from a
        // working call in this one input.
        auto with = [&](int position, Array a) {
            add_with(calls, corpus_call(c, r, CorpusKind::plain), position, std::move(a));
        };
        for (int w = 0; w < 7; ++w) {
            // Cycling by w % 3 puts kinds 0, 3 and 6 on the first order, 1 and 4 on the first node
            // array, and 2 and 5 on the abscissa table.
            const int where[3] = {order1, node1, table_x};
            with(where[w % 3], not_real_double(w, {2, 2}));
        }
        // 1e6 is inside the accepted range but needs 1000001 coefficients, far above the T of a
        // plain call, which is at most 5. The values before it are out of range.
        for (double order : {default_nan(), inf, -inf, -2.0, 3e9, 1e6})  // badOrder, orderTooHigh
            with(order1, scalar(order));
        with(order1, row({}));               // emptyInput
        with(table_x, zeros({2, 2}));        // arrayTooShort
        with(node1 + K - 1, zeros({1, 0}));  // arrayTooShort; for K = 1 no nodes
        CorpusInputs short_call = corpus_call(c, r, CorpusKind::plain);
        // Drops the last input, the abscissa table, and leaves the others as drawn.
        short_call.pop_back();
        calls.push_back(std::move(short_call));  // notEnoughInputs
    }

    // --- the golden cases ------------------------------------------------------

    struct ProjectionSetup {
        std::vector<int32_t> m;      // node array extents; empty: random
        std::vector<double> orders;  // empty: random, from -1.9 up
        int tables;                  // 0: Chebyshev, 1: random with integer exponents and
                                     // abscissas, 2: Chebyshev in a larger array
        bool specials;
        // Outputs asked for. A value of 0 still stores one result, see the end of golden_case.
        int nlhs;
    };

    static golden::Case golden_case(const ModuleConfig& c, golden_values::Rng& r,
                                    const ProjectionSetup& setup) {
        using namespace golden_values;
        const int D = c.d, K = c.k;
        std::vector<int32_t> m = setup.m;
        if (m.empty())  // up to 4 nodes in two dimensions, 1 or 2 in the others
            for (int d = 0; d < D; ++d) m.push_back(1 + r.below(d < 2 ? 4 : 2));
        int32_t largest = 0;
        for (int32_t e : m) largest = std::max(largest, e);
        const int32_t T = largest + 1;
        std::vector<double> orders = setup.orders;
        if (orders.empty())
            for (int d = 0; d < D; ++d) {  // up to n = T in two dimensions, 2 in the others
                // Extents of at least 1 make T at least 2, so the bound 1.99, which gives at most
                // 2 coefficients, is valid in the further dimensions whatever T is.
                const double order = r.uniform(-1.9, d < 2 ? T - 0.01 : 1.99);
                orders.push_back(r.below(3) == 0 ? std::trunc(order) : order);
            }
        std::vector<int32_t> n;
        for (double order : orders) n.push_back(static_cast<int32_t>(std::trunc(order)) + 1);

        Case cs;
        cs.module = c.name;
        cs.nlhs = setup.nlhs;
        for (double order : orders) cs.inputs.push_back(scalar(order));
        const int64_t nodes = product(m);
        std::vector<std::vector<double>> F(K);
        for (int k = 0; k < K; ++k) {
            for (int64_t i = 0; i < nodes; ++i) F[k].push_back(data_value(r, 5, setup.specials));
            cs.inputs.push_back(doubles(m, F[k]));
        }
        std::vector<double> C = chebyshev_tables::coefficient_table(T);
        std::vector<double> E = chebyshev_tables::exponent_table(T);
        std::vector<double> X = chebyshev_tables::abscissa_table(T);
        // The three tables are replaced together, before they are copied into the inputs and
        // before the reference reads them, so both see the same values.
        if (setup.tables == 1) {
            const orthoeval::Testing::GoldenTables t = orthoeval::Testing::random_tables(r, T, T);
            C = t.C;
            E = t.E;
            for (double& x : X) x = r.uniform(-1, 1);
        }
        std::vector<int32_t> table_shape = {T, T};
        std::vector<std::vector<double>> tables = {C, E, X};
        if (setup.tables == 2)  // read as the first T*T values: a T x (T + 1) array
            for (auto& table : tables) {
                // The storage is by columns, so an added column of T values leaves the first T * T
                // where they were. The reference below gets the unpadded C, E and X, so a module
                // that read the 7.0 entries would not match.
                table.insert(table.end(), static_cast<std::size_t>(T), 7.0);
                table_shape = {T, T + 1};
            }
        for (auto& table : tables) cs.inputs.push_back(doubles(table_shape, table));

        const int64_t weights = product(n);
        std::vector<std::vector<double>> W(K,
                                           std::vector<double>(static_cast<std::size_t>(weights)));
        // Fixed room for four arrays, so K may not exceed 4 here.
        const double* Fp[4] = {};
        double* Wp[4] = {};
        for (int k = 0; k < K; ++k) {
            Fp[k] = F[k].data();
            Wp[k] = W[k].data();
        }
        orthocoef_reference::project_weights(D, K, Wp, n.data(), m.data(), T, Fp, C.data(),
                                             E.data(), X.data());
        // The reference fills all K arrays, but only the requested ones are stored. With K = 1 and
        // nlhs = K - 1 = 0 there is still one output.
        for (int k = 0; k < std::max(setup.nlhs, 1); ++k) cs.outputs.push_back(doubles(n, W[k]));
        return cs;
    }

    static void golden_cases(const ModuleConfig& c, std::vector<golden::Case>& cases) {
        // One generator serves the whole list, so adding, removing or reordering a case changes
        // the random data of those after it.
        golden_values::Rng r(c.name, 3);
        const int D = c.d, K = c.k;
        // m3 becomes 3 x 3 x 2 ... and so T = 4, while m1 becomes 1 x 2 x 2 ... and so T = 3.
        std::vector<int32_t> m3(static_cast<std::size_t>(D), 2), m1(static_cast<std::size_t>(D), 2);
        m3[0] = m3[1] = 3;
        m1[0] = 1;
        std::vector<double> highest(static_cast<std::size_t>(D), 1.0);
        highest[0] = highest[1] = 3.0;  // n = T = 4
        std::vector<double> none(static_cast<std::size_t>(D), 1.0);
        none[static_cast<std::size_t>(D - 1)] = -1.0;  // no coefficients: empty weight arrays
        std::vector<double> small(static_cast<std::size_t>(D), -0.5);  // trunc: -0, one coefficient
        // 1.99 truncates to 1, so this dimension has 2 coefficients and the others 1 each.
        small[0] = 1.99;
        cases.push_back(golden_case(c, r, {m3, highest, 0, false, K}));
        cases.push_back(golden_case(c, r, {{}, {}, 0, false, K}));
        cases.push_back(golden_case(c, r, {{}, {}, 1, false, K}));
        cases.push_back(golden_case(c, r, {{}, {}, 0, true, K}));
        cases.push_back(golden_case(c, r, {m1, {}, 2, false, K}));
        cases.push_back(golden_case(c, r, {m3, none, 0, false, K}));
        cases.push_back(golden_case(c, r, {m3, small, 1, false, K}));
        // Asks for one output fewer than the module has, which covers a call that leaves the last
        // result unrequested.
        cases.push_back(golden_case(c, r, {{}, {}, 1, true, K - 1}));
    }
};

}  // namespace orthocoef
