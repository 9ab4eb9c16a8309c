// The binding of the source archive: the thin layer's operations on the C MEX
// interface as any host's own mex.h declares it (mexapi/mex_h_binding.h), with
// nothing of one host's internals, so that the host's `mex` command builds it
// against its headers. Work memory is the C runtime's. A host whose array
// creation raises its own error when memory runs out ends the call with that
// error rather than with the module's outOfMemory refusal.
#include <cstdlib>

#include "mex.h"
#include "mexapi/call.h"
#include "mexapi/host.h"
#include "mexapi/mex_h_binding.h"

namespace host {

Array* create_numeric(int dimensions, const int64_t* extents, int32_t class_id) {
    const mex_h::Extents sizes(dimensions, extents);
    return mex_h::created([&] {
        return mxCreateNumericArray(sizes.count, sizes.of, static_cast<mxClassID>(class_id),
                                    mxREAL);
    });
}
Array* create_double_matrix(int64_t rows, int64_t columns) {
    return mex_h::created([&] {
        return mxCreateDoubleMatrix(static_cast<mwSize>(rows), static_cast<mwSize>(columns),
                                    mxREAL);
    });
}

void* allocate(std::size_t bytes) { return std::malloc(bytes); }
void release(void* p) { std::free(p); }

}  // namespace host

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    host::mex_h::run_module(host::mex_h::call_of(nlhs, plhs, nrhs, prhs));
}
