// tests/fuzz/fuzz_module.h - a module linked into a fuzz harness: its row of
// config/modules.table and its family's entry, instantiated for it.
#pragma once
#include "config/module_config.h"
#include "mexapi/call.h"

namespace fuzz_calls {

struct FuzzModule {
    ModuleConfig config;
    bool (*entry)(const mexapi::Call&, mexapi::Refusal&);
};

}  // namespace fuzz_calls
