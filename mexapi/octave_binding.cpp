// The binding for GNU Octave: mexFunction, and the thin layer's operations
// mapped onto Octave's C MEX interface. Octave's sizes are 64-bit and it has no
// class-name lookup. Work memory is our own (mexapi/page_memory.h): Octave's
// allocator raises where the pipeline expects an answer. Octave's array
// creation raises too (std::bad_alloc, or its own error) when memory runs out:
// that is caught here and answered as nullptr, so that the call ends with the
// module's own outOfMemory refusal and nothing left allocated. Outputs are
// created without filling them: the module writes every element of each.
// Once the module has returned, Octave copies every output into an array of
// its own, all of them while the module's are still alive, where no failure
// can be caught: the call's outputs are handed over only when room for all
// those copies together can be had (outputs_have_room).
#include <cstdlib>
#include <cstring>
#include <new>

#include "mex.h"
#include "mexapi/call.h"
#include "mexapi/host.h"
#include "mexapi/memory_room.h"
#include "mexapi/outputs.h"
#include "mexapi/page_memory.h"
#include "quit.h"  // octave::execution_exception

namespace host {
namespace {

const mxArray* mx(const Array* a) { return reinterpret_cast<const mxArray*>(a); }

// Outputs below this size in all are not checked: a process that cannot find
// 64 KiB fails in the host's own work of the call anyway, and the check costs
// a malloc and a free, more than a small call computes.
constexpr std::size_t checked_from = std::size_t(64) << 10;
// From this size on, the system's room is read too (as for work memory).
constexpr std::size_t physical_from = std::size_t(64) << 20;

// Whether Octave's copies of the first `count` outputs can all be had at
// once, as Octave makes them on return: one block of their total size is
// asked of the C runtime (that Octave's own allocator draws on) and given
// back, and the system must have the memory to write it
// (mexapi/memory_room.h).
// Octave's own work on return takes a little more than the copies (seen as a
// rare bad-alloc in the last step before the copies fit), so the room asked
// for is that of the copies and one output more.
bool outputs_have_room(mxArray* const* outputs, int count) {
    std::size_t bytes = 0, largest = 0;
    for (int k = 0; k < count; ++k) {
        if (outputs[k] == nullptr) continue;
        const std::size_t n = mxGetNumberOfElements(outputs[k]);
        if (n > (SIZE_MAX - bytes) / sizeof(double)) return false;
        bytes += n * sizeof(double);
        if (n * sizeof(double) > largest) largest = n * sizeof(double);
    }
    if (bytes < checked_from) return true;
    if (largest > SIZE_MAX - bytes) return false;
    bytes += largest;
    if (bytes >= physical_from && bytes > mexapi::memory_room()) return false;
    void* room = std::malloc(bytes);
    if (room == nullptr) return false;
    std::free(room);
    return true;
}

}  // namespace

// Octave builds an input's dimension vector on the first request for it (an
// allocation it keeps track of), while the number of rows and of elements
// come straight from the value: sizes are read from these where they suffice.
double* data(const Array* a) { return mxGetPr(mx(a)); }
// Held column-major, so read in place. An empty array may have no data at
// all, which is no failed copy: its values are never read.
const double* values(const Array* a, int64_t) {
    static const double nothing = 0;
    const double* p = data(a);
    return p != nullptr ? p : &nothing;
}
const double* strided_values(const Array*, int, const int32_t*, int64_t*) { return nullptr; }
int64_t rows(const Array* a) { return static_cast<int64_t>(mxGetM(mx(a))); }
int64_t columns(const Array* a) {
    const int64_t m = rows(a);
    return m > 0 ? elements(a) / m : static_cast<int64_t>(mxGetN(mx(a)));
}
int64_t elements(const Array* a) { return static_cast<int64_t>(mxGetNumberOfElements(mx(a))); }
int dimension_count(const Array* a) { return static_cast<int>(mxGetNumberOfDimensions(mx(a))); }
void leading_dimensions(const Array* a, int count, int64_t* extents) {
    if (count == 1) {
        extents[0] = rows(a);
        return;
    }
    const int listed = dimension_count(a);
    const mwSize* vector = mxGetDimensions(mx(a));
    for (int i = 0; i < count; ++i) extents[i] = i < listed ? static_cast<int64_t>(vector[i]) : 1;
}
double scalar(const Array* a) { return mxGetScalar(mx(a)); }
bool is_real_double(const Array* a) {
    return mxIsDouble(mx(a)) && !mxIsComplex(mx(a)) && !mxIsSparse(mx(a));
}

void copy_from(const Array* a, double* destination, int64_t count) {
    std::memcpy(destination, mxGetPr(mx(a)), static_cast<std::size_t>(count) * sizeof(double));
}
void copy_to(const double* source, Array* a, int64_t count) {
    std::memcpy(mxGetPr(mx(a)), source, static_cast<std::size_t>(count) * sizeof(double));
}

int32_t double_class() { return mxDOUBLE_CLASS; }

Array* create_numeric(int dimensions, const int64_t* extents, int32_t class_id) {
    mwSize sizes[16];
    for (int i = 0; i < dimensions; ++i) sizes[i] = static_cast<mwSize>(extents[i]);
    try {
        return reinterpret_cast<Array*>(mxCreateUninitNumericArray(
            static_cast<mwSize>(dimensions), sizes, static_cast<mxClassID>(class_id), mxREAL));
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const octave::execution_exception&) {
        return nullptr;
    }
}
Array* create_double_matrix(int64_t rows, int64_t columns) {
    try {
        return reinterpret_cast<Array*>(mxCreateUninitNumericMatrix(
            static_cast<mwSize>(rows), static_cast<mwSize>(columns), mxDOUBLE_CLASS, mxREAL));
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const octave::execution_exception&) {
        return nullptr;
    }
}
void destroy(Array* a) { mxDestroyArray(reinterpret_cast<mxArray*>(a)); }

void* allocate(std::size_t bytes) { return mexapi::obtain_block(bytes); }
void release(void* p) { mexapi::return_block(p); }

void raise(const char* id, const char* message) { mexErrMsgIdAndTxt(id, "%s", message); }

}  // namespace host

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    mexapi::Call call;
    call.name = mexapi::module_name;
    call.inputs = nrhs > 0 ? nrhs : 0;
    call.in = reinterpret_cast<const host::Array* const*>(prhs);
    call.requested = nlhs > 0 ? nlhs : 0;
    call.slots = call.requested > 1 ? call.requested : 1;  // Octave always provides one
    call.out = reinterpret_cast<host::Array**>(plhs);

    mexapi::Refusal refusal;
    if (!mexapi::module_main(call, refusal)) {
        host::raise(refusal.id, refusal.message);
        return;
    }
    if (!host::outputs_have_room(plhs, call.slots)) {
        for (int k = 0; k < call.slots; ++k) {
            if (plhs[k] != nullptr) mxDestroyArray(plhs[k]);
            plhs[k] = nullptr;
        }
        mexapi::out_of_memory(call, refusal);
        host::raise(refusal.id, refusal.message);
    }
}
