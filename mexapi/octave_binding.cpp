// The binding for GNU Octave: mexFunction, and the thin layer's operations
// mapped onto Octave's C MEX interface (those that any host's mex.h serves
// alike in mexapi/mex_h_binding.h). Octave's sizes are 64-bit and it has no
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
#include <new>

#include "mex.h"
#include "mexapi/call.h"
#include "mexapi/host.h"
#include "mexapi/memory_room.h"
#include "mexapi/mex_h_binding.h"
#include "mexapi/outputs.h"
#include "mexapi/page_memory.h"
#include "quit.h"  // octave::execution_exception

namespace host {
namespace {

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

// Octave raises its own error too when an array cannot be had.
template <class Make>
Array* created_in_octave(Make make) {
    try {
        return mex_h::created(make);
    } catch (const octave::execution_exception&) {
        return nullptr;
    }
}

Array* create_numeric(int dimensions, const int64_t* extents, int32_t class_id) {
    const mex_h::Extents sizes(dimensions, extents);
    return created_in_octave([&] {
        return mxCreateUninitNumericArray(sizes.count, sizes.of, static_cast<mxClassID>(class_id),
                                          mxREAL);
    });
}
Array* create_double_matrix(int64_t rows, int64_t columns) {
    return created_in_octave([&] {
        return mxCreateUninitNumericMatrix(static_cast<mwSize>(rows), static_cast<mwSize>(columns),
                                           mxDOUBLE_CLASS, mxREAL);
    });
}

void* allocate(std::size_t bytes) { return mexapi::obtain_block(bytes); }
void release(void* p) { mexapi::return_block(p); }

}  // namespace host

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    const mexapi::Call call = host::mex_h::call_of(nlhs, plhs, nrhs, prhs);
    if (!host::mex_h::run_module(call)) return;
    if (!host::outputs_have_room(plhs, call.slots)) {
        for (int k = 0; k < call.slots; ++k) {
            if (plhs[k] != nullptr) mxDestroyArray(plhs[k]);
            plhs[k] = nullptr;
        }
        mexapi::Refusal refusal;
        mexapi::out_of_memory(call, refusal);
        host::raise(refusal.id, refusal.message);
    }
}
