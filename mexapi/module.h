// mexapi/module.h - GRIDMEX_MODULE(NAME, ENTRY), which defines the module's
// name and its main as a call of ENTRY. Every module's source is generated
// from config/modules.table as its family's entry header and one line, e.g.
//   #include "gridlin/entry.h"
//   GRIDMEX_MODULE(gridlin211, gridlin::copying_entry<2, 1, '1'>)
// and compiled as it is by the CMake build and the Octave package alike.
#pragma once
#include "mexapi/call.h"

#define GRIDMEX_MODULE(NAME, ...)                                                  \
    const char mexapi::module_name[] = #NAME;                                      \
    bool mexapi::module_main(const mexapi::Call& call, mexapi::Refusal& refusal) { \
        return __VA_ARGS__(call, refusal);                                         \
    }
