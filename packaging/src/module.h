// Included before each generated module source (mkoctfile -include module.h):
// the entries of every family, and GRIDMEX_MODULE(NAME, ENTRY), which defines
// the module's name and its main as a call of ENTRY. A module source is then
// one line, e.g. GRIDMEX_MODULE(gridlin211, gridlin::copying_entry<2, 1, 1>).
#pragma once
#include "gridlin/direct_entry.h"
#include "gridlin/entry.h"
#include "mexapi/call.h"
#include "orthocoef/entry.h"
#include "orthoeval/entry.h"

#define GRIDMEX_MODULE(NAME, ...)                                                       \
    const char mexapi::module_name[] = #NAME;                                           \
    bool mexapi::module_main(const mexapi::Call& call, mexapi::Refusal& refusal) {     \
        return __VA_ARGS__(call, refusal);                                              \
    }
