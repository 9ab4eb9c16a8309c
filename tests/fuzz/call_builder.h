// tests/fuzz/call_builder.h - calls of any module, built from a stream of
// decisions (tests/fuzz/byte_source.h) by its family's builder
// (FOLDER/testing.h, from the pieces of tests/fuzz/input_makers.h).
#pragma once
#include <cstdio>
#include <cstdlib>

#include "tests/families.h"
#include "tests/fuzz/byte_source.h"
#include "tests/fuzz/call_layout.h"
#include "tests/fuzz/input_makers.h"

namespace fuzz_calls {

// Fills `c` with a call of the module of layout `l`; a family whose D or K
// the table leaves open fixes them in `l` for this call.
inline void build_call(Layout& l, ByteSource& s, const BuildOptions& o, CallInputs& c) {
    c.nlhs = static_cast<int>(s.below(static_cast<uint32_t>(l.K + 1)));  // 0 .. K
    if (s.below(4) != 0) c.nlhs = l.K;
    const bool known =
        test_families::with_family(l.family, [&](auto family) { family.build(l, s, o, c); });
    if (!known) {
        std::fprintf(stderr, "call_builder: no family registers %s\n", l.family.c_str());
        std::abort();
    }
    // Inputs past those read are never looked at, whatever they are (a
    // family that reads optional inputs after them gives its own).
    if (s.chance(16) && !l.signature.optional_inputs)
        c.add(class_arg(detail::other_classes[s.below(13)], {2, 3}));
    if (!o.hostile) return;
    if (s.chance(12)) c.nlhs = l.K + 1 + static_cast<int>(s.below(3));
    if (s.chance(12)) c.keep_first(static_cast<int>(s.below(static_cast<uint32_t>(l.inputs()))));
}

}  // namespace fuzz_calls
