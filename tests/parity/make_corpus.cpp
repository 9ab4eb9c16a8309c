// make_corpus - writes the case corpus that every build replays: for each
// module of this build, randomized calls (fixed seeds, small sizes) with the
// special values that matter (NaN, +-Inf, -0, subnormal and huge numbers,
// coordinates on nodes and interval ends, empty queries, fewer outputs) and
// the calls every module must refuse, each with the outcome this build gives.
//
//   make_corpus MODULE_DIR SUFFIX CORPUS [REFUSALS]
//
// REFUSALS, when given, receives the refusal corpus that the Octave refusal
// test replays: for each module, a valid base call, the same with no output
// asked for and inputs past those read of every class, and every fault of the
// refusal matrix (tests/registry/refusal_faults.h) put into the base call,
// with this build's outcomes. Left to the emulated host's tests, so that the
// file stays small and its replay fast: faults whose inputs hold more than
// 65536 values (the size limits reached by long grid vectors), and three in
// four of the inputs of other classes (every position and every class still
// come up).
//
// The golden tables (FOLDER/golden.txt) join the corpus with the tables' results as
// their outcomes: each is run here first and must give those bits, and every
// build that replays the corpus is checked against them.
//
// The calls are the families' (corpus_call and corpus_refusals in
// FOLDER/testing.h), drawn from a generator seeded by the module's name
// (tests/registry/corpus_values.h), the same on every machine.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "built_modules.h"
#include "testhost/corpus.h"
#include "testhost/loader.h"
#include "tests/families.h"
#include "tests/golden/golden_table.h"
#include "tests/registry/family_testing.h"
#include "tests/registry/refusal_faults.h"

namespace {

using corpus::Case;
using family_testing::CorpusInputs;
using family_testing::CorpusKind;

// --- one module's cases ----------------------------------------------------

std::vector<Case> module_cases(const ModuleConfig& c) {
    corpus_values::Rng r(c.name);
    const int K = c.k;
    std::vector<Case> cases;
    auto add = [&](CorpusInputs in, int nlhs) {
        Case cs;
        cs.module = c.name;
        cs.nlhs = nlhs;
        cs.inputs = std::move(in);
        cases.push_back(std::move(cs));
    };
    test_families::with_family(c.family, [&](auto family) {
        auto valid = [&](CorpusKind kind) { return family.corpus_call(c, r, kind); };
        for (int i = 0; i < 48; ++i) add(valid(CorpusKind::plain), K);
        for (int i = 0; i < 8; ++i) add(valid(CorpusKind::large), K);
        for (int i = 0; i < 6; ++i) add(valid(CorpusKind::odd_shapes), K);
        for (int nlhs = 0; nlhs < K; ++nlhs) add(valid(CorpusKind::plain), nlhs);  // fewer outputs
        add(valid(CorpusKind::plain), K + 1);                                      // tooManyOutputs
        std::vector<CorpusInputs> refused;
        family.corpus_refusals(c, r, refused);
        for (CorpusInputs& in : refused) add(std::move(in), K);
    });
    return cases;
}

// The golden cases of the modules of this build, with the tables' outcomes.
// False when a table cannot be read or a module gives other bits.
bool golden_cases(const std::string& dir, const std::string& suffix, std::vector<Case>& all) {
    long added = 0, differing = 0;
    for (const std::string& family : test_families::golden_tables()) {
        std::vector<golden::Case> table;
        std::string error;
        if (!golden::read_table(std::string(GRIDMEX_SOURCE_DIR) + "/" + family + "/golden.txt",
                                table, error)) {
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
            for (const golden::Array& a : g.inputs)
                expected.inputs.push_back(corpus::doubles(a.dims, a.values));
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

// A call built through the emulated host as a case of the corpus. Trailing
// +0.0 values are left out (the format reads them as 0).
Case as_case(const ModuleConfig& c, const fuzz_calls::CallInputs& in) {
    Case cs;
    cs.module = c.name;
    cs.nlhs = in.nlhs;
    for (const fuzz_calls::Arg& a : in.args) {
        corpus::Array x = corpus::capture(a.h);
        x.complex = a.complex;
        x.sparse = a.sparse;
        if (a.complex || a.sparse) x.values.clear();
        while (!x.values.empty() && x.values.back() == 0.0 && !std::signbit(x.values.back()))
            x.values.pop_back();
        cs.inputs.push_back(std::move(x));
    }
    return cs;
}

int64_t values_in(const Case& cs) {
    int64_t n = 0;
    for (const corpus::Array& a : cs.inputs) n += static_cast<int64_t>(a.values.size());
    return n;
}

// The refusal corpus's cases of one module, with their outcomes.
std::vector<Case> refusal_cases(const ModuleConfig& c, const testhost::Module& module,
                                uint32_t seed) {
    using namespace fuzz_calls;
    std::vector<Case> cases;
    auto add = [&](const CallInputs& in) {
        Case cs = as_case(c, in);
        if (values_in(cs) > 65536) return;
        corpus::run(module, cs);
        cases.push_back(std::move(cs));
    };
    Layout l;
    CallInputs base;
    refusal_faults::base_call(c, l, seed, base);
    add(base);
    {
        CallInputs extra;
        refusal_faults::base_call(c, l, seed, extra);
        extra.nlhs = 0;
        for (testhost::ClassId cls : detail::other_classes) extra.add(class_arg(cls, {2, 2}));
        add(extra);
    }
    long classes = 0;
    for (const family_testing::Fault& f : refusal_faults::faults_for(l, base)) {
        // Of the inputs of other classes, every fourth: each position and
        // each class still come up (the emulated host tries them all).
        if (f.reason == "notRealDouble" && classes++ % 4 != 0) continue;
        CallInputs in;
        refusal_faults::base_call(c, l, seed, in);
        f.apply(in);
        add(in);
    }
    return cases;
}

bool write_refusals(const std::string& dir, const std::string& suffix, const std::string& path) {
    std::vector<Case> all;
    uint32_t seed = 700;
    for (const ModuleConfig& c : built_modules) {
        ++seed;
        if (!test_families::find_family(c.family)) continue;
        testhost::Module module(dir + "/" + c.name + suffix);
        for (Case& cs : refusal_cases(c, module, seed)) all.push_back(std::move(cs));
    }
    std::string error;
    if (!corpus::write_file(path, all, error)) {
        std::fprintf(stderr, "make_corpus: %s\n", error.c_str());
        return false;
    }
    long refused = 0;
    for (const Case& cs : all) refused += !cs.ok;
    std::printf("refusal corpus: %zu cases (%ld refused)\n", all.size(), refused);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: make_corpus MODULE_DIR SUFFIX CORPUS [REFUSALS]\n");
        return 2;
    }
    const std::string dir = argv[1], suffix = argv[2];
    std::vector<Case> all;
    long refused = 0, values = 0;
    for (const ModuleConfig& c : built_modules) {
        if (!test_families::find_family(c.family)) {
            std::printf("make_corpus: no family registers %s; %s has no calls\n", c.family, c.name);
            continue;
        }
        testhost::Module module(dir + "/" + c.name + suffix);
        for (Case& cs : module_cases(c)) {
            corpus::run(module, cs);
            if (!cs.ok) ++refused;
            for (const corpus::Slot& s : cs.outputs)
                values += static_cast<long>(s.array.values.size());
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
    if (argc == 5 && !write_refusals(dir, suffix, argv[4])) return 1;
    return 0;
}
