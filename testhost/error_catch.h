// testhost/error_catch.h - how the emulated host leaves a module that raises
// an error: a long jump back to the caller of MEXFUNCTION, as the host does.
#pragma once
#include <csetjmp>

#include "mexapi/matlab_abi.h"
#include "testhost/testhost.h"

extern "C" {
// The jump target of the call in progress (nullptr: none).
TESTHOST_API void testhost_catch(std::jmp_buf* target);
}

namespace testhost {
TESTHOST_API Error last_error();

using Entry = void (*)(const mx_int*, mx_pointer*, const mx_int*, const mx_pointer*);

// Calls a module's entry as the host does: false where the module raised an
// error (last_error() says which). Kept free of objects with destructors: the
// module may leave it by a long jump.
inline bool guarded_call(Entry entry, const mx_int* nlhs, mx_pointer* plhs, const mx_int* nrhs,
                         const mx_pointer* prhs) {
    std::jmp_buf target;
    if (setjmp(target) != 0) return false;
    testhost_catch(&target);
    entry(nlhs, plhs, nrhs, prhs);
    testhost_catch(nullptr);
    return true;
}
}  // namespace testhost
