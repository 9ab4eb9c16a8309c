// mexapi/call.h - one host call as the entry code sees it, and the refusal it
// may answer with.
//
// The entry code never raises: a refused call comes back as a Refusal value and
// the binding raises the host's error once every work array is released.
#pragma once
#include "mexapi/host.h"

namespace mexapi {

struct Call {
    const char* name;              // the module's name, first part of every error id
    int inputs;                    // inputs the host provided
    const host::Array* const* in;  // in[0] is input 1
    int slots;                     // output slots the host provided (at least 1)
    host::Array** out;             // out[0] is output slot 1
    int requested;                 // outputs the caller asked for (may be 0)
};

struct Refusal {
    char id[96];        // NAME:reason
    char message[320];  // for the user
};

// Fills refusal with NAME:reason and a printf-style message; returns false so
// that entries can `return refuse(...)`.
bool refuse(const Call& call, Refusal& refusal, const char* reason, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 4, 5)))
#endif
    ;

// The module's entry, generated from the configuration table: true when the
// outputs are complete, false with a refusal (no output slot written).
bool module_main(const Call& call, Refusal& refusal);
extern const char module_name[];

}  // namespace mexapi
