// The binding for Octave's own extension interface. Inputs are Octave's
// values as they are; outputs are Octave arrays that the module writes and
// that are handed back without a copy. Octave raises when an array cannot be
// made: caught here, so that the module answers outOfMemory.
#include "mexapi/oct_binding.h"

#include <octave/oct.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "mexapi/call.h"
#include "mexapi/host.h"
#include "mexapi/outputs.h"
#include "mexapi/page_memory.h"

namespace host {

// An input (its value, and the full array read from it when the data is
// first asked for) or an output (the array made for it).
struct Array {
    const octave_value* value = nullptr;
    NDArray array;
    bool has_array = false;
};

namespace {

dim_vector dims(const Array* a) { return a->value != nullptr ? a->value->dims() : a->array.dims(); }

}  // namespace

double* data(const Array* a) {
    Array* w = const_cast<Array*>(a);
    if (!w->has_array) {  // inputs only: shares a full array's data, converts others
        w->array = w->value->array_value();
        w->has_array = true;
    }
    // An output's array is unshared, so this takes no copy; an input's data
    // is only read.
    return w->value != nullptr ? const_cast<double*>(w->array.data()) : w->array.fortran_vec();
}
// Held column-major, so read in place. An empty array may have no data at
// all, which is no failed copy: its values are never read.
const double* values(const Array* a, int64_t) {
    static const double nothing = 0;
    const double* p = data(a);
    return p != nullptr ? p : &nothing;
}
const double* strided_values(const Array*, int, const int32_t*, int64_t*) { return nullptr; }
int64_t rows(const Array* a) { return dims(a)(0); }
int64_t columns(const Array* a) {
    const dim_vector d = dims(a);
    int64_t n = 1;
    for (int i = 1; i < d.ndims(); ++i) n *= d(i);
    return n;
}
int64_t elements(const Array* a) {
    const dim_vector d = dims(a);
    int64_t n = 1;
    for (int i = 0; i < d.ndims(); ++i) n *= d(i);
    return n;
}
int dimension_count(const Array* a) { return dims(a).ndims(); }
void leading_dimensions(const Array* a, int count, int64_t* extents) {
    const dim_vector d = dims(a);
    for (int i = 0; i < count; ++i) extents[i] = i < d.ndims() ? d(i) : 1;
}
double scalar(const Array* a) { return data(a)[0]; }
bool is_real_double(const Array* a) {
    const octave_value& v = *a->value;
    return v.is_double_type() && v.isreal() && !v.issparse();
}

void copy_from(const Array* a, double* destination, int64_t count) {
    std::memcpy(destination, data(a), static_cast<std::size_t>(count) * sizeof(double));
}
void copy_to(const double* source, Array* a, int64_t count) {
    std::memcpy(data(a), source, static_cast<std::size_t>(count) * sizeof(double));
}

int32_t double_class() { return 0; }  // every output is double; the identifier is not used

namespace {

Array* make_output(const dim_vector& d) {
    try {
        std::unique_ptr<Array> a(new Array);
        a->array = NDArray(d);  // not filled: the module writes every element
        a->has_array = true;
        return a.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const octave::execution_exception&) {
        return nullptr;
    }
}

}  // namespace

Array* create_numeric(int dimensions, const int64_t* extents, int32_t) {
    dim_vector d;
    d.resize(dimensions < 2 ? 2 : dimensions);
    for (int i = 0; i < d.ndims(); ++i) d(i) = i < dimensions ? extents[i] : 1;
    return make_output(d);
}
Array* create_double_matrix(int64_t rows, int64_t columns) {
    return make_output(dim_vector(rows, columns));
}
void destroy(Array* a) { delete a; }

void* allocate(std::size_t bytes) { return mexapi::obtain_block(bytes); }
void release(void* p) { mexapi::return_block(p); }

void raise(const char* id, const char* message) {
    error_with_id(id, "%s: %s", mexapi::module_name, message);
}

}  // namespace host

namespace mexapi {
namespace {

// One call, with every array it makes owned here: false with the refusal,
// and nothing left, when the module refuses.
bool run(const octave_value_list& args, int nargout, Refusal& refusal, octave_value_list& result) {
    const int inputs = args.length();
    Call call;
    call.name = module_name;
    call.inputs = inputs;
    call.requested = nargout > 0 ? nargout : 0;
    call.slots = call.requested > 1 ? call.requested : 1;
    std::vector<host::Array> in_arrays(inputs);
    std::vector<const host::Array*> in(inputs);
    for (int k = 0; k < inputs; ++k) {
        in_arrays[k].value = &args(k);
        in[k] = &in_arrays[k];
    }
    std::vector<std::unique_ptr<host::Array>> out(call.slots);
    std::vector<host::Array*> slots(call.slots, nullptr);
    call.in = in.data();
    call.out = slots.data();

    bool done;
    try {
        done = module_main(call, refusal);
    } catch (const std::bad_alloc&) {  // Octave's conversion of an input
        done = out_of_memory(call, refusal);
    }
    for (int k = 0; k < call.slots; ++k) out[k].reset(slots[k]);
    if (!done) return false;
    for (int k = 0; k < call.slots; ++k)
        if (out[k]) result(k) = octave_value(out[k]->array);
    return true;
}

octave_value_list call_module(const octave_value_list& args, int nargout) {
    Refusal refusal;
    octave_value_list result;
    if (!run(args, nargout, refusal, result)) host::raise(refusal.id, refusal.message);
    return result;
}

}  // namespace

// What DEFUN_DLD's installer does, once for every module.
octave_function* oct_install(const octave::dynamic_library& library, bool relative,
                             const char* name, const char* doc) {
    octave::check_version(OCTAVE_API_VERSION, name);
    octave_dld_function* f = octave_dld_function::create(call_module, library, name, doc);
    if (relative) f->mark_relative();
    return f;
}

}  // namespace mexapi
