#include "mexapi/work_arrays.h"

#include <cstddef>
#include <cstdint>

#include "mexapi/host.h"

namespace mexapi {

double* WorkArrays::take(int64_t count) {
    if (count_ == capacity) return nullptr;
    if (count < 1) count = 1;  // an empty array still gets storage of its own
    const uint64_t limit = static_cast<uint64_t>(PTRDIFF_MAX) / sizeof(double);
    if (static_cast<uint64_t>(count) > limit) return nullptr;
    void* p = host::allocate(static_cast<std::size_t>(count) * sizeof(double));
    if (p == nullptr) return nullptr;
    held_[count_++] = p;
    return static_cast<double*>(p);
}

double* WorkArrays::take_scratch(std::size_t count) {
    if (count > static_cast<uint64_t>(INT64_MAX)) return nullptr;
    return take(static_cast<int64_t>(count));
}

void WorkArrays::release() {
    for (int i = 0; i < count_; ++i) host::release(held_[i]);
    count_ = 0;
}

}  // namespace mexapi
