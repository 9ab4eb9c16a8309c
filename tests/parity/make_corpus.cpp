// make_corpus - writes the case corpus that every build replays: for each
// module of this build, randomized calls (fixed seeds, small sizes) with the
// special values that matter (NaN, +-Inf, -0, subnormal and huge numbers,
// coordinates on nodes and interval ends, empty queries, fewer outputs) and
// the calls every module must refuse, each with the outcome this build gives.
//
//   make_corpus MODULE_DIR SUFFIX CORPUS
//
// The golden tables (tests/golden) join the corpus with the tables' results as
// their outcomes: each is run here first and must give those bits, and every
// build that replays the corpus is checked against them.
//
// Every NaN in the inputs is the processor's default NaN: which of two NaN
// operands an operation passes on is not fixed by the source, so with one
// pattern in play the outcomes compare bit for bit across builds.
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "built_modules.h"
#include "testhost/corpus.h"
#include "testhost/loader.h"
#include "tests/families.h"
#include "tests/golden/golden_table.h"
#include "tests/reference/chebyshev_tables.h"

namespace {

using corpus::Array;
using corpus::Case;
using Inputs = std::vector<Array>;

const double inf = std::numeric_limits<double>::infinity();

double default_nan() {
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

Array row(const std::vector<double>& v) { return corpus::doubles({1, static_cast<int32_t>(v.size())}, v); }
Array column(const std::vector<double>& v) { return corpus::doubles({static_cast<int32_t>(v.size()), 1}, v); }
Array scalar(double x) { return corpus::doubles({1, 1}, {x}); }
Array zeros(std::vector<int32_t> dims) { return corpus::doubles(std::move(dims), {}); }
Array of_class(testhost::ClassId id, std::vector<int32_t> dims) {
    Array a;
    a.class_id = id;
    a.dims = std::move(dims);
    return a;
}
Array complex_array(std::vector<int32_t> dims) {
    Array a;
    a.complex = true;
    a.dims = std::move(dims);
    return a;
}
Array sparse_array(int32_t rows, int32_t columns) {
    Array a;
    a.sparse = true;
    a.dims = {rows, columns};
    return a;
}

// Input arrays that a module must refuse as not real double.
Array not_real_double(int which, const std::vector<int32_t>& dims) {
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
double value(Rng& r, double lo, double hi) {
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

int64_t product(const std::vector<int32_t>& d) {
    int64_t p = 1;
    for (int32_t e : d) p *= e;
    return p;
}

// --- gridlin (both forms: the same inputs) --------------------------------

std::vector<double> grid_vector(Rng& r, int n) {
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

double grid_coordinate(Rng& r, const std::vector<double>& g) {
    switch (r.below(40)) {
        case 0: return default_nan();
        case 1: return inf;
        case 2: return -inf;
        case 3: case 4: case 5: return g[static_cast<std::size_t>(r.below(static_cast<int>(g.size())))];
        case 6: return -0.0;
        case 7: return (r.one_in(2) ? 1 : -1) * 1e300;
        case 8: return 1e-310;
        default: return g[0] + r.uniform(-0.6, 1.6) * (g.back() - g[0]);
    }
}

// A valid call; `large` makes longer grids and queries (vector lane tails).
Inputs gridlin_inputs(const ModuleConfig& c, Rng& r, bool large, bool odd_shapes) {
    const int D = c.d, K = c.k, M = c.q - '0';
    Inputs in;
    std::vector<std::vector<double>> g(D);
    std::vector<int32_t> n(D);
    for (int d = 0; d < D; ++d) {
        n[d] = 2 + r.below(D <= 3 ? (large ? 9 : 4) : 3);  // node arrays stay small
        g[d] = grid_vector(r, n[d]);
        in.push_back(row(g[d]));
    }
    for (int i = 0; i < D - M; ++i) in.push_back(scalar(grid_coordinate(r, g[i])));
    for (int j = 0; j < M; ++j) {
        const int m = large ? 17 + r.below(40) : r.below(7);
        std::vector<double> q;
        for (int p = 0; p < m; ++p) q.push_back(grid_coordinate(r, g[D - M + j]));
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

std::vector<Inputs> gridlin_refusals(const ModuleConfig& c, Rng& r) {
    const int D = c.d, M = c.q - '0';
    using namespace gridlin;  // input indices, 0-based, from the signature
    const mexapi::Signature& sig = c.signature;
    const int grid1 = sig.index(grid_vectors), scalar1 = sig.index(scalar_coordinates),
              query1 = sig.index(query_vectors), node_last = sig.inputs() - 1;
    std::vector<Inputs> calls;
    auto with = [&](int position, Array a) {
        Inputs in = gridlin_inputs(c, r, false, false);
        in[static_cast<std::size_t>(position)] = std::move(a);
        calls.push_back(std::move(in));
    };
    for (int w = 0; w < 7; ++w) {
        const int where[4] = {grid1, query1, node_last, D - M > 0 ? scalar1 : grid1};
        with(where[w % 4], not_real_double(w, {1, 3}));
    }
    with(grid1, column({0, 1, 2}));               // gridTooShort: a column has one node
    with(grid1, row({}));                         // gridTooShort
    with(grid1, zeros({0, 3}));                   // arrayTooShort
    with(node_last, row({1}));                    // arrayTooShort
    with(query1, zeros({3, 0}));                  // arrayTooShort
    if (D > M) with(scalar1, row({}));            // emptyInput
    if (std::string(c.family) == "gridlinr")     // gridNotMonotone: a repeated node, a NaN node
        for (bool repeated : {true, false}) {
            Inputs in = gridlin_inputs(c, r, false, false);
            std::vector<double>& g = in[grid1].values;
            g[1] = repeated ? g[0] : default_nan();
            calls.push_back(std::move(in));
        }
    // sizeTooLarge: 2^16 x 2^16 nodes (all-zero grids, stored as no values).
    Inputs big = gridlin_inputs(c, r, false, false);
    big[0] = zeros({1, 1 << 16});
    big[1] = zeros({1, 1 << 16});
    calls.push_back(std::move(big));
    Inputs short_call = gridlin_inputs(c, r, false, false);
    short_call.pop_back();                        // notEnoughInputs
    calls.push_back(std::move(short_call));
    calls.push_back({});                          // notEnoughInputs: none at all
    return calls;
}

// --- orthoeval -------------------------------------------------------------

struct Tables {
    int32_t rows, columns;
    std::vector<double> C, E;
};

// Basis tables of at least `least` x `least`: power-form Chebyshev tables, or
// random ones with integer and some half-integer (or NaN) exponents.
Tables basis_tables(Rng& r, int32_t least) {
    Tables t;
    if (r.one_in(3)) {
        const int32_t T = least + r.below(3);
        t.rows = t.columns = T;
        t.C = chebyshev_tables::coefficient_table(T);
        t.E = chebyshev_tables::exponent_table(T);
        return t;
    }
    t.rows = least + r.below(3);
    t.columns = least + r.below(2);
    const std::size_t n = static_cast<std::size_t>(t.rows) * t.columns;
    for (std::size_t i = 0; i < n; ++i) {
        t.C.push_back(r.one_in(6) ? 0.0 : r.uniform(-2, 2));
        t.E.push_back(r.one_in(97) ? default_nan()
                                   : r.below(9) + (r.one_in(11) ? 0.5 : 0.0));
    }
    return t;
}

double interval_coordinate(Rng& r, double lo, double hi) {
    switch (r.below(32)) {
        case 0: return default_nan();
        case 1: return r.one_in(2) ? inf : -inf;
        case 2: return lo;
        case 3: return hi;
        case 4: return 0.5 * (lo + hi);
        default: return lo + r.uniform(-0.2, 1.2) * (hi - lo);
    }
}

Inputs orthoeval_inputs(const ModuleConfig& c, Rng& r, bool large) {
    const int D = c.d, K = c.k;
    const bool array_form = c.q == 'F';
    const int M = array_form ? 0 : c.q - '0';
    Inputs in;
    std::vector<double> lo(D), hi(D);
    for (int d = 0; d < D; ++d) {
        switch (r.below(12)) {
            case 0: lo[d] = -1; hi[d] = 1; break;
            case 1: lo[d] = 2; hi[d] = -1; break;     // reversed
            case 2: lo[d] = hi[d] = 0.5; break;       // degenerate
            default: lo[d] = r.uniform(-3, 1); hi[d] = lo[d] + r.uniform(0.5, 4);
        }
        in.push_back(r.one_in(4) ? column({lo[d], hi[d], 7.0}) : row({lo[d], hi[d]}));
    }
    if (array_form) {
        std::vector<int32_t> p;
        for (int i = 0; i <= D; ++i) p.push_back(1 + r.below(3));
        if (large) p[0] = 9 + r.below(20);
        const int64_t points = product(p);
        for (int d = 0; d < D; ++d) {
            std::vector<double> x;
            for (int64_t e = 0; e < points; ++e) x.push_back(interval_coordinate(r, lo[d], hi[d]));
            in.push_back(corpus::doubles(p, x));
        }
    } else {
        for (int d = 0; d < D - M; ++d) in.push_back(scalar(interval_coordinate(r, lo[d], hi[d])));
        for (int j = 0; j < M; ++j) {
            const int m = large ? 9 + r.below(30) : r.below(6);
            std::vector<double> q;
            for (int i = 0; i < m; ++i) q.push_back(interval_coordinate(r, lo[D - M + j], hi[D - M + j]));
            in.push_back(column(q));
        }
    }
    std::vector<int32_t> n(D);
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
    Tables t = basis_tables(r, largest);
    in.push_back(corpus::doubles({t.rows, t.columns}, t.C));
    in.push_back(corpus::doubles({t.rows, t.columns}, t.E));
    return in;
}

std::vector<Inputs> orthoeval_refusals(const ModuleConfig& c, Rng& r) {
    const int D = c.d, K = c.k;
    const int M = c.q == 'F' ? 0 : c.q - '0';
    using namespace orthoeval;  // input indices, 0-based, from the signature
    const mexapi::Signature& sig = c.signature;
    const int interval1 = sig.index(intervals), coordinate1 = interval1 + D,
              weight1 = sig.index(first_weights), table_c = sig.index(coefficient_table),
              table_e = sig.index(exponent_table);
    std::vector<Inputs> calls;
    auto with = [&](int position, Array a) {
        Inputs in = orthoeval_inputs(c, r, false);
        in[static_cast<std::size_t>(position)] = std::move(a);
        calls.push_back(std::move(in));
    };
    for (int w = 0; w < 7; ++w) {
        const int where[4] = {interval1, coordinate1, weight1, table_e};
        with(where[w % 4], not_real_double(w, {2, 2}));
    }
    with(interval1, row({1}));                           // arrayTooShort: interval of one value
    with(table_e, zeros({1, 0}));                        // arrayTooShort
    if (M > 0 && D > M) with(sig.index(scalar_coordinates), row({}));  // emptyInput
    // tooManyCoefficients: 3 coefficients in dimension 1, tables of 2 x 2.
    Inputs wide = orthoeval_inputs(c, r, false);
    for (int k = 0; k < K; ++k) wide[static_cast<std::size_t>(weight1 + k)] = corpus::doubles({3}, {1, 2, 3});
    wide[static_cast<std::size_t>(table_c)] = corpus::doubles({2, 2}, {1, 0, 0, 1});
    wide[static_cast<std::size_t>(table_e)] = corpus::doubles({2, 2}, {0, 0, 1, 1});
    calls.push_back(std::move(wide));
    Inputs short_call = orthoeval_inputs(c, r, false);
    short_call.pop_back();
    calls.push_back(std::move(short_call));              // notEnoughInputs
    return calls;
}

// --- orthocoef -------------------------------------------------------------

Inputs orthocoef_inputs(const ModuleConfig& c, Rng& r, bool large) {
    const int D = c.d, K = c.k;
    std::vector<int32_t> m(D);
    int32_t largest = 0;
    for (int d = 0; d < D; ++d) {
        m[d] = 1 + r.below(large ? 7 : 4);
        largest = std::max(largest, m[d]);
    }
    const int32_t T = largest + 1;
    Inputs in;
    for (int d = 0; d < D; ++d) {
        double order = r.uniform(-1.9, T - 0.01);
        if (r.one_in(4)) order = std::trunc(order);
        if (r.one_in(20)) order = -0.0;
        in.push_back(scalar(order));
    }
    const int64_t nodes = product(m);
    for (int k = 0; k < K; ++k) {
        std::vector<double> f;
        for (int64_t i = 0; i < nodes; ++i) f.push_back(value(r, -5, 5));
        in.push_back(corpus::doubles(m, f));
    }
    Tables t = basis_tables(r, T);
    std::vector<double> C(static_cast<std::size_t>(T) * T), E(C.size());
    for (int32_t j = 0; j < T; ++j)  // the leading T x T block, as the module reads it
        for (int32_t i = 0; i < T; ++i) {
            C[i + static_cast<std::size_t>(j) * T] = t.C[i + static_cast<std::size_t>(j) * t.rows];
            E[i + static_cast<std::size_t>(j) * T] = t.E[i + static_cast<std::size_t>(j) * t.rows];
        }
    std::vector<double> X = chebyshev_tables::abscissa_table(T);
    if (r.one_in(5)) X[static_cast<std::size_t>(r.below(static_cast<int>(X.size())))] = 0.0;
    if (r.one_in(6))
        for (double& x : X) x = r.uniform(-1, 1);
    in.push_back(corpus::doubles({T, T}, C));
    in.push_back(corpus::doubles({T, T}, E));
    in.push_back(corpus::doubles({T, T}, X));
    return in;
}

std::vector<Inputs> orthocoef_refusals(const ModuleConfig& c, Rng& r) {
    const int K = c.k;
    using namespace orthocoef;  // input indices, 0-based, from the signature
    const mexapi::Signature& sig = c.signature;
    const int order1 = sig.index(orders), node1 = sig.index(first_nodes),
              table_x = sig.index(abscissa_table);
    std::vector<Inputs> calls;
    auto with = [&](int position, Array a) {
        Inputs in = orthocoef_inputs(c, r, false);
        in[static_cast<std::size_t>(position)] = std::move(a);
        calls.push_back(std::move(in));
    };
    for (int w = 0; w < 7; ++w) {
        const int where[3] = {order1, node1, table_x};
        with(where[w % 3], not_real_double(w, {2, 2}));
    }
    for (double order : {default_nan(), inf, -inf, -2.0, 3e9, 1e6})  // badOrder, orderTooHigh
        with(order1, scalar(order));
    with(order1, row({}));                               // emptyInput
    with(table_x, zeros({2, 2}));                        // arrayTooShort
    with(node1 + K - 1, zeros({1, 0}));                  // arrayTooShort; for K = 1 no nodes
    Inputs short_call = orthocoef_inputs(c, r, false);
    short_call.pop_back();
    calls.push_back(std::move(short_call));              // notEnoughInputs
    return calls;
}

// --- one module's cases ----------------------------------------------------

std::vector<Case> module_cases(const ModuleConfig& c) {
    Rng r(c.name);
    const std::string family = c.family;
    const int K = c.k;
    std::vector<Case> cases;
    auto add = [&](Inputs in, int nlhs) {
        Case cs;
        cs.module = c.name;
        cs.nlhs = nlhs;
        cs.inputs = std::move(in);
        cases.push_back(std::move(cs));
    };
    auto valid = [&](bool large, bool odd) {
        if (family == "orthoeval") return orthoeval_inputs(c, r, large);
        if (family == "orthocoef") return orthocoef_inputs(c, r, large);
        return gridlin_inputs(c, r, large, odd);
    };
    for (int i = 0; i < 48; ++i) add(valid(false, false), K);
    for (int i = 0; i < 8; ++i) add(valid(true, false), K);
    for (int i = 0; i < 6; ++i) add(valid(false, true), K);
    for (int nlhs = 0; nlhs < K; ++nlhs) add(valid(false, false), nlhs);  // fewer outputs
    add(valid(false, false), K + 1);  // tooManyOutputs
    std::vector<Inputs> refused = family == "orthoeval"   ? orthoeval_refusals(c, r)
                                  : family == "orthocoef" ? orthocoef_refusals(c, r)
                                                          : gridlin_refusals(c, r);
    for (Inputs& in : refused) add(std::move(in), K);
    return cases;
}

// The golden cases of the modules of this build, with the tables' outcomes.
// False when a table cannot be read or a module gives other bits.
bool golden_cases(const std::string& dir, const std::string& suffix, std::vector<Case>& all) {
    long added = 0, differing = 0;
    for (const std::string& family : test_families::golden_tables()) {
        std::vector<golden::Case> table;
        std::string error;
        if (!golden::read_table(std::string(GRIDMEX_GOLDEN_DIR) + "/" + family + ".txt", table, error)) {
            std::fprintf(stderr, "make_corpus: %s\n", error.c_str());
            return false;
        }
        for (const golden::Case& g : table) {
            bool built = false;
            for (const ModuleConfig& c : built_modules) built = built || g.module == c.name;
            if (!built) continue;
            Case expected;
            expected.module = g.module;
            expected.nlhs = g.nlhs;
            for (const golden::Array& a : g.inputs) expected.inputs.push_back(corpus::doubles(a.dims, a.values));
            expected.ok = true;
            for (const golden::Array& a : g.outputs) {
                corpus::Slot s;
                s.present = true;
                s.array = corpus::doubles(a.dims, a.values);
                expected.outputs.push_back(std::move(s));
            }
            testhost::Module module(dir + "/" + g.module + suffix);
            Case got = expected;
            corpus::run(module, got);
            std::string why;
            if (!corpus::same_outcome(expected, got, why) && ++differing <= 20)
                std::fprintf(stderr, "make_corpus: %s differs from its golden case: %s\n",
                             g.module.c_str(), why.c_str());
            all.push_back(std::move(expected));
            ++added;
        }
    }
    std::printf("golden tables: %ld cases, %ld with other bits\n", added, differing);
    return differing == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_corpus MODULE_DIR SUFFIX CORPUS\n");
        return 2;
    }
    const std::string dir = argv[1], suffix = argv[2];
    std::vector<Case> all;
    long refused = 0, values = 0;
    for (const ModuleConfig& c : built_modules) {
        if (!test_families::find_family(c.family)) {
            std::printf("make_corpus: no calls of the %s family yet; %s has none\n", c.family, c.name);
            continue;
        }
        testhost::Module module(dir + "/" + c.name + suffix);
        for (Case& cs : module_cases(c)) {
            corpus::run(module, cs);
            if (!cs.ok) ++refused;
            for (const corpus::Slot& s : cs.outputs) values += static_cast<long>(s.array.values.size());
            all.push_back(std::move(cs));
        }
    }
    if (!golden_cases(dir, suffix, all)) return 1;
    std::string error;
    if (!corpus::write_file(argv[3], all, error)) {
        std::fprintf(stderr, "make_corpus: %s\n", error.c_str());
        return 1;
    }
    std::printf("case corpus: %zu modules, %zu cases (%ld refused), %ld output values\n",
                sizeof built_modules / sizeof built_modules[0], all.size(), refused, values);
    return 0;
}
