// cheb/testing.h - what the shared tests know of the Chebyshev-basis modules:
// random calls and their model, the refusal matrix's faults, the 32-bit size
// cases, the case corpus and the golden cases (tests/registry/family_testing.h).
// The table leaves D open: every call chooses it (1 to 5) and the layout's
// signature lists that call's inputs.
#pragma once
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "cheb/reference.h"
#include "cheb/signature.h"
#include "tests/registry/family_testing.h"
#include "tests/registry/size_inputs.h"

namespace cheb {

namespace testing_calls {

using namespace family_testing;
using fuzz_calls::complex_arg;
using fuzz_calls::double_arg;
using fuzz_calls::detail::Planned;
using fuzz_calls::model::host_dims;
using fuzz_calls::model::size_limit;

// Caps shrink as D grows, to bound the product of the extents: for 'f' at most 70, 20 * 20 = 400,
// 6^3 = 216, 3^4 = 81 and 3^5 = 243 values. The reference recomputes its cosines and the grid
// calls it once per point, so large arrays would be slow.
inline int32_t largest_extent(char Q, int D) {
    if (Q == 'f') return D == 1 ? 70 : D == 2 ? 20 : D == 3 ? 6 : 3;
    return D == 1 ? 30 : D == 2 ? 10 : D == 3 ? 5 : 3;
}

// D and the signature have to change together, since the signature lists D coordinate inputs for
// 'v' and 'g'. K is fixed at 1.
inline void set_dims(Layout& l, int D) {
    l.D = D;
    l.K = 1;
    l.signature = signature(D, 1, l.Q);
}

// --- random calls ----------------------------------------------------------

inline void build(Layout& l, ByteSource& s, const BuildOptions& o, CallInputs& c) {
    using namespace fuzz_calls::detail;
    const char Q = l.Q;
    const double nan = quiet_nan(), inf = std::numeric_limits<double>::infinity();
    if (Q == 'p') {
        // The points function takes a single interval, so D is 1 whatever the bytes say.
        set_dims(l, 1);
        double n = 1 + s.below(40);
        if (o.hostile && s.chance(40)) {
            // Counts the rules refuse: both zeros fail n >= 1, 2.5 is no integer, and 2147483648
            // is one more than an int32_t holds.
            static const double edges[] = {0.0, -1.0, 2.5, 2147483648.0, 1e300, -0.0};
            n = s.chance(40) ? nan : s.chance(40) ? inf : edges[s.below(6)];
        }
        double a = pick_value(s, -3, 3), b = a + 0.5 + s.below(4);
        // Spoils the interval in the two ways the rules tell apart from a good one: equal ends, or
        // an end that is not finite.
        if (o.hostile && s.chance(40)) b = s.chance(128) ? a : s.chance(128) ? nan : inf;
        for (double v : {n, a, b}) c.add(make_input(s, o, Planned{{1, 1}, {v}}, 1));
        return;
    }
    const int D = 1 + static_cast<int>(s.below(5));
    set_dims(l, D);
    std::vector<int32_t> n(D);
    for (int d = 0; d < D; ++d) {
        n[d] = pick_size(s, o, 1, largest_extent(Q, D));
        // One-dimensional fits sometimes get a multiple of 16, from 16 to 128, past the usual cap
        // of 70. The reference's dct takes its FFT branch just for even n of at least 16; odd or
        // smaller n use the direct sum.
        if (Q == 'f' && D == 1 && s.chance(40)) n[d] = 16 * (1 + static_cast<int32_t>(s.below(8)));
    }
    Planned array;
    // With D = 1 a row is as good as a column, because array_extents takes the one extent that is
    // not 1.
    array.dims = D == 1 && s.chance(128) ? std::vector<int32_t>{1, n[0]} : with_trailing(s, n);
    array.values = pick_values(s, product(array.dims), -4, 4);
    c.add(make_input(s, o, array, D));
    // The ends: valid of length D, or spoiled in ways that never make another
    // valid D (inputs after those read would then be ignored).
    std::vector<double> a(D), b(D);
    for (int d = 0; d < D; ++d) {
        a[d] = pick_value(s, -3, 3);
        // Some intervals run backwards (b = a - 1.5). That is valid: the rules ask for finite,
        // unequal ends, not for a < b.
        b[d] = s.chance(64) ? a[d] - 1.5 : a[d] + 0.25 + s.below(4);
        if (!std::isfinite(a[d])) a[d] = -1.0;
    }
    // Taken before the spoiling below, which may put a NaN into a or empty it. The coordinates are
    // drawn around lo, so it has to be read while a[0] is still there and finite.
    const double lo = a[0];
    // One row and one column on purpose: the rules look at the number of elements of the ends, not
    // at their orientation.
    std::vector<int32_t> da = {1, D}, db = {D, 1};
    if (o.hostile && s.chance(48)) {
        // Lengths that give no D leave only the first three inputs read: the
        // layout says so (the first three inputs are the same for every Q).
        const uint32_t spoil = s.below(6);
        // Signature 'f' lists just the array and the two ends. Coordinates are still added further
        // down for 'v' and 'g', but this layout no longer lists them.
        if (spoil >= 3) l.signature = signature(1, 1, 'f');
        switch (spoil) {
            // Equal ends are certain just when the index drawn is 0. For another dimension b[d] =
            // a[0] can still be a valid interval, so the verdict is left to the rules.
            case 0: b[s.below(D)] = a[0]; break;
            case 1: a[s.below(D)] = nan; break;
            case 2: b[s.below(D)] = -inf; break;
            // Lower ends one longer than the upper ones: the lengths disagree, so no D follows
            // from them.
            case 3:
                da = {1, D + 1};
                a.push_back(0.0);
                break;
            // Here and in the last case the two lengths agree, so the refusal has to come from the
            // range 1 to 5 and not from the comparison of lengths: 0 is below it, 6 above.
            case 4:
                da = db = {0, 0};
                a.clear();
                b.clear();
                break;
            default:
                da = db = {1, 6};
                a.assign(6, 0.0);
                b.assign(6, 1.0);
                break;
        }
    }
    // A complex array of the chosen size. Since lengths are judged before class, da must be used
    // here too, or a spoiled length would be lost.
    if (o.hostile && s.chance(16))
        c.add(complex_arg(da));
    else
        c.add(double_arg(da, a));
    c.add(double_arg(db, b));
    if (Q == 'f') return;
    // For 'v' this one N serves every axis, as the lengths must match; 'g' draws a length per axis
    // instead. Zero is allowed and gives an empty result.
    int32_t N = pick_size(s, o, 0, 20);
    for (int d = 0; d < D; ++d) {
        const int32_t m = Q == 'v' ? N : pick_size(s, o, 0, D <= 2 ? 12 : 4);
        Planned x;
        x.dims = s.chance(64) ? std::vector<int32_t>{1, m} : std::vector<int32_t>{m, 1};
        // The range lies around the first lower end for all axes, so points fall outside the
        // intervals as well as inside. The series is evaluated there too, without clamping.
        x.values = pick_values(s, m, lo - 4, lo + 5);
        c.add(make_input(s, o, x, D));
    }
}

// What rules learns about a call and compute then uses: extents n, coordinate lengths m, the ends,
// and the products of both sets of lengths. It is complete only when rules reaches its end without
// a refusal; an early return leaves later fields at their defaults.
struct Sizes {
    int D = 0;
    std::vector<int32_t> n, m;
    std::vector<double> a, b;
    int64_t values = 0, results = 0;
    std::vector<int32_t> out_dims;
};

// The extents of input 1 as the entry reads them (cheb/entry.h).
inline bool array_extents(const Seen& s, int D, Verdict& v, std::vector<int32_t>& n) {
    // Extents start at 1, so dimensions missing at the end count as 1: a 4 x 2 array with D = 3
    // gives n = {4, 2, 1}.
    std::vector<int64_t> e(static_cast<std::size_t>(D), 1);
    bool fits = true;
    // For D = 1 the vector may lie along any dimension: 1 x 7 and 7 x 1 both give 7, and 1 x 1
    // gives 1. A 2 x 3 array has two extents other than 1 and is refused. A zero counts as such an
    // extent and is caught below.
    if (D == 1) {
        int long_ones = 0;
        for (int32_t x : s.dims)
            if (x != 1) ++long_ones, e[0] = x;
        fits = long_ones <= 1;
    } else {
        for (std::size_t i = 0; i < s.dims.size(); ++i) {
            if (static_cast<int>(i) < D)
                e[i] = s.dims[i];
            else if (s.dims[i] != 1)
                fits = false;
        }
    }
    // Returning at once keeps badShape from being added a second time by the zero test below.
    if (!fits) {
        v.add("badShape");
        return false;
    }
    for (int64_t x : e)
        if (x == 0) {
            v.add("badShape");
            return false;
        }
    // Narrowing back to int32_t loses nothing, because each entry is 1 or came from an int32_t
    // dimension.
    n.assign(e.begin(), e.end());
    return true;
}

// Works out the verdict in a fixed order, each stage relying on the one before: lengths of the
// ends (which give D), their class, their values, the array's class and shape, its size, then the
// coordinates. Moving a stage changes which reason a call with several faults is expected to
// report.
inline void rules(const Layout& l, const std::vector<Seen>& in, Verdict& v, Sizes& z) {
    const char Q = l.Q;
    if (Q == 'p') {
        // Must come before the values are read: first(1)[0] needs an element to be there.
        for (int k = 0; k < 3; ++k)
            if (in[k].elements < 1) {
                v.add("emptyInput");
                return;
            }
        if (!in[0].real_double || !in[1].real_double || !in[2].real_double) return;
        const double n = in[0].first(1)[0], a = in[1].first(1)[0], b = in[2].first(1)[0];
        // Written as a negated conjunction so that NaN, which fails every comparison, is refused.
        // The upper bound keeps the cast to int32_t below in range.
        if (!(n >= 1 && n <= 2147483647.0 && n == std::floor(n))) v.add("badCount");
        if (!(std::isfinite(a) && std::isfinite(b) && a != b)) v.add("badInterval");
        // Both tests above have run by now, so a bad count and a bad interval can be recorded
        // together; the cast of n waits until neither is.
        if (!v.e.reasons.empty()) return;
        z.n = {static_cast<int32_t>(n)};
        z.a = {a};
        z.b = {b};
        z.results = z.n[0];
        v.e.dims = {z.n[0], 1};
        v.e.work = 100.0 * z.results;
        return;
    }
    // The ends' lengths first, whatever their class (cheb/entry.h).
    const int64_t na = in[1].elements, nb = in[2].elements;
    if (na != nb || na < 1 || na > 5) {
        v.add("badDimensions");
        return;
    }
    z.D = static_cast<int>(na);
    if (!in[1].real_double || !in[2].real_double) return;  // refused: notRealDouble
    z.a = in[1].first(na);
    z.b = in[2].first(na);
    // Equal ends would make the reference divide by b - a = 0 when it maps a point to [-1, 1]. All
    // dimensions are tested before returning.
    for (int d = 0; d < z.D; ++d)
        if (!(std::isfinite(z.a[d]) && std::isfinite(z.b[d]) && z.a[d] != z.b[d]))
            v.add("badInterval");
    if (!v.e.reasons.empty()) return;
    if (!in[0].real_double || !array_extents(in[0], z.D, v, z.n)) return;
    std::vector<int64_t> n64(z.n.begin(), z.n.end());
    // The total is formed from 64-bit extents; a negative result means the size was not accepted,
    // and nothing further is worked out.
    z.values = v.derived(n64);
    if (z.values < 0) return;
    if (Q == 'f') {
        // A one-dimensional fit keeps the orientation of its input: 1 x 7 stays 1 x 7. A vector
        // lying along a later dimension, such as 1 x 1 x 7, comes back as the column 7 x 1.
        if (z.D == 1) {
            const std::vector<int32_t>& d = in[0].dims;
            z.out_dims =
                d.size() > 2 || (d[0] != 1 && d[1] != 1) ? std::vector<int32_t>{z.n[0], 1} : d;
        } else {
            z.out_dims = host_dims(n64);
        }
        v.e.dims = z.out_dims;
        // For D = 1 the estimate grows with the square of n, as the direct sum does: n = 64 gives
        // 20 * 64 * 64 = 81920. For more dimensions a constant 20 stands in for the line length.
        v.e.work = 20.0 * static_cast<double>(z.values) * (z.D == 1 ? z.n[0] : 20);
        return;
    }
    for (int d = 0; d < z.D; ++d) {
        // Coordinates follow the array and the two ends, so axis d is input 3 + d counting from 0.
        // For 'v' each length is compared with that of the first axis.
        const Seen& x = in[3 + d];
        z.m.push_back(static_cast<int32_t>(x.elements));
        if (Q == 'v' && x.elements != in[3].elements) v.add("lengthMismatch");
    }
    if (!v.e.reasons.empty()) return;
    std::vector<int64_t> m64(z.m.begin(), z.m.end());
    // A 'v' call gives one value per point, a 'g' call one per combination of coordinates, hence
    // the checked product. Zero results are not a refusal.
    z.results = Q == 'v' ? z.m[0] : v.derived(m64);
    if (z.results < 0) return;
    v.e.dims = Q == 'v' || z.D == 1 ? std::vector<int32_t>{static_cast<int32_t>(z.results), 1}
                                    : host_dims(m64);
    // Each result sums over the whole coefficient array, so the cost is the product of the two
    // counts.
    v.e.work = 30.0 * static_cast<double>(z.results) * static_cast<double>(z.values);
}

// Relies on a Sizes that rules filled without a refusal: it indexes n, a, b and m without checking
// them.
inline void compute(const Layout& l, const std::vector<Seen>& in, const Sizes& z, Results& R) {
    if (l.Q == 'p') {
        R = {cheb_reference::points(z.n[0], z.a[0], z.b[0])};
        return;
    }
    const std::vector<double> A = in[0].first(z.values);
    if (l.Q == 'f') {
        R = {cheb_reference::fit(z.n, A)};
        return;
    }
    std::vector<std::vector<double>> X;
    for (int d = 0; d < z.D; ++d) X.push_back(in[3 + d].first(z.m[d]));
    R = {l.Q == 'v' ? cheb_reference::val(z.n, A, z.a, z.b, X)
                    : cheb_reference::grid(z.n, A, z.a, z.b, X)};
}

// --- the refusal matrix ----------------------------------------------------

inline void faults(const Layout& l, std::vector<Fault>& f) {
    // The changes pushed below are stored and run later, so each lambda captures what it needs by
    // value. Positions given to replace count from 1, while args counts from 0: replace(3, ...)
    // sets the upper end and args[1] is the lower one.
    const double nan = fuzz_calls::detail::quiet_nan(),
                 inf = std::numeric_limits<double>::infinity();
    const int D = l.D;
    if (l.Q == 'p') {
        for (double n : {0.0, -1.0, 2.5, nan, inf, 2147483648.0})
            f.push_back({"badCount", "n = " + std::to_string(n), [n](CallInputs& c) {
                             c.replace(1, double_arg({1, 1}, {n}));
                         }});
        for (double b : {nan, inf, -inf})
            f.push_back({"badInterval", "b = " + std::to_string(b), [b](CallInputs& c) {
                             c.replace(3, double_arg({1, 1}, {b}));
                         }});
        f.push_back({"badInterval", "a = b", [](CallInputs& c) {
                         c.replace(3, double_arg({1, 1}, {testhost::values(c.args[1].h)[0]}));
                     }});
        // An empty reason marks a change after which the call is still accepted: one point on the
        // interval from 2 to -2.
        f.push_back({"", "n = 1, reversed interval", [](CallInputs& c) {
                         c.replace(1, double_arg({1, 1}, {1.0}));
                         c.replace(2, double_arg({1, 1}, {2.0}));
                         c.replace(3, double_arg({1, 1}, {-2.0}));
                     }});
        return;
    }
    // The upper ends keep their length D, so each of these lower lengths (0, 0, 6 and D + 1)
    // disagrees with it.
    for (std::vector<int32_t> dims : {std::vector<int32_t>{1, 0}, {0, 0}, {1, 6}, {1, D + 1}})
        f.push_back({"badDimensions",
                     "lower ends " + std::to_string(dims[0]) + " x " + std::to_string(dims[1]),
                     [dims](CallInputs& c) {
                         c.replace(2,
                                   double_arg(dims, std::vector<double>(dims[0] * dims[1], 0.5)));
                     }});
    for (double x : {nan, inf})
        f.push_back({"badInterval", "an upper end " + std::to_string(x), [x, D](CallInputs& c) {
                         std::vector<double> b = testhost::values(c.args[2].h);
                         b[D - 1] = x;
                         c.replace(3, double_arg({1, D}, b));
                     }});
    // Uses the last dimension, so a check that stopped at the first one would miss it when D is 2
    // or more.
    f.push_back({"badInterval", "a = b in the last dimension", [D](CallInputs& c) {
                     std::vector<double> b = testhost::values(c.args[2].h);
                     b[D - 1] = testhost::values(c.args[1].h)[D - 1];
                     c.replace(3, double_arg({1, D}, b));
                 }});
    // Pads or cuts the dimensions to D, then adds an extent of 2: 4 x 2 with D = 3 becomes 4 x 2 x
    // 1 x 2. With D = 1 the array needs two extents other than 1 instead, so 1 x 7 becomes 2 x 2
    // and 7 x 1 becomes 7 x 2.
    f.push_back({"badShape", "an extent of 2 after those read", [D](CallInputs& c) {
                     std::vector<int32_t> dims = testhost::dimensions(c.args[0].h);
                     dims.resize(static_cast<std::size_t>(D < 2 ? 2 : D), 1);
                     if (D == 1)
                         dims = {dims[0] == 1 ? 2 : dims[0], 2};
                     else
                         dims.push_back(2);
                     c.replace(1, double_arg(dims, {}));
                 }});
    f.push_back({"badShape", "an empty array", [](CallInputs& c) {
                     c.replace(1, double_arg({0, 1}, {}));
                 }});
    // Needs a second axis to disagree with the first. The last coordinates are input 3 + D
    // counting from 1.
    if (l.Q == 'v' && D >= 2)
        f.push_back({"lengthMismatch", "the last coordinates one longer", [D](CallInputs& c) {
                         const int32_t m =
                             static_cast<int32_t>(testhost::values(c.args[3].h).size()) + 1;
                         c.replace(3 + D, double_arg({m, 1}, {}));
                     }});
    // 65536 * 32769 = 2147549184 is more than an int32_t holds, though each axis alone is small.
    // Further axes get one point each, which leaves the product as it is.
    if (l.Q == 'g' && D >= 2)
        f.push_back({"sizeTooLarge", "a grid of 65536 x 32769 x ...", [D](CallInputs& c) {
                         c.replace(4, double_arg({65536, 1}, {}));
                         c.replace(5, double_arg({32769, 1}, {}));
                         for (int d = 2; d < D; ++d) c.replace(4 + d, double_arg({1, 1}, {0.5}));
                     }});
    if (l.Q != 'f')
        f.push_back({"", "no points", [D](CallInputs& c) {
                         for (int d = 0; d < D; ++d) c.replace(4 + d, double_arg({0, 1}, {}));
                     }});
}

// --- the 32-bit size test --------------------------------------------------

inline void size_cases(const ModuleConfig& c, std::vector<SizeCase>& out) {
    // A grid's size is the product of the lengths of separate inputs, so here 98305 coordinate
    // values in all ask for more than 2^31 results.
    if (c.q != 'g') return;
    out.push_back({"sizeTooLarge", "a grid of 65536 x 32769", [](CallInputs& in) {
                       in.add(size_inputs::array({2, 2}, {1, 2, 3, 4}));
                       in.add(size_inputs::array({1, 2}, {0, 0}));
                       in.add(size_inputs::array({1, 2}, {1, 1}));
                       in.add(size_inputs::long_column(65536));
                       in.add(size_inputs::long_column(32769));
                   }});
}

// --- the case corpus -------------------------------------------------------

inline CorpusInputs corpus_call(const ModuleConfig& c, CorpusRng& r, CorpusKind kind) {
    using namespace corpus_values;
    CorpusInputs in;
    const bool large = kind == CorpusKind::large, odd = kind == CorpusKind::odd_shapes;
    if (c.q == 'p') {
        const double a = r.uniform(-3, 3);
        in = {scalar(1 + r.below(large ? 200 : 9)), scalar(a),
              scalar(r.one_in(4) ? a - 2 : a + 1.5)};
        // A count with two elements is accepted: the rules read its first value, and the 7 has no
        // effect.
        if (odd) in[0] = row({double(1 + r.below(9)), 7.0});
        return in;
    }
    const int D = 1 + r.below(odd ? 5 : 3);
    std::vector<int32_t> n;
    for (int d = 0; d < D; ++d) n.push_back(1 + r.below(c.q == 'f' && large ? 40 : 6));
    // A large one-dimensional fit gets a multiple of 16 from 16 to 96, which takes the FFT branch
    // of the reference.
    if (c.q == 'f' && large && D == 1) n[0] = 16 * (1 + r.below(6));
    std::vector<double> A;
    for (int64_t i = 0; i < product(n); ++i) A.push_back(value(r, -4, 4));
    std::vector<int32_t> shape = n;
    if (D == 1) shape = odd ? std::vector<int32_t>{1, n[0]} : std::vector<int32_t>{n[0], 1};
    in.push_back(corpus::doubles(shape, A));
    std::vector<double> a, b;
    for (int d = 0; d < D; ++d) {
        a.push_back(r.uniform(-2, 1));
        b.push_back(r.one_in(4) ? a.back() - 1.25 : a.back() + r.uniform(0.5, 3));
    }
    // In odd shapes the lower ends are a column while the upper ends stay a row, so the two
    // orientations are mixed in one call.
    in.push_back(odd ? column(a) : row(a));
    in.push_back(row(b));
    if (c.q == 'f') return in;
    const int32_t N = large ? 19 : 1 + r.below(6);
    for (int d = 0; d < D; ++d) {
        const int32_t m = c.q == 'v' ? N : 1 + r.below(large ? 9 : 4);
        std::vector<double> x;
        // Points reach up to 0.5 beyond either end. The min and max are needed because a reversed
        // interval has a[d] > b[d].
        for (int32_t i = 0; i < m; ++i)
            x.push_back(r.uniform(std::min(a[d], b[d]) - 0.5, std::max(a[d], b[d]) + 0.5));
        in.push_back(odd ? row(x) : column(x));
    }
    return in;
}

inline void corpus_refusals(const ModuleConfig& c, CorpusRng& r, std::vector<CorpusInputs>& calls) {
    using namespace corpus_values;
    // Builds a fresh valid call and replaces one input, so each refusal has a single cause.
    // Positions count from 0 here, unlike those of replace in faults.
    auto with = [&](int position, Array a) {
        CorpusInputs in = corpus_call(c, r, CorpusKind::plain);
        in[static_cast<std::size_t>(position)] = std::move(a);
        calls.push_back(std::move(in));
    };
    for (int w = 0; w < 3; ++w) with(w, not_real_double(w, {1, 1}));
    if (c.q == 'p') {
        for (double n : {0.0, 2.5, default_nan(), inf}) with(0, scalar(n));  // badCount
        with(2, scalar(inf));                                                // badInterval
        with(1, row({}));                                                    // emptyInput
        return;
    }
    // A plain call has at most 3 dimensions, so six lower ends cannot match its upper ends, and
    // the array of six extents of 2 below always has extents left over.
    with(1, row({0, 0, 0, 0, 0, 0}));    // badDimensions
    with(2, row({}));                    // badDimensions
    with(1, row({default_nan()}));       // badInterval (or badDimensions)
    with(0, zeros({0, 3}));              // badShape or badDimensions
    with(0, zeros({2, 2, 2, 2, 2, 2}));  // badShape
    CorpusInputs short_call = corpus_call(c, r, CorpusKind::plain);
    // Drops the last input: the last coordinates for 'v' and 'g', the upper ends for 'f'.
    short_call.pop_back();
    calls.push_back(std::move(short_call));  // notEnoughInputs (chebval, chebgrid)
}

// --- the golden cases ------------------------------------------------------

inline void golden_cases(const ModuleConfig& c, std::vector<golden::Case>& cases) {
    using namespace golden_values;
    // All cases of a module draw from this one generator in turn, so adding, removing or moving a
    // draw changes the inputs of the cases after it.
    Rng r(c.name, 5);
    auto ends = [&](int D, std::vector<double>& a, std::vector<double>& b) {
        for (int d = 0; d < D; ++d) {
            a.push_back(r.uniform(-2, 1));
            // The second dimension is always reversed, so each shape with D of 2 or more covers b
            // < a.
            b.push_back(d == 1 ? a.back() - 1.5 : a.back() + r.uniform(0.5, 3));
        }
    };
    if (c.q == 'p') {
        for (int32_t n : {1, 2, 3, 16, 17, 60}) {
            Case cs;
            cs.module = c.name;
            const double a = r.uniform(-2, 1), b = n == 2 ? a - 1 : a + r.uniform(0.5, 3);
            cs.inputs = {scalar(n), scalar(a), scalar(b)};
            cs.outputs = {doubles({n, 1}, cheb_reference::points(n, a, b))};
            cases.push_back(cs);
        }
        return;
    }
    // The fit shapes cover the branches of the reference: 7 is summed directly; 16 and 64 halve
    // down to length 1; 18 gives a complex length of 9, odd at once; 40 gives 20, then 10, then 5.
    // 17 x 16 mixes a direct axis with an FFT axis. Extents of 1 test series with a single
    // coefficient.
    const std::vector<std::vector<int32_t>> shapes =
        c.q == 'f' ? std::vector<std::vector<int32_t>>{{1},          {7},
                                                       {16},         {18},
                                                       {40},         {64},
                                                       {17, 16},     {3, 4, 2},
                                                       {2, 1, 3, 2}, {2, 2, 1, 2, 3}}
                   : std::vector<std::vector<int32_t>>{{1},       {9},          {4, 5},
                                                       {3, 2, 3}, {2, 2, 2, 2}, {2, 1, 2, 1, 2}};
    for (const auto& n : shapes) {
        const int D = static_cast<int>(n.size());
        Case cs;
        cs.module = c.name;
        std::vector<double> A;
        for (int64_t i = 0; i < product(n); ++i) A.push_back(data_value(r, 3, false));
        cs.inputs.push_back(doubles(D == 1 ? std::vector<int32_t>{n[0], 1} : n, A));
        std::vector<double> a, b;
        ends(D, a, b);
        cs.inputs.push_back(row(a));
        cs.inputs.push_back(row(b));
        if (c.q == 'f') {
            cs.outputs = {
                doubles(D == 1 ? std::vector<int32_t>{n[0], 1} : n, cheb_reference::fit(n, A))};
            cases.push_back(cs);
            // A fit has no coordinates, so its case is complete here.
            continue;
        }
        std::vector<std::vector<double>> X;
        std::vector<int32_t> m;
        const int32_t N = 1 + r.below(10);
        for (int d = 0; d < D; ++d) {
            // At most 3 points per axis from D = 3 on keeps a five-dimensional grid within 3^5 =
            // 243 values.
            m.push_back(c.q == 'v' ? N : 1 + r.below(D <= 2 ? 6 : 3));
            std::vector<double> x;
            for (int32_t i = 0; i < m.back(); ++i)
                x.push_back(r.uniform(std::min(a[d], b[d]) - 0.5, std::max(a[d], b[d]) + 0.5));
            cs.inputs.push_back(column(x));
            X.push_back(x);
        }
        if (c.q == 'v') {
            cs.outputs = {doubles({N, 1}, cheb_reference::val(n, A, a, b, X))};
        } else {
            std::vector<int32_t> shape = D == 1 ? std::vector<int32_t>{m[0], 1} : m;
            cs.outputs = {doubles(shape, cheb_reference::grid(n, A, a, b, X))};
        }
        cases.push_back(cs);
    }
}

}  // namespace testing_calls

// Gathers the functions above as static members under the names the shared tests call; apart from
// model, each one just forwards.
struct Testing {
    using Layout = family_testing::Layout;
    static void build(Layout& l, family_testing::ByteSource& s,
                      const family_testing::BuildOptions& o, family_testing::CallInputs& c) {
        testing_calls::build(l, s, o, c);
    }
    static void model(const Layout& l, const std::vector<family_testing::Seen>& in,
                      family_testing::Verdict& v, family_testing::Results* values) {
        testing_calls::Sizes z;
        // A wrong class makes rules return without adding a reason, so that refusal must already
        // be in v when model is called; otherwise compute would run on an unfilled Sizes.
        testing_calls::rules(l, in, v, z);
        // A null values pointer asks for the verdict alone and skips the reference computation.
        if (values && v.e.reasons.empty()) testing_calls::compute(l, in, z, *values);
    }
    static void faults(const Layout& l, const family_testing::CallInputs&,
                       const family_testing::Expectation&,
                       std::vector<family_testing::Fault>& out) {
        testing_calls::faults(l, out);
    }
    static void size_cases(const ModuleConfig& c, std::vector<family_testing::SizeCase>& out) {
        testing_calls::size_cases(c, out);
    }
    static family_testing::CorpusInputs corpus_call(const ModuleConfig& c,
                                                    family_testing::CorpusRng& r,
                                                    family_testing::CorpusKind kind) {
        return testing_calls::corpus_call(c, r, kind);
    }
    static void corpus_refusals(const ModuleConfig& c, family_testing::CorpusRng& r,
                                std::vector<family_testing::CorpusInputs>& out) {
        testing_calls::corpus_refusals(c, r, out);
    }
    static void golden_cases(const ModuleConfig& c, std::vector<golden::Case>& out) {
        testing_calls::golden_cases(c, out);
    }
};

}  // namespace cheb
