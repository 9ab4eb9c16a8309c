// make_golden - writes the golden tables, one per family, from the literal
// references in tests/reference: for every module, calls that take each path
// of its kernel (inside and outside the grid or interval, on nodes and ends,
// NaN, Inf, -0, subnormal and huge values, empty queries, fewer outputs,
// lengths past a block of lanes) with the results the reference gives.
//
//   make_golden DIR     writes DIR/gridlin.txt, gridlinr.txt, orthoeval.txt,
//                       orthocoef.txt
//
// The committed tables were made by this program; a test makes them again
// and compares, so that the reference cannot move under the tables, and every
// build replays them through its modules (make_corpus adds them to the case
// corpus with the tables' results as the expected outcomes).
//
// Powers: only integer exponents, and 1/2 where the power is exact, so that
// every result stands whatever a power function does between two doubles.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "built_modules.h"
#include "tests/families.h"
#include "tests/golden/golden_table.h"
#include "tests/reference/bits.h"
#include "tests/reference/chebyshev_tables.h"
#include "tests/reference/gridlin_reference.h"
#include "tests/reference/gridlinr_reference.h"
#include "tests/reference/orthocoef_reference.h"
#include "tests/reference/orthoeval_reference.h"

namespace {

using golden::Array;
using golden::Case;

const double inf = std::numeric_limits<double>::infinity();
const double nan_ = test_bits::default_nan();

// splitmix64 from the module name: the same numbers on every machine.
struct Rng {
    uint64_t state;
    explicit Rng(const std::string& name, uint64_t salt) : state(salt * 0x9e3779b97f4a7c15ull) {
        for (char ch : name) state = (state ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    }
    uint64_t next() {
        uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    double uniform(double lo, double hi) {
        return lo + static_cast<double>(next() >> 11) * 0x1p-53 * (hi - lo);
    }
};

Array doubles(std::vector<int32_t> dims, std::vector<double> values) {
    return Array{std::move(dims), std::move(values)};
}
Array row(const std::vector<double>& v) { return doubles({1, static_cast<int32_t>(v.size())}, v); }
Array column(const std::vector<double>& v) { return doubles({static_cast<int32_t>(v.size()), 1}, v); }
Array scalar(double x) { return doubles({1, 1}, {x}); }

int64_t product(const std::vector<int32_t>& d) {
    int64_t p = 1;
    for (int32_t e : d) p *= e;
    return p;
}

// A value of a node or weight array: mostly ordinary, a few of the kind that
// every path must carry through.
double data_value(Rng& r, double scale, bool specials) {
    if (specials) switch (r.below(24)) {
            case 0: return nan_;
            case 1: return inf;
            case 2: return -inf;
            case 3: return -0.0;
            case 4: return 1e300;
            case 5: return 4.9e-324;
            default: break;
        }
    return r.uniform(-scale, scale);
}

// --- gridlin (copying and direct forms: the same inputs and results) -------

struct GridCall {
    std::vector<std::vector<double>> g;
    std::vector<double> s;
    std::vector<std::vector<double>> q;
    std::vector<std::vector<double>> V;
};

enum class Grid { integers, descending, unequal };

std::vector<double> grid_vector(Rng& r, Grid kind, int n) {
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
double grid_coordinate(Rng& r, const std::vector<double>& g, bool specials) {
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

Case gridlin_case(const ModuleConfig& c, Rng& r, Grid kind, const std::vector<int>& lengths,
                  bool specials, int nlhs) {
    const int D = c.d, K = c.k, M = c.q - '0';
    GridCall call;
    std::vector<int32_t> n(D);
    // Node arrays stay small: up to 5 nodes in two dimensions (3 from D = 4 on),
    // 2 or 3 in the third and 2 in the others.
    for (int d = 0; d < D; ++d) {
        n[d] = 2 + (d < 2 ? r.below(D <= 3 ? 4 : 2) : d == 2 ? r.below(2) : 0);
        call.g.push_back(grid_vector(r, kind, n[d]));
    }
    for (int i = 0; i < D - M; ++i) call.s.push_back(grid_coordinate(r, call.g[i], specials));
    std::vector<int32_t> m(M);
    for (int j = 0; j < M; ++j) {
        m[j] = lengths[j];
        std::vector<double> q;
        for (int p = 0; p < m[j]; ++p) q.push_back(grid_coordinate(r, call.g[D - M + j], specials));
        call.q.push_back(q);
    }
    const int64_t nodes = product(n);
    for (int k = 0; k < K; ++k) {
        std::vector<double> v;
        for (int64_t i = 0; i < nodes; ++i) v.push_back(data_value(r, 10, specials));
        call.V.push_back(v);
    }

    Case cs;
    cs.module = c.name;
    cs.nlhs = nlhs;
    for (auto& g : call.g) cs.inputs.push_back(row(g));
    for (double s : call.s) cs.inputs.push_back(scalar(s));
    for (auto& q : call.q) cs.inputs.push_back(column(q));
    for (auto& v : call.V) cs.inputs.push_back(doubles(n, v));

    const int64_t points = product(m);
    std::vector<std::vector<double>> R(K, std::vector<double>(static_cast<std::size_t>(points)));
    const double* g[5] = {};
    const double* q[2] = {};
    const double* V[4] = {};
    double* Rp[4] = {};
    for (int d = 0; d < D; ++d) g[d] = call.g[d].data();
    for (int j = 0; j < M; ++j) q[j] = call.q[j].data();
    for (int k = 0; k < K; ++k) {
        V[k] = call.V[k].data();
        Rp[k] = R[k].data();
    }
    // gridlinr modules find their cells by search, the others arithmetically.
    if (std::string(c.family) == "gridlinr")
        gridlinr_reference::multilinear_batch(D, M, K, n.data(), g, call.s.data(), m.data(), q, V, Rp);
    else
        gridlin_reference::multilinear_batch(D, M, K, n.data(), g, call.s.data(), m.data(), q, V, Rp);
    const std::vector<int32_t> shape = M == 1 ? std::vector<int32_t>{m[0], 1} : m;
    for (int k = 0; k < std::max(nlhs, 1); ++k) cs.outputs.push_back(doubles(shape, R[k]));
    return cs;
}

std::vector<Case> gridlin_cases(const ModuleConfig& c) {
    Rng r(c.name, 1);
    const int K = c.k, M = c.q - '0';
    auto lengths = [M](int a, int b) { return M == 1 ? std::vector<int>{a} : std::vector<int>{a, b}; };
    std::vector<Case> cases;
    cases.push_back(gridlin_case(c, r, Grid::integers, lengths(7, 2), false, K));
    cases.push_back(gridlin_case(c, r, Grid::descending, lengths(9, 2), true, K));
    cases.push_back(gridlin_case(c, r, Grid::unequal, lengths(13, 3), true, K));
    cases.push_back(gridlin_case(c, r, Grid::integers, lengths(67, 1), false, K));  // past 64 points
    cases.push_back(gridlin_case(c, r, Grid::unequal, lengths(0, 3), false, K));   // no points
    if (M == 2) cases.push_back(gridlin_case(c, r, Grid::integers, lengths(4, 0), false, K));
    cases.push_back(gridlin_case(c, r, Grid::unequal, lengths(5, 3), true, K - 1));  // fewer outputs
    return cases;
}

// --- orthoeval -------------------------------------------------------------

struct Tables {
    int32_t rows, columns;
    std::vector<double> C, E;
};

Tables chebyshev(int32_t T) {
    return Tables{T, T, chebyshev_tables::coefficient_table(T), chebyshev_tables::exponent_table(T)};
}

// r x c tables of random coefficients (some zero, for the zero-term
// shortcut) and integer exponents 0 .. 12.
Tables random_tables(Rng& r, int32_t rows, int32_t columns) {
    Tables t{rows, columns, {}, {}};
    for (int64_t i = 0; i < int64_t{rows} * columns; ++i) {
        t.C.push_back(r.below(5) == 0 ? 0.0 : r.uniform(-2, 2));
        t.E.push_back(static_cast<double>(r.below(13)));
    }
    return t;
}

enum class Interval { unit, shifted, reversed, degenerate };

double interval_coordinate(Rng& r, double lo, double hi, bool specials) {
    switch (r.below(specials ? 12 : 8)) {
        case 0: return lo;
        case 1: return hi;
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
    std::vector<int32_t> n;  // weight array extents; empty: random
    int tables;              // 0: Chebyshev T = max n, 1: Chebyshev T = max n + 2,
                             // 2: random r x c larger than needed, 3: square roots
    std::vector<int32_t> points;  // query lengths (grid form) or p_1 .. p_{D+1}
    bool specials;
    int nlhs;
};

Case orthoeval_case(const ModuleConfig& c, Rng& r, const SeriesSetup& setup) {
    const int D = c.d, K = c.k;
    const bool array_form = c.q == 'F';
    const int M = array_form ? 0 : c.q - '0';
    Case cs;
    cs.module = c.name;
    cs.nlhs = setup.nlhs;

    std::vector<double> intervals;
    for (int d = 0; d < D; ++d) {
        double lo = -1, hi = 1;
        switch (setup.interval) {
            case Interval::unit: break;
            case Interval::shifted: lo = r.uniform(-3, 1); hi = lo + r.uniform(0.5, 4); break;
            case Interval::reversed: lo = 2; hi = -1.5; break;
            case Interval::degenerate: if (d == 0) lo = hi = 0.5; break;  // lo = hi
        }
        intervals.push_back(lo);
        intervals.push_back(hi);
        cs.inputs.push_back(row({lo, hi}));
    }
    // Coordinates: exact squares in [0, 1] for the square-root tables.
    auto coordinate = [&](int d) {
        if (setup.tables == 3) {
            const double roots[] = {0, 0.25, 0.5, 0.75, 1};
            const double x = roots[r.below(5)];
            return x * x;
        }
        return interval_coordinate(r, intervals[2 * d], intervals[2 * d + 1], setup.specials);
    };
    std::vector<std::vector<double>> coords;  // per query vector or coordinate array
    std::vector<double> s;
    int64_t points = 1;
    if (array_form) {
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
    Tables t;
    switch (setup.tables) {
        case 0: t = chebyshev(largest); break;
        case 1: t = chebyshev(largest + 2); break;
        case 2: t = random_tables(r, largest + 1, largest + 2); break;
        default:  // C = 1, E = 1/2 in the first column: P_i(t) = sqrt(t), exact here
            t = random_tables(r, largest, largest);
            for (int32_t i = 0; i < largest; ++i) t.E[static_cast<std::size_t>(i)] = 0.5;
    }
    cs.inputs.push_back(doubles({t.rows, t.columns}, t.C));
    cs.inputs.push_back(doubles({t.rows, t.columns}, t.E));

    std::vector<std::vector<double>> R(K, std::vector<double>(static_cast<std::size_t>(points)));
    const double* Wp[4] = {};
    double* Rp[4] = {};
    for (int k = 0; k < K; ++k) {
        Wp[k] = W[k].data();
        Rp[k] = R[k].data();
    }
    const double* X[5] = {};
    for (std::size_t i = 0; i < coords.size(); ++i) X[i] = coords[i].data();
    std::vector<int32_t> shape;
    if (array_form) {
        orthoeval_reference::series_eval_array(D, K, Rp, points, X, intervals.data(), t.rows,
                                               t.columns, n.data(), t.C.data(), t.E.data(), Wp);
        shape = setup.points;
    } else {
        orthoeval_reference::series_eval_grid(D, M, K, Rp, setup.points.data(), s.data(), X,
                                              intervals.data(), t.rows, t.columns, n.data(),
                                              t.C.data(), t.E.data(), Wp);
        shape = M == 1 ? std::vector<int32_t>{setup.points[0], 1} : setup.points;
    }
    for (int k = 0; k < std::max(setup.nlhs, 1); ++k) cs.outputs.push_back(doubles(shape, R[k]));
    return cs;
}

std::vector<Case> orthoeval_cases(const ModuleConfig& c) {
    Rng r(c.name, 2);
    const int D = c.d, K = c.k;
    const bool array_form = c.q == 'F';
    const int M = array_form ? 0 : c.q - '0';
    // Points: `a` along the first query vector or extent, `b` along the second.
    auto points = [&](int a, int b) {
        if (array_form) {
            std::vector<int32_t> p(static_cast<std::size_t>(D + 1), 1);
            p[0] = a;
            p[1] = b;
            return p;
        }
        return M == 1 ? std::vector<int32_t>{a} : std::vector<int32_t>{a, b};
    };
    std::vector<int32_t> n1(static_cast<std::size_t>(D), 1), n0(static_cast<std::size_t>(D), 2);
    n0[static_cast<std::size_t>(D - 1)] = 0;  // an empty weight array: every series is +0
    std::vector<Case> cases;
    cases.push_back(orthoeval_case(c, r, {Interval::unit, {}, 0, points(7, 3), false, K}));
    cases.push_back(orthoeval_case(c, r, {Interval::shifted, {}, 1, points(9, 2), true, K}));
    cases.push_back(orthoeval_case(c, r, {Interval::reversed, {}, 2, points(5, 3), true, K}));
    cases.push_back(orthoeval_case(c, r, {Interval::shifted, {}, 2, points(37, 2), false, K}));
    cases.push_back(orthoeval_case(c, r, {Interval::degenerate, {}, 0, points(3, 2), false, K}));
    cases.push_back(orthoeval_case(c, r, {Interval::unit, n1, 0, points(4, 2), false, K}));
    cases.push_back(orthoeval_case(c, r, {Interval::unit, n0, 0, points(3, 2), false, K}));
    cases.push_back(orthoeval_case(c, r, {Interval::unit, {}, 3, points(6, 2), false, K}));
    cases.push_back(orthoeval_case(c, r, {Interval::shifted, {}, 0, points(0, 2), false, K}));
    cases.push_back(orthoeval_case(c, r, {Interval::shifted, {}, 1, points(5, 2), true, K - 1}));
    return cases;
}

// --- orthocoef -------------------------------------------------------------

struct ProjectionSetup {
    std::vector<int32_t> m;       // node array extents; empty: random
    std::vector<double> orders;  // empty: random, from -1.9 up
    int tables;              // 0: Chebyshev, 1: random with integer exponents and
                             // abscissas, 2: Chebyshev in a larger array
    bool specials;
    int nlhs;
};

Case orthocoef_case(const ModuleConfig& c, Rng& r, const ProjectionSetup& setup) {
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
    if (setup.tables == 1) {
        const Tables t = random_tables(r, T, T);
        C = t.C;
        E = t.E;
        for (double& x : X) x = r.uniform(-1, 1);
    }
    std::vector<int32_t> table_shape = {T, T};
    std::vector<std::vector<double>> tables = {C, E, X};
    if (setup.tables == 2)  // read as the first T*T values: a T x (T + 1) array
        for (auto& table : tables) {
            table.insert(table.end(), static_cast<std::size_t>(T), 7.0);
            table_shape = {T, T + 1};
        }
    for (auto& table : tables) cs.inputs.push_back(doubles(table_shape, table));

    const int64_t weights = product(n);
    std::vector<std::vector<double>> W(K, std::vector<double>(static_cast<std::size_t>(weights)));
    const double* Fp[4] = {};
    double* Wp[4] = {};
    for (int k = 0; k < K; ++k) {
        Fp[k] = F[k].data();
        Wp[k] = W[k].data();
    }
    orthocoef_reference::project_weights(D, K, Wp, n.data(), m.data(), T, Fp, C.data(), E.data(),
                                         X.data());
    for (int k = 0; k < std::max(setup.nlhs, 1); ++k) cs.outputs.push_back(doubles(n, W[k]));
    return cs;
}

std::vector<Case> orthocoef_cases(const ModuleConfig& c) {
    Rng r(c.name, 3);
    const int D = c.d, K = c.k;
    std::vector<int32_t> m3(static_cast<std::size_t>(D), 2), m1(static_cast<std::size_t>(D), 2);
    m3[0] = m3[1] = 3;
    m1[0] = 1;
    std::vector<double> highest(static_cast<std::size_t>(D), 1.0);
    highest[0] = highest[1] = 3.0;  // n = T = 4
    std::vector<double> none(static_cast<std::size_t>(D), 1.0);
    none[static_cast<std::size_t>(D - 1)] = -1.0;  // no coefficients: empty weight arrays
    std::vector<double> small(static_cast<std::size_t>(D), -0.5);  // trunc: -0, one coefficient
    small[0] = 1.99;
    std::vector<Case> cases;
    cases.push_back(orthocoef_case(c, r, {m3, highest, 0, false, K}));
    cases.push_back(orthocoef_case(c, r, {{}, {}, 0, false, K}));
    cases.push_back(orthocoef_case(c, r, {{}, {}, 1, false, K}));
    cases.push_back(orthocoef_case(c, r, {{}, {}, 0, true, K}));
    cases.push_back(orthocoef_case(c, r, {m1, {}, 2, false, K}));
    cases.push_back(orthocoef_case(c, r, {m3, none, 0, false, K}));
    cases.push_back(orthocoef_case(c, r, {m3, small, 1, false, K}));
    cases.push_back(orthocoef_case(c, r, {{}, {}, 1, true, K - 1}));
    return cases;
}

bool write(const std::string& path, const char* family, const std::vector<Case>& cases) {
    std::ofstream out(path, std::ios::binary);
    out << "# Golden bits of the " << family
        << " modules, from the literal reference (tests/golden/make_golden.cpp).\n"
           "# case NAME NLHS, then its inputs and output slots: extents : IEEE bit patterns.\n";
    for (const Case& c : cases) golden::write_case(out, c);
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_golden DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::vector<std::string> tables = test_families::golden_tables();
    std::map<std::string, std::vector<Case>> cases_of;  // golden table -> its cases
    for (const ModuleConfig& c : built_modules) {
        const test_families::FamilyInfo* f = test_families::find_family(c.family);
        if (!f) {
            std::printf("make_golden: no cases of the %s family yet; %s has none\n", c.family, c.name);
            continue;
        }
        std::vector<Case> cases = f->family == test_families::Family::orthoeval   ? orthoeval_cases(c)
                                  : f->family == test_families::Family::orthocoef ? orthocoef_cases(c)
                                                                                  : gridlin_cases(c);
        std::vector<Case>& table = cases_of[f->golden_table];
        table.insert(table.end(), cases.begin(), cases.end());
    }
    std::string counts;
    for (const std::string& t : tables) {
        if (!write(dir + "/" + t + ".txt", t.c_str(), cases_of[t])) {
            std::fprintf(stderr, "make_golden: cannot write into %s\n", dir.c_str());
            return 1;
        }
        counts += (counts.empty() ? " " : ", ") + std::to_string(cases_of[t].size()) + " " + t;
    }
    std::printf("golden tables:%s cases\n", counts.c_str());
    return 0;
}
