// mexapi/mex_h_binding.h - what every binding to a host's own mex.h shares:
// the thin layer's operations that read, copy and destroy arrays and raise
// errors, written against the C MEX interface alone, and the Call a
// mexFunction's arguments make. Each binding adds its array creation, its
// work memory and its mexFunction (octave_binding.cpp for the product build,
// packaging/source/mex_binding.cpp for any host's `mex` command).
//
// It defines the layer's functions: the one source of a binding includes it,
// after mex.h.
#pragma once
#include <cstring>
#include <new>

#include "mexapi/call.h"
#include "mexapi/host.h"

namespace host {
namespace mex_h {

inline const mxArray* mx(const Array* a) { return reinterpret_cast<const mxArray*>(a); }

// The extents of a new array as the host counts them (at most
// max_new_dimensions, as create_numeric takes them).
struct Extents {
    mwSize count;
    mwSize of[max_new_dimensions];
    Extents(int dimensions, const int64_t* extents) : count(static_cast<mwSize>(dimensions)) {
        for (int i = 0; i < dimensions; ++i) of[i] = static_cast<mwSize>(extents[i]);
    }
};

// The array make() creates, or nullptr where the host raises std::bad_alloc
// for want of memory.
template <class Make>
Array* created(Make make) {
    try {
        return reinterpret_cast<Array*>(make());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The call a mexFunction is given. The host always provides one output slot.
inline mexapi::Call call_of(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    mexapi::Call call;
    call.name = mexapi::module_name;
    call.inputs = nrhs > 0 ? nrhs : 0;
    call.in = reinterpret_cast<const Array* const*>(prhs);
    call.requested = nlhs > 0 ? nlhs : 0;
    call.slots = call.requested > 1 ? call.requested : 1;
    call.out = reinterpret_cast<Array**>(plhs);
    return call;
}

// Runs the module on the call: true where it computed, else the host's error
// is raised (which ends the call on every host).
inline bool run_module(const mexapi::Call& call) {
    mexapi::Refusal refusal;
    if (mexapi::module_main(call, refusal)) return true;
    host::raise(refusal.id, refusal.message);
    return false;
}

}  // namespace mex_h

// Some hosts build an input's dimension vector on the first request for it,
// while the number of rows and of elements come straight from the value:
// sizes are read from these where they suffice.
double* data(const Array* a) { return mxGetPr(mex_h::mx(a)); }
// Held column-major, so read in place. An empty array may have no data at
// all, which is no failed copy: its values are never read.
const double* values(const Array* a, int64_t) {
    static const double nothing = 0;
    const double* p = data(a);
    return p != nullptr ? p : &nothing;
}
const double* strided_values(const Array*, int, const int32_t*, int64_t*) { return nullptr; }
int64_t rows(const Array* a) { return static_cast<int64_t>(mxGetM(mex_h::mx(a))); }
int64_t elements(const Array* a) {
    return static_cast<int64_t>(mxGetNumberOfElements(mex_h::mx(a)));
}
int64_t columns(const Array* a) {
    const int64_t m = rows(a);
    return m > 0 ? elements(a) / m : static_cast<int64_t>(mxGetN(mex_h::mx(a)));
}
int dimension_count(const Array* a) {
    return static_cast<int>(mxGetNumberOfDimensions(mex_h::mx(a)));
}
void leading_dimensions(const Array* a, int count, int64_t* extents) {
    if (count == 1) {
        extents[0] = rows(a);
        return;
    }
    const int listed = dimension_count(a);
    const mwSize* vector = mxGetDimensions(mex_h::mx(a));
    for (int i = 0; i < count; ++i) extents[i] = i < listed ? static_cast<int64_t>(vector[i]) : 1;
}
double scalar(const Array* a) { return mxGetScalar(mex_h::mx(a)); }
bool is_real_double(const Array* a) {
    const mxArray* m = mex_h::mx(a);
    return mxIsDouble(m) && !mxIsComplex(m) && !mxIsSparse(m);
}

void copy_from(const Array* a, double* destination, int64_t count) {
    std::memcpy(destination, mxGetPr(mex_h::mx(a)),
                static_cast<std::size_t>(count) * sizeof(double));
}
void copy_to(const double* source, Array* a, int64_t count) {
    std::memcpy(mxGetPr(mex_h::mx(a)), source, static_cast<std::size_t>(count) * sizeof(double));
}

int32_t double_class() { return mxDOUBLE_CLASS; }

void destroy(Array* a) { mxDestroyArray(reinterpret_cast<mxArray*>(a)); }

void raise(const char* id, const char* message) { mexErrMsgIdAndTxt(id, "%s", message); }

}  // namespace host
