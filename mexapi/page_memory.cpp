#include "mexapi/page_memory.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace mexapi {
namespace {

// Every block starts with this header; the caller's data follows it at a
// 64-byte boundary.
struct alignas(64) Header {
    void* base;          // what the C runtime or the mapping returned
    std::size_t mapped;  // bytes mapped, 0 for a block of the C runtime
};

// From here on a mapping of its own, populated as huge pages, costs less than
// the C runtime's blocks of the same size: those are mapped afresh too, or
// come from a heap the C runtime hands back to the system when freed, and are
// then faulted in 4 KiB at a time (bench/work_memory).
constexpr std::size_t mapped_from = std::size_t(256) << 10;
constexpr std::size_t huge_page = std::size_t(2) << 20;

#if defined(__linux__)
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels refuse it and fault on use
#endif

void* map_block(std::size_t bytes) {
    if (bytes > SIZE_MAX - sizeof(Header) - 2 * huge_page) return nullptr;
    // Whole huge pages: a partial one at the end would be populated a 4 KiB
    // page at a time, at several times the cost of a huge page.
    const std::size_t used_length = (bytes + sizeof(Header) + huge_page - 1) & ~(huge_page - 1);
    const std::size_t length = used_length + huge_page;
    void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return nullptr;
    // The data starts just past a huge-page boundary, so that all of it can
    // be backed by huge pages.
    const uintptr_t start = (reinterpret_cast<uintptr_t>(base) + huge_page - 1) & ~(huge_page - 1);
    void* used = reinterpret_cast<void*>(start);
    madvise(used, used_length, MADV_HUGEPAGE);
    // EINVAL: a kernel without the request; any other failure means the pages
    // cannot be had.
    if (madvise(used, used_length, MADV_POPULATE_WRITE) != 0 && errno != EINVAL) {
        munmap(base, length);
        return nullptr;
    }
    Header* h = static_cast<Header*>(used);
    h->base = base;
    h->mapped = length;
    return h + 1;
}
#endif

}  // namespace

void* obtain_block(std::size_t bytes) {
#if defined(__linux__)
    if (bytes >= mapped_from) return map_block(bytes);
#endif
    if (bytes > SIZE_MAX - 2 * sizeof(Header)) return nullptr;
    void* base = std::malloc(bytes + sizeof(Header) + alignof(Header));
    if (base == nullptr) return nullptr;
    const uintptr_t start = (reinterpret_cast<uintptr_t>(base) + alignof(Header) - 1) &
                            ~(uintptr_t(alignof(Header)) - 1);
    Header* h = reinterpret_cast<Header*>(start);
    h->base = base;
    h->mapped = 0;
    return h + 1;
}

void return_block(void* p) {
    if (p == nullptr) return;
    Header* h = static_cast<Header*>(p) - 1;
#if defined(__linux__)
    if (h->mapped != 0) {
        munmap(h->base, h->mapped);
        return;
    }
#endif
    std::free(h->base);
}

}  // namespace mexapi
