#include "mexapi/memory_room.h"

#include <cstdio>
#include <cstring>

#if defined(__linux__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace mexapi {
namespace {

constexpr uint64_t unbounded = UINT64_MAX;

// The decimal number at `at` (after blanks and a colon), or unbounded when
// there is none ("max").
uint64_t number_at(const char* at) {
    while (*at == ' ' || *at == '\t' || *at == ':') ++at;
    if (*at < '0' || *at > '9') return unbounded;
    uint64_t n = 0;
    for (; *at >= '0' && *at <= '9'; ++at) {
        if (n > (unbounded - 9) / 10) return unbounded;
        n = 10 * n + uint64_t(*at - '0');
    }
    return n;
}

// The first place of `key` in `text`, or nullptr. Written here rather than
// taken from the C runtime: a module imports only the functions of its fixed
// import table.
const char* find(const char* text, const char* key) {
    for (; *text != '\0'; ++text) {
        std::size_t i = 0;
        while (key[i] != '\0' && text[i] == key[i]) ++i;
        if (key[i] == '\0') return text;
    }
    return nullptr;
}

std::size_t length(const char* s) {
    std::size_t n = 0;
    while (s[n] != '\0') ++n;
    return n;
}

// The number after `key` in `text` (given in kB when `kilobytes`), or
// unbounded when the key is missing.
uint64_t field(const char* text, const char* key, bool kilobytes) {
    const char* at = find(text, key);
    if (at == nullptr) return unbounded;
    const uint64_t n = number_at(at + length(key));
    if (!kilobytes || n == unbounded) return n;
    return n > unbounded / 1024 ? unbounded : n * 1024;
}

}  // namespace

uint64_t memory_room_of(const char* meminfo, const GroupMemory* groups, int count) {
    uint64_t room = unbounded;
    if (meminfo != nullptr) {
        const uint64_t available = field(meminfo, "\nMemAvailable:", true);
        const uint64_t swap = field(meminfo, "\nSwapFree:", true);
        if (available != unbounded)
            room =
                swap != unbounded && swap <= unbounded - available ? available + swap : available;
    }
    for (int i = 0; i < count; ++i) {
        const GroupMemory& g = groups[i];
        if (g.limit == unbounded) continue;
        const uint64_t reclaimable = g.inactive_file < g.usage ? g.inactive_file : g.usage;
        const uint64_t held = g.usage - reclaimable;
        const uint64_t left = g.limit > held ? g.limit - held : 0;
        if (left < room) room = left;
    }
    return room;
}

#if defined(__linux__)
namespace {

// The start of file `path` into `buffer`, NUL-terminated; false when it cannot
// be read. No allocation: the pipeline calls this inside a call.
bool read_text(const char* path, char* buffer, std::size_t size) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::size_t used = 0;
    while (used + 1 < size) {
        const ssize_t n = read(fd, buffer + used, size - 1 - used);
        if (n <= 0) break;
        used += static_cast<std::size_t>(n);
    }
    close(fd);
    buffer[used] = '\0';
    return used > 0;
}

uint64_t number_in(const char* path) {
    char text[64];
    if (!read_text(path, text, sizeof text)) return unbounded;
    return number_at(text);
}

// Version 1 writes "no limit" as the largest multiple of the page size below
// 2^63; no machine has 2^62 bytes.
uint64_t limit_in(const char* path) {
    const uint64_t limit = number_in(path);
    return limit >= uint64_t(1) << 62 ? unbounded : limit;
}

constexpr int max_levels = 16;

// The groups of the path `group` (its own and every ancestor's) under
// `root`, in the names of cgroup version 2 (or version 1).
int read_groups(const char* root, const char* group, bool v2, GroupMemory* groups) {
    char path[512];
    int count = 0;
    std::size_t length = std::strlen(group);
    while (count < max_levels) {
        const int base = std::snprintf(path, sizeof path, "%s%.*s", root, int(length), group);
        if (base < 0 || std::size_t(base) + 32 >= sizeof path) break;
        std::strcpy(path + base, v2 ? "/memory.max" : "/memory.limit_in_bytes");
        GroupMemory g{limit_in(path), 0, 0};
        if (g.limit != unbounded) {
            std::strcpy(path + base, v2 ? "/memory.current" : "/memory.usage_in_bytes");
            g.usage = number_in(path);
            if (g.usage == unbounded) g.usage = 0;
            char stat[4096];
            std::strcpy(path + base, "/memory.stat");
            if (read_text(path, stat + 1, sizeof stat - 1)) {
                stat[0] = '\n';
                g.inactive_file =
                    field(stat, v2 ? "\ninactive_file " : "\ntotal_inactive_file ", false);
                if (g.inactive_file == unbounded) g.inactive_file = 0;
            }
            groups[count++] = g;
        }
        if (length <= 1) break;  // the group's root done
        while (length > 1 && group[length - 1] != '/') --length;
        if (length > 1) --length;  // drop the trailing '/'
    }
    return count;
}

}  // namespace

uint64_t memory_room() {
    char meminfo[4096];
    meminfo[0] = '\n';
    const bool have_meminfo = read_text("/proc/meminfo", meminfo + 1, sizeof meminfo - 1);
    GroupMemory groups[2 * max_levels];
    int count = 0;
    char cgroup[1024];
    if (read_text("/proc/self/cgroup", cgroup, sizeof cgroup)) {
        // Lines "0::/path" (version 2) and "N:controllers:/path" (version 1).
        for (char* line = cgroup; *line != '\0';) {
            char* end = std::strchr(line, '\n');
            if (end != nullptr) *end = '\0';
            const char* first = std::strchr(line, ':');
            const char* second = first ? std::strchr(first + 1, ':') : nullptr;
            if (second != nullptr) {
                const std::size_t listed = std::size_t(second - first - 1);
                const char* path = second + 1;
                if (listed == 0 && std::strncmp(line, "0:", 2) == 0) {
                    count += read_groups("/sys/fs/cgroup", path, true, groups + count);
                } else {
                    char names[256];
                    const int n =
                        std::snprintf(names, sizeof names, ",%.*s,", int(listed), first + 1);
                    if (n > 0 && find(names, ",memory,") != nullptr)
                        count += read_groups("/sys/fs/cgroup/memory", path, false, groups + count);
                }
            }
            if (end == nullptr || count >= max_levels) break;
            line = end + 1;
        }
    }
    return memory_room_of(have_meminfo ? meminfo : nullptr, groups, count);
}
#else
uint64_t memory_room() { return unbounded; }
#endif

}  // namespace mexapi
