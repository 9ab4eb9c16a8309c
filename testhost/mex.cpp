// The emulated error raising of the host: records the error and jumps back to
// the caller of MEXFUNCTION. A module raising with no call in progress is a
// fault of the test harness: it stops the process.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "mexapi/matlab_abi.h"
#include "testhost/error_catch.h"

namespace {
std::jmp_buf* target = nullptr;
testhost::Error error;
}  // namespace

extern "C" TESTHOST_API void testhost_catch(std::jmp_buf* t) { target = t; }

testhost::Error testhost::last_error() { return error; }

extern "C" TESTHOST_API void MEXERRMSGIDANDTXT(const char* id, const char* message,
                                               mx_int id_length, mx_int message_length) {
    error.id.assign(id, static_cast<std::size_t>(id_length > 0 ? id_length : 0));
    error.message.assign(message,
                         static_cast<std::size_t>(message_length > 0 ? message_length : 0));
    std::jmp_buf* t = target;
    if (t == nullptr) {
        std::fprintf(stderr, "error raised outside a call: %s\n", error.message.c_str());
        std::abort();
    }
    target = nullptr;
    std::longjmp(*t, 1);
}
