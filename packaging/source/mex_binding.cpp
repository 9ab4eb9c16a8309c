// The binding of the source archive: the thin layer's operations on the C MEX
// interface as any host's own mex.h declares it, with nothing of one host's
// internals, so that the host's `mex` command builds it against its headers.
// Work memory is the C runtime's. A host whose array creation raises its own
// error when memory runs out ends the call with that error rather than with
// the module's outOfMemory refusal.
#include <cstdlib>
#include <cstring>
#include <new>

#include "mex.h"
#include "mexapi/call.h"
#include "mexapi/host.h"

namespace host {
namespace {

const mxArray* mx(const Array* a) { return reinterpret_cast<const mxArray*>(a); }

}  // namespace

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
int64_t elements(const Array* a) { return static_cast<int64_t>(mxGetNumberOfElements(mx(a))); }
int64_t columns(const Array* a) {
    const int64_t m = rows(a);
    return m > 0 ? elements(a) / m : static_cast<int64_t>(mxGetN(mx(a)));
}
int dimension_count(const Array* a) { return static_cast<int>(mxGetNumberOfDimensions(mx(a))); }
void leading_dimensions(const Array* a, int count, int64_t* extents) {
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
        return reinterpret_cast<Array*>(mxCreateNumericArray(
            static_cast<mwSize>(dimensions), sizes, static_cast<mxClassID>(class_id), mxREAL));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
Array* create_double_matrix(int64_t rows, int64_t columns) {
    try {
        return reinterpret_cast<Array*>(
            mxCreateDoubleMatrix(static_cast<mwSize>(rows), static_cast<mwSize>(columns), mxREAL));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void destroy(Array* a) { mxDestroyArray(reinterpret_cast<mxArray*>(a)); }

void* allocate(std::size_t bytes) { return std::malloc(bytes); }
void release(void* p) { std::free(p); }

void raise(const char* id, const char* message) { mexErrMsgIdAndTxt(id, "%s", message); }

}  // namespace host

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    mexapi::Call call;
    call.name = mexapi::module_name;
    call.inputs = nrhs > 0 ? nrhs : 0;
    call.in = reinterpret_cast<const host::Array* const*>(prhs);
    call.requested = nlhs > 0 ? nlhs : 0;
    call.slots = call.requested > 1 ? call.requested : 1;  // the host always provides one
    call.out = reinterpret_cast<host::Array**>(plhs);

    mexapi::Refusal refusal;
    if (!mexapi::module_main(call, refusal)) host::raise(refusal.id, refusal.message);
}
