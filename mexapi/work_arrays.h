// mexapi/work_arrays.h - the private arrays of one call.
//
// Every work array comes from the host's per-call memory and is released, in
// the order obtained, before the call returns, whether it succeeds or not.
// Small arrays share blocks: the first of them are cut from storage inside
// this object, the next ones from a block of the host's memory taken when
// that is full, while they fit, so that a call on few points asks the host
// once at most rather than once per array. Large
// arrays get a block of their own (mexapi/page_memory.h populates those).
// Every array starts at a 64-byte boundary. A byte size that overflows
// counts as a failed allocation, and so does an array that takes the call's
// work memory past what the system can still give (mexapi/memory_room.h):
// once the call holds 64 MiB, the room is read, and the call's total is held
// to it from then on, before the new array's pages are written.
#pragma once
#include <cstddef>
#include <cstdint>

namespace mexapi {

class WorkArrays {
public:
    WorkArrays() : shared_next_(on_stack_), shared_left_(sizeof on_stack_) {}
    WorkArrays(const WorkArrays&) = delete;
    WorkArrays& operator=(const WorkArrays&) = delete;
    ~WorkArrays() { release(); }

    // A work array of `count` doubles (a negative count is taken as 0), or
    // nullptr when it cannot be had.
    double* take(int64_t count);
    // Kernel scratch sized by the kernel (SIZE_MAX when its bytes would not fit).
    double* take_scratch(std::size_t count);
    void release();

private:
    double* take_doubles(uint64_t count);  // count >= 0, any width of size_t
    void* take_block(std::size_t bytes);

    static constexpr int capacity = 40;
    void* held_[capacity] = {};
    int count_ = 0;
    // The first small arrays share this storage of the call's own, so that a
    // call on few points asks the host for no memory at all for them. Kept
    // under a page, so that no stack probe is needed.
    alignas(64) char on_stack_[2048];
    char* shared_next_;  // the free part of the block small arrays share
    std::size_t shared_left_;
    uint64_t held_bytes_ = 0;  // in the blocks held
    uint64_t room_ = 0;        // what the system could give when first read
    bool room_read_ = false;
};

}  // namespace mexapi

#include "mexapi/host.h"

namespace mexapi {

// A work array holding a copy of the first `count` values of `input`, or
// nullptr when memory runs out. The caller has checked that it holds them.
inline double* copy_input(WorkArrays& work, const host::Array* input, int64_t count) {
    double* copy = work.take(count);
    if (copy != nullptr && count > 0) host::copy_from(input, copy, count);
    return copy;
}

}  // namespace mexapi
