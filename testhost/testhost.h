// testhost/testhost.h - our emulation of the host's array library, for tests.
//
// The emulation gives the host's array semantics: a dimension vector lists no
// trailing extents of 1 but has at least 2 entries, the number of columns is
// the product of all extents after the first, and a 1-D array is created as
// m x 1. It counts every allocation, array and copy, and can be told to fail
// the n-th allocation, so that tests see what a module asked of the host.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#if defined(_WIN32)
#if defined(TESTHOST_BUILDING)
#define TESTHOST_API __declspec(dllexport)
#else
#define TESTHOST_API __declspec(dllimport)
#endif
#else
#define TESTHOST_API __attribute__((visibility("default")))
#endif

namespace testhost {

using Handle = intptr_t;

// Class identifiers, numbered as the host numbers them.
enum ClassId : int32_t {
    unknown_class = 0,
    cell_class = 1,
    struct_class = 2,
    logical_class = 3,
    char_class = 4,
    double_class = 6,
    single_class = 7,
    int8_class = 8,
    uint8_class = 9,
    int16_class = 10,
    uint16_class = 11,
    int32_class = 12,
    uint32_class = 13,
    int64_class = 14,
    uint64_class = 15,
};

// A real double array with the given extents and values (column-major; missing
// values are 0, extra values are dropped).
TESTHOST_API Handle make_double(const std::vector<int32_t>& extents,
                                const std::vector<double>& values);
TESTHOST_API Handle row(const std::vector<double>& values);     // 1 x n
TESTHOST_API Handle column(const std::vector<double>& values);  // n x 1
TESTHOST_API Handle scalar(double value);                       // 1 x 1
// Arrays that a module must refuse: another class (zero-filled), complex or sparse.
TESTHOST_API Handle make_class(ClassId class_id, const std::vector<int32_t>& extents);
TESTHOST_API Handle make_complex(const std::vector<int32_t>& extents);
TESTHOST_API Handle make_sparse(int32_t rows, int32_t columns);
TESTHOST_API void destroy(Handle a);

TESTHOST_API std::vector<int32_t> dimensions(Handle a);  // as the host lists them
TESTHOST_API std::vector<double> values(Handle a);       // real part, all elements
TESTHOST_API ClassId class_of(Handle a);

struct Counters {
    // Per-call memory is the modules' malloc and free, which only the Linux
    // builds route here (linked with --wrap); on Windows these stay 0.
    long allocations = 0;     // per-call memory blocks obtained
    long releases = 0;        // per-call memory blocks given back
    long arrays_created = 0;  // arrays a module created
    long arrays_live = 0;     // arrays alive now (tests' own included)
    long blocks_live = 0;     // per-call memory blocks alive now
    long copies = 0;          // calls of the copy operations
    long failures = 0;        // allocations refused on purpose
    // Bytes of per-call memory blocks alive at once, at most (Linux builds).
    uint64_t peak_block_bytes = 0;
};
TESTHOST_API Counters counters();
TESTHOST_API void reset_counters();  // keeps the live counts
// Fail the n-th allocation (memory block or array) from now on, counting from
// 1; 0 fails none.
TESTHOST_API void fail_allocation(long n);
// From now on, per-call memory blocks of `bytes` or more are address space
// only, never writable, and arrays of that many bytes are refused as the
// host refuses them when out of memory; 0 ends it. A module that writes such
// a block faults: a test sees what a call would have written without the
// memory being taken (Linux builds).
TESTHOST_API void reserve_only_from(uint64_t bytes);

// The error a module raised through the host.
struct Error {
    std::string id;
    std::string message;
};

}  // namespace testhost
