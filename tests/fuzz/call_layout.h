// tests/fuzz/call_layout.h - the module a call is for, with its family's
// signature (positions and counts of its inputs, see mexapi/signature.h), and
// the inputs of one call as the tests hold them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "config/module_config.h"
#include "mexapi/signature.h"
#include "testhost/testhost.h"

namespace fuzz_calls {

using testhost::Handle;

// The module of one call: its row of the table, its signature for that row.
// A family whose D or K the table leaves open (0) fixes them per call in its
// builder (tests/registry/family_testing.h).
struct Layout {
    std::string family;  // the table's family word
    int D = 0, K = 0;
    char Q = '0';
    int M = 0;  // Q '1' or '2': that many query vectors; 0 otherwise
    mexapi::Signature signature;

    int inputs() const { return signature.inputs(); }
    // Index (0-based) of input i of group g of the signature.
    int at(int g, int i = 0) const { return signature.index(g, i); }
};

inline Layout layout_of(const ModuleConfig& c) {
    Layout l;
    l.family = c.family;
    l.D = c.d;
    l.K = c.k;
    l.Q = c.q;
    l.M = c.q == '1' || c.q == '2' ? c.q - '0' : 0;
    l.signature = c.signature;
    return l;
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
