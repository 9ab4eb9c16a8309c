// tests/fuzz/fuzz_module.h - a module linked into a fuzz harness: its row of
// config/modules.table and its family's entry, instantiated for it.
#pragma once
#include "mexapi/call.h"
#include "mexapi/signature.h"

namespace fuzz_calls {

struct FuzzModule {
    const char* name;
    const char* family;
    int d, k;
    char q;  // '1', '2', 'F', or '0' for orthocoef
    bool (*entry)(const mexapi::Call&, mexapi::Refusal&);
    mexapi::Signature signature;
};

}  // namespace fuzz_calls
