// The emulated array library: the host's array operations under their link
// names, on arrays that behave as the host's do.
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <unordered_map>
#include <vector>

#if !defined(_WIN32)
#include <sys/mman.h>
#endif

#include "mexapi/extent_product.h"
#include "mexapi/matlab_abi.h"
#include "testhost/testhost.h"

namespace testhost {
namespace {

// A Handle or mx_pointer is the address of one of these, cast to an integer. new_array makes it,
// destroy deletes it, and no function here resizes the vectors in between, so real.size() stays
// the product of dims.
struct Array {
    ClassId class_id = double_class;
    bool complex = false;
    bool sparse = false;
    std::vector<mx_int> dims;  // at least 2 entries, no trailing 1s beyond them
    std::vector<double> real;  // every class keeps 8 bytes per element: enough for all
    // As long as real when complex is set, otherwise empty.
    std::vector<double> imag;
};

Counters counts;
long fail_at = 0;           // allocation number to refuse, counting from the last fail_allocation
uint64_t reserve_from = 0;  // blocks from this size are address space only (0: none)

#if !defined(_WIN32)
// The per-call memory blocks alive (Linux builds), by address.
struct Block {
    // Needed at release, both to lower block_bytes and as the length given to munmap.
    std::size_t bytes;
    bool reserved;  // address space only: unmapped when released
};
// The map is a local static, built on the first call, so a module that allocates during static
// initialization still finds it ready.
std::unordered_map<void*, Block>& blocks() {
    static std::unordered_map<void*, Block> live;
    return live;
}
#endif
// Kept outside counts because reset_counters replaces that struct, while these blocks stay alive.
uint64_t block_bytes = 0;  // in the blocks alive

Array* array(mx_pointer h) { return reinterpret_cast<Array*>(h); }
// For the link-name functions, which receive the address of the handle rather than the handle.
Array* array(const mx_pointer* h) { return reinterpret_cast<Array*>(*h); }

// Module arrays and memory blocks share this countdown. With fail_at at 3, two calls pass and
// leave 1; the third brings it to 0, is refused and counted in failures. From then on fail_at is 0
// and every call passes until fail_allocation sets it again.
bool allocation_allowed() {
    if (fail_at > 0 && --fail_at == 0) {
        ++counts.failures;
        return false;
    }
    return true;
}

// Both loops stop at two entries: {3, 4, 1, 1} becomes {3, 4}, {1, 1, 1} becomes {1, 1}, {5}
// becomes {5, 1} and an empty list becomes {1, 1}.
std::vector<mx_int> host_dimensions(const mx_int* extents, int count) {
    std::vector<mx_int> d(extents, extents + count);
    while (d.size() > 2 && d.back() == 1) d.pop_back();
    while (d.size() < 2) d.push_back(1);
    return d;
}

int64_t element_count(const std::vector<mx_int>& d) { return mexapi::extent_product(d); }

// Serves the tests' make_ functions as well as created(). It raises only arrays_live; created()
// adds to arrays_created, so arrays made by a test do not appear as the module's.
Array* new_array(ClassId class_id, const std::vector<mx_int>& extents, bool complex) {
    Array* a = new Array;
    a->class_id = class_id;
    a->complex = complex;
    a->dims = host_dimensions(extents.data(), static_cast<int>(extents.size()));
    a->real.assign(static_cast<std::size_t>(element_count(a->dims)), 0.0);
    if (complex) a->imag.assign(a->real.size(), 0.0);
    ++counts.arrays_live;
    return a;
}

// An array a module asked for; 0, as the host answers, when there is no
// memory for it.
mx_pointer created(ClassId class_id, const std::vector<mx_int>& extents, bool complex) {
    if (reserve_from > 0) {
        // The division test comes first so that the product cannot wrap. Only the real part is
        // measured: with reserve_from at 1048576, a 512 x 256 array has 131072 elements of 8
        // bytes, reaches the limit and is refused, while 511 x 256 is still created.
        const uint64_t n = static_cast<uint64_t>(mexapi::extent_product(extents));
        if (n > UINT64_MAX / sizeof(double) || n * sizeof(double) >= reserve_from) return 0;
    }
    // The caller is a module that expects a 0 handle when memory runs out, so the exception is
    // turned into one here.
    try {
        Array* a = new_array(class_id, extents, complex);
        ++counts.arrays_created;
        return reinterpret_cast<mx_pointer>(a);
    } catch (const std::exception&) {  // bad_alloc, or length_error in 32-bit builds
        return 0;
    }
}

// The host's copies between arrays and module memory: counted, and nothing
// copied for a count below 1.
template <class T>
void copy_counted(T* destination, const T* source, mx_int count) {
    // Raised before the count is looked at, so a copy of nothing still shows up in copies.
    ++counts.copies;
    // The test also keeps a negative count from turning into a huge size_t. The two ranges must
    // not overlap, as memcpy requires.
    if (count > 0) std::memcpy(destination, source, static_cast<std::size_t>(count) * sizeof(T));
}

}  // namespace

Handle make_double(const std::vector<int32_t>& extents, const std::vector<double>& values) {
    Array* a = new_array(double_class, extents, false);
    // new_array has already filled real with zeros, so stopping at the shorter length is enough:
    // extents {2, 3} with 4 values fill two columns and leave the third at 0.
    for (std::size_t i = 0; i < a->real.size() && i < values.size(); ++i) a->real[i] = values[i];
    return reinterpret_cast<Handle>(a);
}
Handle row(const std::vector<double>& v) {
    return make_double({1, static_cast<int32_t>(v.size())}, v);
}
Handle column(const std::vector<double>& v) {
    return make_double({static_cast<int32_t>(v.size()), 1}, v);
}
Handle scalar(double value) { return make_double({1, 1}, {value}); }
Handle make_class(ClassId class_id, const std::vector<int32_t>& extents) {
    return reinterpret_cast<Handle>(new_array(class_id, extents, false));
}
Handle make_complex(const std::vector<int32_t>& extents) {
    return reinterpret_cast<Handle>(new_array(double_class, extents, true));
}
Handle make_sparse(int32_t rows, int32_t columns) {
    Array* a = new_array(double_class, {rows, columns}, false);
    // Only the flag differs; the elements are stored in full, as for any other array.
    a->sparse = true;
    return reinterpret_cast<Handle>(a);
}
// Used by the tests and by MXDESTROYARRAY. A 0 handle, such as an unset output slot, is ignored
// and not counted.
void destroy(Handle h) {
    if (h == 0) return;
    delete array(h);
    --counts.arrays_live;
}
// This and values() return copies, which stay usable after the array is destroyed.
std::vector<int32_t> dimensions(Handle h) { return array(h)->dims; }
std::vector<double> values(Handle h) { return array(h)->real; }
ClassId class_of(Handle h) { return array(h)->class_id; }

Counters counters() { return counts; }
void reset_counters() {
    // Arrays and blocks made before the reset will still be released after it; without carrying
    // these two over, those releases would take the live counts below zero.
    const long live = counts.arrays_live, blocks = counts.blocks_live;
    counts = Counters{};
    counts.arrays_live = live;
    counts.blocks_live = blocks;
    // The new peak starts from the bytes still alive, not from 0.
    counts.peak_block_bytes = block_bytes;
}
void fail_allocation(long n) { fail_at = n; }
void reserve_only_from(uint64_t bytes) { reserve_from = bytes; }

}  // namespace testhost

using testhost::array;

extern "C" {

// The address stays good until the array is destroyed. For an empty array it must not be read
// through.
TESTHOST_API mx_pointer MXGETPR(const mx_pointer* a) {
    return reinterpret_cast<mx_pointer>(array(a)->real.data());
}
TESTHOST_API mx_int MXGETM700(const mx_pointer* a) { return array(a)->dims[0]; }
TESTHOST_API mx_int MXGETN700(const mx_pointer* a) {
    const auto& d = array(a)->dims;
    // An array of dims {2, 3, 4} has 3 * 4 = 12 columns. Since dims has at least two entries, the
    // range holds at least one.
    return static_cast<mx_int>(mexapi::extent_product(d.begin() + 1, d.end()));
}
TESTHOST_API double MXGETSCALAR(const mx_pointer* a) {
    const auto& r = array(a)->real;
    return r.empty() ? 0.0 : r[0];
}
// Points into the array itself, so it ends with the array; MXGETNUMBEROFDIMENSIONS700 tells how
// many entries may be read.
TESTHOST_API mx_pointer MXGETDIMENSIONS700(const mx_pointer* a) {
    return reinterpret_cast<mx_pointer>(array(a)->dims.data());
}
TESTHOST_API mx_int MXGETNUMBEROFDIMENSIONS700(const mx_pointer* a) {
    return static_cast<mx_int>(array(a)->dims.size());
}
TESTHOST_API mx_int MXGETNUMBEROFELEMENTS700(const mx_pointer* a) {
    return static_cast<mx_int>(array(a)->real.size());
}
TESTHOST_API mx_int MXISDOUBLE(const mx_pointer* a) {
    return array(a)->class_id == testhost::double_class;
}
TESTHOST_API mx_int MXISCOMPLEX(const mx_pointer* a) { return array(a)->complex; }
TESTHOST_API mx_int MXISSPARSE(const mx_pointer* a) { return array(a)->sparse; }

TESTHOST_API void MXCOPYPTRTOINTEGER4700(const mx_pointer* source, mx_int* destination,
                                         const mx_int* count) {
    // source is the address of a variable holding the data address, hence the one dereference;
    // destination is the caller's buffer directly.
    testhost::copy_counted(destination, reinterpret_cast<const mx_int*>(*source), *count);
}
TESTHOST_API void MXCOPYPTRTOREAL8700(const mx_pointer* source, double* destination,
                                      const mx_int* count) {
    testhost::copy_counted(destination, reinterpret_cast<const double*>(*source), *count);
}
TESTHOST_API void MXCOPYREAL8TOPTR700(const double* source, const mx_pointer* destination,
                                      const mx_int* count) {
    testhost::copy_counted(reinterpret_cast<double*>(*destination), source, *count);
}

// The name comes with its length and needs no terminating zero. Length and characters must both
// match, case included: "int3" with length 4 does not find int32. A name outside the table gives
// unknown_class.
TESTHOST_API mx_int MXCLASSIDFROMCLASSNAME(const char* name, mx_int length) {
    static const struct {
        const char* name;
        testhost::ClassId id;
    } names[] = {
        {"double", testhost::double_class},   {"single", testhost::single_class},
        {"logical", testhost::logical_class}, {"char", testhost::char_class},
        {"int32", testhost::int32_class},     {"cell", testhost::cell_class},
    };
    for (const auto& n : names)
        if (static_cast<std::size_t>(length) == std::strlen(n.name) &&
            std::strncmp(name, n.name, static_cast<std::size_t>(length)) == 0)
            return n.id;
    return testhost::unknown_class;
}

TESTHOST_API mx_pointer MXCREATENUMERICARRAY700(const mx_int* dimensions, const mx_int* extents,
                                                const mx_int* class_id, const mx_int* complexity) {
    // The countdown is consulted before the size, so a refusal by fail_allocation is counted in
    // failures, while one by reserve_from in created() is not.
    if (!testhost::allocation_allowed()) return 0;
    // A dimension count of 0 or less gives an empty list, which host_dimensions turns into 1 x 1.
    std::vector<mx_int> e(extents, extents + (*dimensions > 0 ? *dimensions : 0));
    return testhost::created(static_cast<testhost::ClassId>(*class_id), e, *complexity != 0);
}
TESTHOST_API mx_pointer MXCREATEDOUBLEMATRIX700(const mx_int* rows, const mx_int* columns,
                                                const mx_int* complexity) {
    if (!testhost::allocation_allowed()) return 0;
    return testhost::created(testhost::double_class, {*rows, *columns}, *complexity != 0);
}
TESTHOST_API void MXDESTROYARRAY(const mx_pointer* a) { testhost::destroy(*a); }

#if !defined(_WIN32)
// The modules take their work memory from the C runtime. The Linux testhost
// modules are linked with --wrap=malloc,--wrap=free, so that their own calls
// come here: counted, and refused on request, as the host's arrays are.
TESTHOST_API void* __wrap_malloc(std::size_t bytes) {
    using namespace testhost;
    if (!allocation_allowed()) return nullptr;
    const bool reserved = reserve_from > 0 && bytes >= reserve_from;
    // PROT_NONE makes any access fault, and MAP_NORESERVE keeps a huge block from claiming swap
    // space. On the ordinary path at least 1 byte is requested, because malloc(0) may return null
    // and would look like a failure.
    void* p = reserved ? mmap(nullptr, bytes, PROT_NONE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)
                       : std::malloc(bytes > 0 ? bytes : 1);
    // mmap reports failure as MAP_FAILED, malloc as null. Either way nothing has been counted yet.
    if (p == nullptr || p == MAP_FAILED) return nullptr;
    blocks()[p] = Block{bytes, reserved};
    block_bytes += bytes;
    if (block_bytes > counts.peak_block_bytes) counts.peak_block_bytes = block_bytes;
    ++counts.allocations;
    ++counts.blocks_live;
    return p;
}
TESTHOST_API void __wrap_free(void* p) {
    using namespace testhost;
    if (p == nullptr) return;
    const auto found = blocks().find(p);
    if (found != blocks().end()) {
        block_bytes -= found->second.bytes;
        // A mapped block did not come from malloc, so it goes to munmap, and p is cleared to keep
        // it from std::free below. The entry is erased only after its size has been read.
        if (found->second.reserved) {
            munmap(p, found->second.bytes);
            p = nullptr;
        }
        blocks().erase(found);
    }
    if (p != nullptr) std::free(p);
    ++counts.releases;
    --counts.blocks_live;
}
#endif

}  // extern "C"
