// The C++ allocation operators of the Windows modules, on the C runtime's
// malloc and free, so that no module needs the C++ runtime library for them.
// The modules are built without exceptions: a failed allocation ends the
// process, as an uncaught bad_alloc would. Only the exact power function's
// rare long-precision path allocates this way; work arrays come from
// host::allocate, whose failure is refused as outOfMemory.
#include <cstddef>
#include <cstdlib>
#include <new>

void* operator new(std::size_t bytes) {
    void* p = std::malloc(bytes > 0 ? bytes : 1);
    if (p == nullptr) std::abort();
    return p;
}
void* operator new[](std::size_t bytes) { return operator new(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

// What the standard containers call on a length they cannot hold; without
// exceptions, the same end as a failed allocation.
namespace std {
[[noreturn]] void __throw_length_error(const char*) { std::abort(); }
[[noreturn]] void __throw_bad_array_new_length() { std::abort(); }
}  // namespace std
