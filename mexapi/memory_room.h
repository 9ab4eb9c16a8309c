// mexapi/memory_room.h - how much more memory the system can give this
// process to write now, so that a call whose work memory cannot be had is
// refused before its pages are written, rather than killed by the kernel
// while they are.
//
// On Linux, where an allocation succeeds whether or not its pages can later
// be had, the room is the least of:
//   - MemAvailable + SwapFree of /proc/meminfo: free memory, the caches the
//     kernel can drop, and swap;
//   - for the process's memory cgroup and each of its ancestors that sets a
//     limit (v2 memory.max, v1 memory.limit_in_bytes), the limit less what the
//     group holds that the kernel cannot reclaim (its usage less its inactive
//     file pages);
// read afresh on each request. The process's own limits (RLIMIT_AS,
// RLIMIT_DATA) need no reading: the allocation itself fails beyond them.
// Elsewhere memory is committed when it is allocated (Windows), so the
// allocation's own answer is exact and the room is unbounded (UINT64_MAX).
#pragma once
#include <cstdint>

namespace mexapi {

uint64_t memory_room();

// For tests: the room described by the text of /proc/meminfo and the limits
// of the cgroups, as memory_room reads them (no limit: UINT64_MAX).
struct GroupMemory {
    uint64_t limit, usage, inactive_file;
};
uint64_t memory_room_of(const char* meminfo, const GroupMemory* groups, int count);

}  // namespace mexapi
