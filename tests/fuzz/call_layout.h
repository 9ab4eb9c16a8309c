// tests/fuzz/call_layout.h - the input positions of every family, and the
// inputs of one call as the tests hold them.
//
// Positions are counted from 1, as the user counts them:
//   gridlin, gridlind  1..D grid vectors, D+1..2D-M scalar coordinates,
//                      2D-M+1..2D query vectors, 2D+1..2D+K node arrays
//   orthoeval          1..D intervals, then the grid form's scalar coordinates
//                      and query vectors (or the array form's D coordinate
//                      arrays), 2D+1..2D+K weight arrays, C, E
//   orthocoef          1..D orders, D+1..D+K node arrays, C, E, X
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "testhost/testhost.h"

namespace fuzz_calls {

using testhost::Handle;

enum class Family { gridlin, gridlind, orthoeval, orthocoef };

struct Layout {
    Family family = Family::gridlin;
    int D = 2, K = 1;
    int M = 0;                // query vectors (grid forms), 0 otherwise
    bool array_form = false;  // orthoeval _F

    int inputs() const {
        switch (family) {
            case Family::gridlin:
            case Family::gridlind: return 2 * D + K;
            case Family::orthoeval: return 2 * D + K + 2;
            case Family::orthocoef: return D + K + 3;
        }
        return 0;
    }
};

// From the columns of config/modules.table (family word, D, K, Q).
inline Layout layout_of(const std::string& family, int d, int k, char q) {
    Layout l;
    l.D = d;
    l.K = k;
    if (family == "gridlin" || family == "gridlind") {
        l.family = family == "gridlin" ? Family::gridlin : Family::gridlind;
        l.M = q - '0';
    } else if (family == "orthoeval") {
        l.family = Family::orthoeval;
        l.array_form = q == 'F';
        l.M = l.array_form ? 0 : q - '0';
    } else {
        l.family = Family::orthocoef;
    }
    return l;
}

inline const char* family_name(Family f) {
    switch (f) {
        case Family::gridlin: return "gridlin";
        case Family::gridlind: return "gridlind";
        case Family::orthoeval: return "orthoeval";
        case Family::orthocoef: return "orthocoef";
    }
    return "?";
}

enum class Role {
    grid, scalar, query, nodes,                 // gridlin (nodes also orthocoef)
    interval, coordinates, weights,             // orthoeval
    coefficients, exponents, order, abscissas,  // tables and orders
};

inline const char* role_name(Role r) {
    static const char* const names[] = {"grid vector", "scalar", "query vector", "node array",
                                        "interval", "coordinate array", "weight array",
                                        "coefficient table", "exponent table", "order",
                                        "abscissa table"};
    return names[static_cast<int>(r)];
}

// Role of input 1 .. inputs(), at index 0 .. inputs() - 1.
inline std::vector<Role> roles(const Layout& l) {
    std::vector<Role> r;
    const int D = l.D, K = l.K, M = l.M;
    switch (l.family) {
        case Family::gridlin:
        case Family::gridlind:
            r.assign(D, Role::grid);
            r.insert(r.end(), D - M, Role::scalar);
            r.insert(r.end(), M, Role::query);
            r.insert(r.end(), K, Role::nodes);
            break;
        case Family::orthoeval:
            r.assign(D, Role::interval);
            if (l.array_form) {
                r.insert(r.end(), D, Role::coordinates);
            } else {
                r.insert(r.end(), D - M, Role::scalar);
                r.insert(r.end(), M, Role::query);
            }
            r.insert(r.end(), K, Role::weights);
            r.push_back(Role::coefficients);
            r.push_back(Role::exponents);
            break;
        case Family::orthocoef:
            r.assign(D, Role::order);
            r.insert(r.end(), K, Role::nodes);
            r.push_back(Role::coefficients);
            r.push_back(Role::exponents);
            r.push_back(Role::abscissas);
            break;
    }
    return r;
}

// One input as made for a call: its handle, what the emulation cannot be asked
// about it, and its values when made (to see that the call left them alone).
struct Arg {
    Handle h = 0;
    bool complex = false;
    bool sparse = false;
    std::vector<double> made_with;
};

inline Arg double_arg(const std::vector<int32_t>& dims, const std::vector<double>& values) {
    Arg a;
    a.h = testhost::make_double(dims, values);
    a.made_with = testhost::values(a.h);
    return a;
}
inline Arg class_arg(testhost::ClassId c, const std::vector<int32_t>& dims) {
    Arg a;
    a.h = testhost::make_class(c, dims);
    a.made_with = testhost::values(a.h);
    return a;
}
inline Arg complex_arg(const std::vector<int32_t>& dims) {
    Arg a;
    a.h = testhost::make_complex(dims);
    a.complex = true;
    a.made_with = testhost::values(a.h);
    return a;
}
inline Arg sparse_arg(int32_t rows, int32_t columns) {
    Arg a;
    a.h = testhost::make_sparse(rows, columns);
    a.sparse = true;
    a.made_with = testhost::values(a.h);
    return a;
}

// The inputs of one call (destroyed with it) and the outputs asked for.
struct CallInputs {
    std::vector<Arg> args;
    int nlhs = 1;

    CallInputs() = default;
    CallInputs(const CallInputs&) = delete;
    CallInputs& operator=(const CallInputs&) = delete;
    ~CallInputs() {
        for (const Arg& a : args) testhost::destroy(a.h);
    }

    void add(Arg a) { args.push_back(std::move(a)); }
    // Input k (1-based) becomes a.
    void replace(int k, Arg a) {
        testhost::destroy(args[k - 1].h);
        args[k - 1] = std::move(a);
    }
    void keep_first(int count) {
        while (static_cast<int>(args.size()) > count) {
            testhost::destroy(args.back().h);
            args.pop_back();
        }
    }
    std::vector<Handle> handles() const {
        std::vector<Handle> h;
        for (const Arg& a : args) h.push_back(a.h);
        return h;
    }
};

}  // namespace fuzz_calls
