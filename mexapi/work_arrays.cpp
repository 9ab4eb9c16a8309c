#include "mexapi/work_arrays.h"

#include <cstddef>
#include <cstdint>

#include "mexapi/host.h"
#include "mexapi/memory_room.h"

namespace mexapi {
namespace {

constexpr std::size_t alignment = 64;
// Arrays up to this size share blocks of shared_block bytes; under the address
// sanitizer none do, so that it sees each array's bounds.
#if defined(__SANITIZE_ADDRESS__)
#define GRIDMEX_SHARED_WORK 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GRIDMEX_SHARED_WORK 0
#endif
#endif
#ifndef GRIDMEX_SHARED_WORK
#define GRIDMEX_SHARED_WORK 1
#endif
constexpr std::size_t shared_up_to = GRIDMEX_SHARED_WORK ? std::size_t(4) << 10 : 0;
constexpr std::size_t shared_block = std::size_t(16) << 10;

// The call's work memory is compared with the system's room from this total
// on: reading the room costs tens of microseconds, a few percent of writing
// this much memory; a system that cannot give a call 64 MiB is failing in
// the host's own work anyway.
constexpr uint64_t checked_from = uint64_t(64) << 20;

std::size_t rounded(std::size_t bytes) { return (bytes + alignment - 1) & ~(alignment - 1); }

}  // namespace

double* WorkArrays::take(int64_t count) {
    if (count < 1) count = 1;  // an empty array still gets storage of its own
    return take_doubles(static_cast<uint64_t>(count));
}

double* WorkArrays::take_scratch(std::size_t count) {
    return take_doubles(static_cast<uint64_t>(count));
}

double* WorkArrays::take_doubles(uint64_t count) {
    const uint64_t limit = static_cast<uint64_t>(PTRDIFF_MAX - alignment) / sizeof(double);
    if (count > limit) return nullptr;
    const std::size_t exact = static_cast<std::size_t>(count) * sizeof(double);
    if (exact > shared_up_to || shared_up_to == 0) return static_cast<double*>(take_block(exact));
    const std::size_t bytes = exact > 0 ? rounded(exact) : alignment;  // each its own address
    if (bytes > shared_left_) {
        void* block = take_block(shared_block);
        if (block == nullptr) return nullptr;
        shared_next_ = static_cast<char*>(block);
        shared_left_ = shared_block;
    }
    void* p = shared_next_;
    shared_next_ += bytes;
    shared_left_ -= bytes;
    return static_cast<double*>(p);
}

void* WorkArrays::take_block(std::size_t bytes) {
    if (count_ == capacity) return nullptr;
    const uint64_t total = held_bytes_ + bytes;  // no overflow: each is below PTRDIFF_MAX
    if (total >= checked_from) {
        if (!room_read_) {
            room_ = memory_room();
            room_read_ = true;
        }
        if (total > room_) return nullptr;
    }
    void* p = host::allocate(bytes);
    if (p == nullptr) return nullptr;
    held_[count_++] = p;
    held_bytes_ = total;
    return p;
}

void WorkArrays::release() {
    for (int i = 0; i < count_; ++i) host::release(held_[i]);
    count_ = 0;
    shared_next_ = on_stack_;
    shared_left_ = sizeof on_stack_;
    held_bytes_ = 0;
    room_read_ = false;
}

}  // namespace mexapi
