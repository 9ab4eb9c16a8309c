// The binding for MATLAB's calling convention: MEXFUNCTION, and the thin
// layer's operations mapped onto the host's upper-case link names.
#include <cstdlib>
#include <cstring>

#include "mexapi/call.h"
#include "mexapi/host.h"
#include "mexapi/matlab_abi.h"

namespace host {
namespace {

mx_pointer handle(const Array* a) { return reinterpret_cast<mx_pointer>(a); }

// A size the host reads off the array by `get`.
int64_t size_by(mx_int (*get)(const mx_pointer*), const Array* a) {
    const mx_pointer h = handle(a);
    return get(&h);
}

}  // namespace

double* data(const Array* a) {
    const mx_pointer h = handle(a);
    return reinterpret_cast<double*>(MXGETPR(&h));
}
// Held column-major, so read in place. An empty array may have no data at
// all, which is no failed copy: its values are never read.
const double* values(const Array* a, int64_t) {
    static const double nothing = 0;
    const double* p = data(a);
    return p != nullptr ? p : &nothing;
}
const double* strided_values(const Array*, int, const int32_t*, int64_t*) { return nullptr; }
int64_t rows(const Array* a) { return size_by(MXGETM700, a); }
int64_t columns(const Array* a) { return size_by(MXGETN700, a); }
int64_t elements(const Array* a) { return size_by(MXGETNUMBEROFELEMENTS700, a); }
int dimension_count(const Array* a) {
    return static_cast<int>(size_by(MXGETNUMBEROFDIMENSIONS700, a));
}
void leading_dimensions(const Array* a, int count, int64_t* extents) {
    const mx_pointer h = handle(a);
    const mx_int listed = MXGETNUMBEROFDIMENSIONS700(&h);
    const mx_int copied = listed < count ? listed : count;
    mx_int copy[16];
    const mx_pointer vector = MXGETDIMENSIONS700(&h);
    MXCOPYPTRTOINTEGER4700(&vector, copy, &copied);
    for (int i = 0; i < count; ++i) extents[i] = i < copied ? copy[i] : 1;
}
double scalar(const Array* a) {
    const mx_pointer h = handle(a);
    return MXGETSCALAR(&h);
}
bool is_real_double(const Array* a) {
    const mx_pointer h = handle(a);
    return MXISDOUBLE(&h) && !MXISCOMPLEX(&h) && !MXISSPARSE(&h);
}

// The copy operations count in 4-byte sizes; entries keep every count within them.
void copy_from(const Array* a, double* destination, int64_t count) {
    const mx_pointer h = handle(a);
    const mx_pointer source = MXGETPR(&h);
    const mx_int n = static_cast<mx_int>(count);
    MXCOPYPTRTOREAL8700(&source, destination, &n);
}
void copy_to(const double* source, Array* a, int64_t count) {
    const mx_pointer h = handle(a);
    const mx_pointer destination = MXGETPR(&h);
    const mx_int n = static_cast<mx_int>(count);
    MXCOPYREAL8TOPTR700(source, &destination, &n);
}

int32_t double_class() { return MXCLASSIDFROMCLASSNAME("double", 6); }

Array* create_numeric(int dimensions, const int64_t* extents, int32_t class_id) {
    mx_int sizes[max_new_dimensions];
    for (int i = 0; i < dimensions; ++i) sizes[i] = static_cast<mx_int>(extents[i]);
    const mx_int n = dimensions, complexity = 0;
    return reinterpret_cast<Array*>(MXCREATENUMERICARRAY700(&n, sizes, &class_id, &complexity));
}
Array* create_double_matrix(int64_t rows, int64_t columns) {
    const mx_int m = static_cast<mx_int>(rows), n = static_cast<mx_int>(columns), complexity = 0;
    return reinterpret_cast<Array*>(MXCREATEDOUBLEMATRIX700(&m, &n, &complexity));
}
void destroy(Array* a) {
    const mx_pointer h = handle(a);
    MXDESTROYARRAY(&h);
}

// Work memory from the C runtime the module links anyway: its width is
// size_t's, with nothing about the host to assume.
void* allocate(std::size_t bytes) { return std::malloc(bytes); }
void release(void* p) { std::free(p); }

void raise(const char* id, const char* message) {
    MEXERRMSGIDANDTXT(id, message, static_cast<mx_int>(std::strlen(id)),
                      static_cast<mx_int>(std::strlen(message)));
}

}  // namespace host

extern "C" void MEXFUNCTION(const mx_int* nlhs, mx_pointer* plhs, const mx_int* nrhs,
                            const mx_pointer* prhs) {
    mexapi::Call call;
    call.name = mexapi::module_name;
    call.inputs = nrhs != nullptr && *nrhs > 0 ? *nrhs : 0;
    call.in = reinterpret_cast<const host::Array* const*>(prhs);
    call.requested = nlhs != nullptr && *nlhs > 0 ? *nlhs : 0;
    call.slots = call.requested > 1 ? call.requested : 1;  // the host always provides one
    call.out = reinterpret_cast<host::Array**>(plhs);
    static_assert(sizeof(mx_pointer) == sizeof(host::Array*), "handles are pointer-sized");

    mexapi::Refusal refusal;
    if (!mexapi::module_main(call, refusal)) host::raise(refusal.id, refusal.message);
}
