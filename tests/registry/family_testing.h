// tests/registry/family_testing.h - what a family folder gives the tests.
//
// Every family word of config/modules.table is registered once, in its
// folder's family.cmake, with a TESTING type: a struct in FOLDER/testing.h
// whose static functions below are everything the shared tests know of the
// family (deriving from family_testing::Words, at the end of this file, gives
// it the words of these signatures as member types). The shared tests (fuzz harnesses, refusal
// matrix, 32-bit sizes, case corpus, golden tables, the Octave refusal replay) iterate the
// generated registry (test_registry.h, see tests/families.h) and call these functions; none of them
// names a family. Each consumer instantiates only the functions it calls, so a consumer links only
// what those need.
//
//   struct Testing {
//     // Random calls through the emulated host (fuzz harness, refusal matrix).
//     // `l` comes from the module's row; where the table leaves D or K open
//     // (0), build chooses them for this call and sets l.D, l.K and
//     // l.signature. A clean call (o.hostile false) is valid; a hostile one
//     // may break any rule (tests/fuzz/call_builder.h has the shared makers).
//     static void build(Layout& l, ByteSource& s, const BuildOptions& o, CallInputs& c);
//
//     // The family's own reading rules: every refusal the inputs earn goes
//     // to v.add(id), every input's values needed to v.holds, and v.e.dims and
//     // v.e.work are set. With `values` (only for a call that breaks no rule)
//     // the K outputs' values are computed by the literal reference.
//     static void model(const Layout& l, const std::vector<Seen>& in, Verdict& v, Results* values);
//
//     // Refusal matrix: the family's own ways to spoil a valid call `base`
//     // (its size limits and its own refusal ids; the shared ones, read from
//     // the signature, are added by the matrix), and calls at the limits
//     // that must still compute (Fault::reason empty).
//     static void faults(const Layout& l, const CallInputs& base, const Expectation& e,
//                        std::vector<Fault>& out);
//
//     // 32-bit size test: whole calls at the 32-bit limits with the refusal
//     // each must raise (SizeCase::only_32bit: outOfMemory where the bytes do
//     // not fit the address space).
//     static void size_cases(const ModuleConfig& c, std::vector<SizeCase>& out);
//
//     // Case corpus (fixed seeds, replayed by every build): a valid call of
//     // the given kind, and calls every module of the family must refuse.
//     static CorpusInputs corpus_call(const ModuleConfig& c, CorpusRng& r, CorpusKind kind);
//     static void corpus_refusals(const ModuleConfig& c, CorpusRng& r, std::vector<CorpusInputs>&
//     out);
//
//     // Golden table: calls with the outputs of the literal reference
//     // (FOLDER/reference.h), kept in FOLDER/golden.txt.
//     static void golden_cases(const ModuleConfig& c, std::vector<golden::Case>& out);
//   };
//
// Changing what a corpus or golden function draws changes committed bits:
// the corpus and the golden tables must come out unchanged for every module
// already in the table.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "config/module_config.h"
#include "testhost/corpus.h"
#include "tests/fuzz/byte_source.h"
#include "tests/fuzz/call_layout.h"
#include "tests/fuzz/call_rules.h"
#include "tests/fuzz/input_makers.h"
#include "tests/golden/golden_table.h"
#include "tests/registry/corpus_values.h"
#include "tests/registry/golden_values.h"

namespace family_testing {

using fuzz_calls::BuildOptions;
using fuzz_calls::ByteSource;
using fuzz_calls::CallInputs;
using fuzz_calls::Expectation;
using fuzz_calls::Layout;
using fuzz_calls::model::Seen;
using fuzz_calls::model::Verdict;
using CorpusRng = corpus_values::Rng;

// The values of a valid call's outputs: one vector per output, K of them.
using Results = std::vector<std::vector<double>>;

// One way to spoil a valid call (refusal matrix), or to keep it valid at a
// limit (reason empty: it must compute).
struct Fault {
    std::string reason;  // the id after "NAME:"
    std::string what;    // for the report
    std::function<void(CallInputs&)> apply;
};

// A whole call at the 32-bit limits and the refusal it must raise.
struct SizeCase {
    std::string reason, what;
    std::function<void(CallInputs&)> build;
    bool only_32bit = false;  // a 64-bit build may compute it
};

// The corpus's inputs of one call, and the kinds of valid call it asks for.
using CorpusInputs = std::vector<corpus::Array>;
enum class CorpusKind {
    plain,       // small sizes, the special values that matter
    large,       // lengths past a block of lanes
    odd_shapes,  // inputs of other shapes that read the same (rows, matrices, extra values)
};

// The words above as member types, for a family's TESTING struct to derive
// from (struct Testing : family_testing::Words { ... }).
struct Words {
    using Arg = fuzz_calls::Arg;
    using BuildOptions = family_testing::BuildOptions;
    using ByteSource = family_testing::ByteSource;
    using CallInputs = family_testing::CallInputs;
    using CorpusInputs = family_testing::CorpusInputs;
    using CorpusKind = family_testing::CorpusKind;
    using CorpusRng = family_testing::CorpusRng;
    using Expectation = family_testing::Expectation;
    using Fault = family_testing::Fault;
    using Layout = family_testing::Layout;
    using Planned = fuzz_calls::detail::Planned;
    using Results = family_testing::Results;
    using Seen = family_testing::Seen;
    using SizeCase = family_testing::SizeCase;
    using Verdict = family_testing::Verdict;
};

}  // namespace family_testing
