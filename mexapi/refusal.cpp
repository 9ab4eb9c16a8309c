// Refusals: the error id is always NAME:reason. The message leaves the name
// out: hosts put it in front of the message themselves.
#include <cstdarg>
#include <cstdio>

#include "mexapi/call.h"

namespace mexapi {

bool refuse(const Call& call, Refusal& refusal, const char* reason, const char* format, ...) {
    std::snprintf(refusal.id, sizeof refusal.id, "%s:%s", call.name, reason);
    va_list args;
    va_start(args, format);
    std::vsnprintf(refusal.message, sizeof refusal.message, format, args);
    va_end(args);
    return false;
}

}  // namespace mexapi
