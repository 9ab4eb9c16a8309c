// testhost/error_catch.h - how the emulated host leaves a module that raises
// an error: a long jump back to the caller of MEXFUNCTION, as the host does.
#pragma once
#include <csetjmp>

#include "testhost/testhost.h"

extern "C" {
// The jump target of the call in progress (nullptr: none).
TESTHOST_API void testhost_catch(std::jmp_buf* target);
}

namespace testhost {
TESTHOST_API Error last_error();
}
