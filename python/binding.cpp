// The binding for CPython and numpy: the thin layer's operations over numpy
// arrays, and one Python function per module, all in the extension _gridmex.
//
// How an argument reads as a host array:
//   - an ndarray has the host's extents: shape[0] rows, the product of the
//     others as columns, values in column-major order (V[i1, i2, ...] is the
//     node at (i1, i2, ...)), whatever its memory order or strides. Only the
//     values a module reads are touched: a Fortran-ordered, aligned, native
//     float64 array in place; node arrays of any non-negative strides in
//     place too where the entry takes strides (host::strided_values); any
//     other gathered from its strides (and converted) into the module's own
//     copy or into a copy of just those values (host::values);
//   - a 1-D array is a vector in every role: n rows and n columns, n values,
//     so that it serves as a grid vector and as a query vector;
//   - a Python float or int, a numpy scalar, a 0-d array: a scalar;
//   - lists and tuples: the array numpy makes of them;
//   - float64 values as they are; integer and boolean values converted when
//     a double holds them exactly; anything else (float32, complex, objects,
//     strings, masked arrays, an int no double holds) is not a real double
//     array, refused (notRealDouble) with a message naming what was passed.
//   - a query vector with more than one axis longer than 1 is refused
//     (notAVector): the hosts would read its first column.
// Outputs are Fortran-ordered float64 arrays of the extents the entry asks
// for; a result of one extent (a query vector's) is 1-D (m,), and so is a
// result whose extents come from a 1-D coordinate array.
//
// Nothing is shared between calls: each call's state is on its own stack.
// The interpreter lock is released while the entry runs and taken again only
// to create or destroy an output array.
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#include <numpy/arrayobject.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "mexapi/call.h"
#include "mexapi/extent_product.h"
#include "mexapi/host.h"
#include "numeric/lane_paths.h"
#include "python_modules.h"

namespace host {

struct Array {
    PyObject* owner = nullptr;   // the ndarray holding the values (a reference of ours)
    const char* base = nullptr;  // its first element (or &held)
    int nd = 0;                  // the ndarray's own dimensions and byte strides
    npy_intp shape[NPY_MAXDIMS] = {};
    npy_intp strides[NPY_MAXDIMS] = {};
    int type = NPY_DOUBLE;  // element type: float64, an integer or bool
    int item_size = 8;
    bool swapped = false;   // not in this machine's byte order
    bool in_place = false;  // column-major native float64: read where it is
    double held = 0;        // a Python number's value
    bool real_double = false;
    int count = 2;  // entries of the dimension vector (>= 2)
    int64_t extents[NPY_MAXDIMS] = {1, 1};
    int64_t row_count = 1, column_count = 1, element_count = 1;
    // Filled during the call (the entry sees the array as const).
    mutable double* copy = nullptr;  // host::values' copy of the first `copied` values
    mutable int64_t copied = 0;
    mutable int64_t inexact = -1;  // an integer read that no double holds: its index
};

}  // namespace host

namespace {

std::atomic<long long> copies_made{0};  // host::values' copies, for the tests

// The interpreter lock for the lifetime of this object, whether the thread
// holds it already or released it around the entry.
struct Interpreter {
    PyGILState_STATE state = PyGILState_Ensure();
    ~Interpreter() { PyGILState_Release(state); }
};

host::Array* wrap_output(PyObject* array) {
    if (array == nullptr) {
        PyErr_Clear();  // the entry refuses with outOfMemory
        return nullptr;
    }
    auto* a = new (std::nothrow) host::Array;
    if (a == nullptr) {
        Py_DECREF(array);
        return nullptr;
    }
    a->owner = array;
    a->base = static_cast<const char*>(PyArray_DATA(reinterpret_cast<PyArrayObject*>(array)));
    a->in_place = true;
    a->real_double = true;
    return a;
}

// One element as a double; `exact` is cleared when the double differs.
double element(const host::Array& a, const char* p, bool& exact) {
    const int size = a.item_size;
    unsigned char bytes[8];
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(p[a.swapped ? size - 1 - i : i]);
    if (a.type == NPY_DOUBLE) {
        double x;
        std::memcpy(&x, bytes, 8);
        return x;
    }
    if (a.type == NPY_BOOL) return bytes[0] != 0 ? 1.0 : 0.0;
    const bool is_signed = PyTypeNum_ISSIGNED(a.type);
    uint64_t u = 0;
    std::memcpy(&u, bytes, static_cast<std::size_t>(size));  // little end first on x86
    if (is_signed && size < 8 && (u >> (8 * size - 1)) != 0) u |= ~uint64_t{0} << (8 * size);
    if (is_signed) {
        const int64_t v = static_cast<int64_t>(u);
        const double x = static_cast<double>(v);
        if (x >= 9223372036854775808.0 || static_cast<int64_t>(x) != v) exact = false;
        return x;
    }
    const double x = static_cast<double>(u);
    if (x >= 18446744073709551616.0 || static_cast<uint64_t>(x) != u) exact = false;
    return x;
}

// The first `count` values of a in column-major order, converted, into
// destination, a run along the first axis at a time; an inexact conversion
// is noted in a.inexact.
template <class Convert>
void gather_runs(const host::Array& a, double* destination, int64_t count, Convert convert) {
    const char* p = a.base;
    if (a.nd == 0) {
        destination[0] = convert(p, 0);
        return;
    }
    if (a.shape[0] < 1) return;
    npy_intp index[NPY_MAXDIMS] = {};
    const npy_intp step = a.strides[0];
    for (int64_t i = 0; i < count;) {
        const int64_t run = count - i < a.shape[0] ? count - i : a.shape[0];
        for (int64_t j = 0; j < run; ++j) destination[i + j] = convert(p + j * step, i + j);
        i += run;
        for (int d = 1; d < a.nd; ++d) {  // the next run, the second axis fastest
            if (++index[d] < a.shape[d]) {
                p += a.strides[d];
                break;
            }
            p -= a.strides[d] * (a.shape[d] - 1);
            index[d] = 0;
        }
    }
}

// All of a float64 array whose smallest stride is not its first axis's (C
// order, say): tiles of `tile` neighbours in memory along that axis, run
// down the first axis together, so that reads go a cache line at a time.
// False where a has no such axis (the runs of gather_runs are then in order).
bool gather_tiles(const host::Array& a, double* destination) {
    constexpr npy_intp tile = 8;
    if (a.nd < 2 || a.element_count < 1) return false;
    int fast = 0;
    for (int d = 1; d < a.nd; ++d)
        if (a.shape[d] > 1 &&
            (a.shape[fast] <= 1 || std::llabs(a.strides[d]) < std::llabs(a.strides[fast])))
            fast = d;
    if (fast == 0 || a.shape[0] < 2) return false;
    int64_t place[NPY_MAXDIMS];  // column-major position steps of each axis
    place[0] = 1;
    for (int d = 1; d < a.nd; ++d) place[d] = place[d - 1] * a.shape[d - 1];
    npy_intp index[NPY_MAXDIMS] = {};  // of the axes other than 0 and fast
    for (;;) {
        const char* p = a.base;
        int64_t at = 0;
        for (int d = 1; d < a.nd; ++d) {
            p += index[d] * a.strides[d];
            at += index[d] * place[d];
        }
        for (npy_intp t0 = 0; t0 < a.shape[fast]; t0 += tile) {
            const npy_intp width = a.shape[fast] - t0 < tile ? a.shape[fast] - t0 : tile;
            const char* row = p + t0 * a.strides[fast];
            double* out = destination + at + t0 * place[fast];
            for (npy_intp i = 0; i < a.shape[0]; ++i, row += a.strides[0])
                for (npy_intp t = 0; t < width; ++t)
                    std::memcpy(out + i + t * place[fast], row + t * a.strides[fast],
                                sizeof(double));
        }
        int d = 1;
        for (; d < a.nd; ++d) {
            if (d == fast) continue;
            if (++index[d] < a.shape[d]) break;
            index[d] = 0;
        }
        if (d == a.nd) return true;
    }
}

void gather(const host::Array& a, double* destination, int64_t count) {
    if (count < 1) return;
    if (a.in_place) {
        std::memcpy(destination, a.base, static_cast<std::size_t>(count) * sizeof(double));
        return;
    }
    if (a.type == NPY_DOUBLE && !a.swapped) {
        if (count == a.element_count && gather_tiles(a, destination)) return;
        gather_runs(a, destination, count, [](const char* p, int64_t) {
            double x;
            std::memcpy(&x, p, sizeof x);
            return x;
        });
        return;
    }
    gather_runs(a, destination, count, [&a](const char* p, int64_t i) {
        bool exact = true;
        const double x = element(a, p, exact);
        if (!exact && a.inexact < 0) a.inexact = i;
        return x;
    });
}

}  // namespace

namespace host {

double* data(const Array* a) {
    if (a->in_place) return const_cast<double*>(reinterpret_cast<const double*>(a->base));
    return const_cast<double*>(values(a, a->element_count));
}
const double* values(const Array* a, int64_t count) {
    if (a->in_place) return reinterpret_cast<const double*>(a->base);
    if (a->copy != nullptr && a->copied >= count) return a->copy;
    std::free(a->copy);
    a->copy = static_cast<double*>(
        std::malloc(static_cast<std::size_t>(count > 0 ? count : 1) * sizeof(double)));
    a->copied = a->copy == nullptr ? 0 : count;
    if (a->copy == nullptr) return nullptr;
    gather(*a, a->copy, count);
    copies_made.fetch_add(1, std::memory_order_relaxed);
    return a->copy;
}
// Reads the array's axes in order as the extents' column-major layout: each
// extent runs along one axis of the array, several extents along one axis
// when their product fits it (a 1-D array of all the nodes), an axis left
// when the extents on it fill it. float64 in this machine's byte order,
// aligned, strides >= 0; anything else (an extent across two axes, negative
// strides) is left to values().
const double* strided_values(const Array* a, int count, const int32_t* extents, int64_t* strides) {
    if (a->owner == nullptr || a->type != NPY_DOUBLE || a->swapped || a->nd == 0 ||
        reinterpret_cast<uintptr_t>(a->base) % alignof(double) != 0)
        return nullptr;
    int axis = 0;
    int64_t within = 1;  // product of the extents already on this axis
    for (int d = 0; d < count; ++d) {
        const int64_t n = extents[d];
        if (n == 1) {
            strides[d] = 0;
            continue;
        }
        while (axis < a->nd && within == 1 && a->shape[axis] == 1) ++axis;
        // within * n > shape, without overflow (an empty array may list huge extents)
        if (axis >= a->nd || n > a->shape[axis] / within) return nullptr;
        const npy_intp bytes = a->strides[axis];
        if (bytes < 0 || bytes % static_cast<npy_intp>(sizeof(double)) != 0) return nullptr;
        strides[d] = bytes / static_cast<npy_intp>(sizeof(double)) * within;
        within *= n;
        if (within == a->shape[axis]) {
            ++axis;
            within = 1;
        }
    }
    return reinterpret_cast<const double*>(a->base);
}
int64_t rows(const Array* a) { return a->row_count; }
int64_t columns(const Array* a) { return a->column_count; }
int64_t elements(const Array* a) { return a->element_count; }
int dimension_count(const Array* a) { return a->count; }
void leading_dimensions(const Array* a, int count, int64_t* extents) {
    for (int i = 0; i < count; ++i) extents[i] = i < a->count ? a->extents[i] : 1;
}
double scalar(const Array* a) {
    double x = 0;
    gather(*a, &x, 1);
    return x;
}
bool is_real_double(const Array* a) { return a->real_double; }

void copy_from(const Array* a, double* destination, int64_t count) {
    gather(*a, destination, count);
}
void copy_to(const double* source, Array* a, int64_t count) {
    std::memcpy(const_cast<char*>(a->base), source,
                static_cast<std::size_t>(count) * sizeof(double));
}

int32_t double_class() { return NPY_DOUBLE; }

Array* create_numeric(int dimensions, const int64_t* extents, int32_t class_id) {
    npy_intp sizes[NPY_MAXDIMS];
    if (dimensions < 1 || dimensions > NPY_MAXDIMS) return nullptr;
    for (int i = 0; i < dimensions; ++i) sizes[i] = static_cast<npy_intp>(extents[i]);
    while (dimensions > 2 && sizes[dimensions - 1] == 1) --dimensions;  // as the host lists them
    Interpreter held;
    return wrap_output(PyArray_ZEROS(dimensions, sizes, class_id, /*fortran=*/1));
}
Array* create_double_matrix(int64_t rows, int64_t columns) {
    npy_intp sizes[2] = {static_cast<npy_intp>(rows), static_cast<npy_intp>(columns)};
    Interpreter held;
    return wrap_output(PyArray_ZEROS(2, sizes, NPY_DOUBLE, /*fortran=*/1));
}
void destroy(Array* a) {
    if (a->owner != nullptr) {
        Interpreter held;
        Py_DECREF(a->owner);
    }
    delete a;
}

void* allocate(std::size_t bytes) { return std::malloc(bytes); }
void release(void* p) { std::free(p); }

// Refusals are raised by the caller of the entry (call_module), never from
// inside it.
void raise(const char*, const char*) {}

}  // namespace host

namespace {

PyObject* refused_type = nullptr;       // gridmex.Refused
PyObject* masked_array_type = nullptr;  // numpy.ma.MaskedArray

void raise_refused(const char* id, const std::string& message) {
    const std::string text = std::string(id).substr(0, std::strcspn(id, ":")) + ": " + message;
    PyObject* error = PyObject_CallFunction(refused_type, "s", text.c_str());
    if (error == nullptr) return;
    PyObject* identifier = PyUnicode_FromString(id);
    if (identifier != nullptr && PyObject_SetAttrString(error, "identifier", identifier) == 0)
        PyErr_SetObject(refused_type, error);
    Py_XDECREF(identifier);
    Py_DECREF(error);
}

// "a str", "a numpy array of dtype complex128", for messages.
std::string described(PyObject* object, const char* what = nullptr) {
    std::string text;
    if (what != nullptr) {
        text = what;
    } else if (object == Py_None) {
        return "None";
    } else {
        PyObject* name = PyType_GetQualName(Py_TYPE(object));
        const char* n = name != nullptr ? PyUnicode_AsUTF8(name) : nullptr;
        text = std::string("a") + (n != nullptr && std::strchr("aeiou", n[0]) ? "n " : " ") +
               (n != nullptr ? n : "object");
        Py_XDECREF(name);
        PyErr_Clear();
    }
    if (object != nullptr && PyArray_Check(object)) {
        PyObject* dtype = PyObject_Str(
            reinterpret_cast<PyObject*>(PyArray_DESCR(reinterpret_cast<PyArrayObject*>(object))));
        const char* d = dtype != nullptr ? PyUnicode_AsUTF8(dtype) : nullptr;
        if (d != nullptr) text += std::string(" of dtype ") + d;
        Py_XDECREF(dtype);
        PyErr_Clear();
    }
    return text;
}

// An argument as the call reads it.
struct Argument {
    host::Array array;
    std::string refused_as;  // what it is, when not read as real double values
    bool one_dimensional = false;
};

bool convertible(int type) {
    return type == NPY_DOUBLE || type == NPY_BOOL || PyTypeNum_ISINTEGER(type);
}

// Sets the extents the host would list for an array of this shape.
void set_extents(Argument& argument, int nd, const npy_intp* shape) {
    host::Array& a = argument.array;
    a.element_count = mexapi::extent_product(shape, shape + nd);
    if (nd == 1) {
        a.extents[0] = shape[0];
        a.row_count = a.column_count = shape[0];
        argument.one_dimensional = true;
    } else if (nd >= 2) {
        for (int i = 0; i < nd; ++i) a.extents[i] = shape[i];
        a.count = nd;
        while (a.count > 2 && a.extents[a.count - 1] == 1) --a.count;  // as the host lists them
        a.row_count = shape[0];
        a.column_count = mexapi::extent_product(shape + 1, shape + nd);
    }
}

// An object of another kind with a shape of its own (a scipy sparse matrix)
// keeps those extents, as the hosts keep a sparse array's: an entry may read
// them before the class.
void read_foreign_shape(PyObject* object, Argument& argument) {
    PyObject* shape = PyObject_GetAttrString(object, "shape");
    if (shape == nullptr) {
        PyErr_Clear();
        return;
    }
    npy_intp extents[NPY_MAXDIMS];
    const Py_ssize_t nd = PyTuple_Check(shape) ? PyTuple_GET_SIZE(shape) : -1;
    bool read = nd >= 1 && nd <= NPY_MAXDIMS;
    for (Py_ssize_t i = 0; read && i < nd; ++i) {
        PyObject* e = PyTuple_GET_ITEM(shape, i);
        const long long v = PyLong_Check(e) ? PyLong_AsLongLong(e) : -1;
        if (v < 0 || PyErr_Occurred()) read = false;
        extents[i] = static_cast<npy_intp>(v);
    }
    PyErr_Clear();
    Py_DECREF(shape);
    if (read) set_extents(argument, static_cast<int>(nd), extents);
}

// Reads an ndarray's extents and strides (its values are read by the entry).
void read_ndarray(PyObject* object, Argument& argument) {
    host::Array& a = argument.array;
    PyArrayObject* arr = reinterpret_cast<PyArrayObject*>(object);
    a.type = PyArray_TYPE(arr);
    a.item_size = static_cast<int>(PyArray_ITEMSIZE(arr));
    const int nd = PyArray_NDIM(arr);
    const npy_intp* shape = PyArray_DIMS(arr);
    set_extents(argument, nd, shape);
    // An array of another kind keeps its extents, which the entries may read
    // before its class (a count of dimensions), as the hosts give them; its
    // values are never read.
    if (!convertible(a.type)) {
        argument.refused_as = described(object, "a numpy array");
        return;
    }
    a.nd = nd;
    for (int i = 0; i < nd; ++i) {
        a.shape[i] = shape[i];
        a.strides[i] = PyArray_STRIDES(arr)[i];
    }
    a.swapped = !PyArray_ISNOTSWAPPED(arr);
    a.in_place = a.type == NPY_DOUBLE && !a.swapped && PyArray_IS_F_CONTIGUOUS(arr) &&
                 PyArray_ISALIGNED(arr);
    a.base = static_cast<const char*>(PyArray_DATA(arr));
    Py_INCREF(object);
    a.owner = object;
    a.real_double = true;
}

// Reads one argument; false (with a Python error raised) only when making
// an array of a list or tuple fails.
bool read_argument(const char* name, PyObject* object, Argument& argument) {
    host::Array& a = argument.array;
    if (masked_array_type != nullptr &&
        PyObject_TypeCheck(object, reinterpret_cast<PyTypeObject*>(masked_array_type))) {
        argument.refused_as =
            "a numpy masked array, whose mask the modules would ignore "
            "(pass a.filled(value) or a.data)";
        read_foreign_shape(object, argument);
        return true;
    }
    if (PyArray_Check(object)) {
        read_ndarray(object, argument);
        return true;
    }
    if (PyFloat_Check(object)) {
        a.held = PyFloat_AS_DOUBLE(object);
    } else if (PyLong_Check(object)) {
        int overflow = 0;
        const long long v = PyLong_AsLongLongAndOverflow(object, &overflow);
        const double x = static_cast<double>(v);
        if (overflow != 0 || x >= 9223372036854775808.0 || static_cast<long long>(x) != v) {
            PyErr_Clear();
            PyObject* text = PyObject_Repr(object);
            const char* t = text != nullptr ? PyUnicode_AsUTF8(text) : nullptr;
            argument.refused_as = std::string("the int ") + (t != nullptr ? t : "?") +
                                  ", which no double holds exactly";
            Py_XDECREF(text);
            PyErr_Clear();
            return true;
        }
        a.held = x;
    } else if (PyList_Check(object) || PyTuple_Check(object) || PyArray_IsScalar(object, Generic)) {
        PyObject* array = PyArray_FromAny(object, nullptr, 0, 0, 0, nullptr);
        if (array == nullptr) {
            if (PyErr_ExceptionMatches(PyExc_MemoryError)) {
                PyErr_Clear();
                raise_refused((std::string(name) + ":outOfMemory").c_str(),
                              "not enough memory for this call.");
                return false;
            }
            PyErr_Clear();
            argument.refused_as = described(object) + " that numpy makes no array of";
            return true;
        }
        read_ndarray(array, argument);
        if (!argument.refused_as.empty())
            argument.refused_as =
                described(object) + " that numpy reads as " + described(array, "an array");
        Py_DECREF(array);  // read_ndarray holds its own reference
        return true;
    } else {
        argument.refused_as = described(object);
        read_foreign_shape(object, argument);
        return true;
    }
    a.base = reinterpret_cast<const char*>(&a.held);
    a.in_place = true;
    a.real_double = true;
    return true;
}

// The number of outputs asked for: the keyword nargout, K by default. Every
// int from 0 up is a request; beyond K the entry refuses it (tooManyOutputs).
bool read_nargout(const gridmex_python::Module& m, PyObject* const* args, Py_ssize_t nargs,
                  PyObject* kwnames, long long& nargout, PyObject*& object) {
    nargout = m.k;
    object = nullptr;
    if (kwnames == nullptr) return true;
    for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(kwnames); ++i) {
        PyObject* key = PyTuple_GET_ITEM(kwnames, i);
        if (PyUnicode_CompareWithASCIIString(key, "nargout") != 0) {
            PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%U'", m.name,
                         key);
            return false;
        }
        PyObject* value = args[nargs + i];
        object = value;
        if (!PyLong_Check(value) || PyBool_Check(value)) {
            PyErr_Format(PyExc_TypeError, "%s(): nargout must be an int, not %s", m.name,
                         Py_TYPE(value)->tp_name);
            return false;
        }
        int overflow = 0;
        nargout = PyLong_AsLongLongAndOverflow(value, &overflow);
        if (overflow > 0) nargout = LLONG_MAX;
        if (overflow < 0 || nargout < 0) {
            PyErr_Format(PyExc_ValueError, "%s(): nargout must be 0 or more, not %R", m.name,
                         value);
            return false;
        }
    }
    return true;
}

bool query_role(const char* role) { return std::strcmp(role, "query vector") == 0; }
bool coordinate_role(const char* role) {
    return std::strstr(role, "query") != nullptr || std::strstr(role, "coordinate") != nullptr;
}

// A query vector of more than one axis longer than 1: refused here, since the
// hosts' reading (its first column) would drop values without a word. One of
// a single long axis (a row, a column) is read as the vector of its values.
bool check_query_vectors(const gridmex_python::Module& m, std::vector<Argument>& in) {
    const mexapi::Signature& sig = m.signature;
    for (int g = 0; g < sig.group_count; ++g) {
        if (!query_role(sig.groups[g].role)) continue;
        for (int i = 0; i < sig.groups[g].count; ++i) {
            const int k = sig.index(g, i);
            if (k >= static_cast<int>(in.size()) || in[k].array.owner == nullptr) continue;
            host::Array& a = in[k].array;
            int long_axes = 0, along = 0;
            for (int d = 0; d < a.nd; ++d)
                if (a.shape[d] > 1) {
                    ++long_axes;
                    along = d;
                }
            if (long_axes < 2) {  // a row, a column or any single line: a vector of its values
                if (a.nd > 1) {
                    const npy_intp n = a.shape[along], stride = a.strides[along];
                    a.nd = 1;
                    a.shape[0] = n;
                    a.strides[0] = stride;
                    a.count = 2;
                    a.extents[0] = n;
                    a.extents[1] = 1;
                    a.row_count = a.column_count = n;
                    in[k].one_dimensional = true;
                }
                continue;
            }
            std::string shape;
            for (int d = 0; d < a.nd; ++d) shape += (d ? ", " : "") + std::to_string(a.shape[d]);
            raise_refused((std::string(m.name) + ":notAVector").c_str(),
                          "input " + std::to_string(k + 1) + " (query vector) has shape (" + shape +
                              "); a query vector has at most one axis longer than 1.");
            return false;
        }
    }
    return true;
}

// The entry's notRealDouble message, with what was passed in its place.
std::string refusal_message(const mexapi::Refusal& refusal, const std::vector<Argument>& in,
                            long long nargout, PyObject* nargout_object) {
    std::string message = refusal.message;
    const char* reason = std::strchr(refusal.id, ':');
    if (reason != nullptr && std::strcmp(reason, ":notRealDouble") == 0) {
        int k = 0;
        if (std::sscanf(refusal.message, "input %d", &k) == 1 && k >= 1 &&
            k <= static_cast<int>(in.size()) && !in[k - 1].refused_as.empty())
            message += " It is " + in[k - 1].refused_as + ".";
    }
    if (reason != nullptr && std::strcmp(reason, ":tooManyOutputs") == 0 && nargout > INT_MAX) {
        const char* asked = std::strstr(message.c_str(), ", ");
        PyObject* text = nargout_object != nullptr ? PyObject_Str(nargout_object) : nullptr;
        const char* t = text != nullptr ? PyUnicode_AsUTF8(text) : nullptr;
        if (asked != nullptr && t != nullptr)
            message = message.substr(0, static_cast<std::size_t>(asked - message.c_str())) +
                      ", nargout=" + t + " was asked for.";
        Py_XDECREF(text);
        PyErr_Clear();
    }
    return message;
}

// A result of (N, 1) made (N,): a result of one extent, or one whose extents
// come from a 1-D coordinate array.
PyObject* shaped(const gridmex_python::Module& m, const std::vector<Argument>& in, PyObject* r) {
    PyArrayObject* arr = reinterpret_cast<PyArrayObject*>(r);
    if (PyArray_NDIM(arr) != 2 || PyArray_DIMS(arr)[1] != 1) return r;
    const mexapi::Signature& sig = m.signature;
    bool one_d = sig.output_extents == 1;
    for (int g = 0; g < sig.group_count && !one_d; ++g) {
        const auto& group = sig.groups[g];
        if (group.count < 1 || group.reading != mexapi::Reading::leading) continue;
        if (group.extents == sig.output_extents && coordinate_role(group.role)) {
            const int k = sig.index(g);
            one_d = k < static_cast<int>(in.size()) && in[k].one_dimensional;
        }
        break;  // only the first group read by its extents gives a shape
    }
    if (!one_d) return r;
    npy_intp n = PyArray_DIMS(arr)[0];
    PyArray_Dims dims = {&n, 1};
    PyObject* vector = PyArray_Newshape(arr, &dims, NPY_FORTRANORDER);
    Py_DECREF(r);
    return vector;
}

PyObject* call_module(const gridmex_python::Module& m, PyObject* const* args, Py_ssize_t nargs,
                      PyObject* kwnames) {
    long long nargout;
    PyObject* nargout_object;
    if (!read_nargout(m, args, nargs, kwnames, nargout, nargout_object)) return nullptr;
    if (nargs > 1000) {
        PyErr_Format(PyExc_TypeError, "%s(): too many arguments", m.name);
        return nullptr;
    }

    std::vector<Argument> in(static_cast<std::size_t>(nargs));
    std::vector<const host::Array*> pointers(static_cast<std::size_t>(nargs));
    bool read = true;
    for (Py_ssize_t i = 0; i < nargs && read; ++i) {
        read = read_argument(m.name, args[i], in[i]);
        pointers[i] = &in[i].array;
    }
    read = read && check_query_vectors(m, in);

    constexpr int max_slots = 8;  // entries fill at most K <= 4 slots
    host::Array* out[max_slots] = {};
    mexapi::Call call;
    call.name = m.name;
    call.inputs = static_cast<int>(nargs);
    call.in = pointers.data();
    call.requested = nargout > INT_MAX ? INT_MAX : static_cast<int>(nargout);
    call.slots = nargout < 1 ? 1 : nargout > max_slots ? max_slots : static_cast<int>(nargout);
    call.out = out;

    mexapi::Refusal refusal;
    bool done = false;
    if (read) {
        Py_BEGIN_ALLOW_THREADS done = m.main(call, refusal);
        Py_END_ALLOW_THREADS
    }
    int64_t inexact = -1;
    int inexact_input = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        host::Array& a = in[i].array;
        if (a.inexact >= 0 && inexact < 0) {
            inexact = a.inexact;
            inexact_input = static_cast<int>(i) + 1;
        }
        std::free(a.copy);
        Py_XDECREF(a.owner);
    }
    const int filled = !done ? 0 : call.slots < m.k ? call.slots : m.k;
    if (!done || inexact >= 0) {
        for (host::Array* a : out)
            if (a != nullptr) host::destroy(a);
        if (done)
            raise_refused((std::string(m.name) + ":notRealDouble").c_str(),
                          "input " + std::to_string(inexact_input) + " holds an integer at index " +
                              std::to_string(inexact) +
                              " (in column-major order) that no double "
                              "holds exactly.");
        else if (read)
            raise_refused(refusal.id, refusal_message(refusal, in, nargout, nargout_object));
        return nullptr;
    }

    PyObject* results[max_slots] = {};
    for (int k = 0; k < filled; ++k) {
        results[k] = out[k]->owner;  // the reference passes to the result
        out[k]->owner = nullptr;
        host::destroy(out[k]);
    }
    for (int k = 0; k < filled; ++k)
        if (results[k] != nullptr) results[k] = shaped(m, in, results[k]);
    for (int k = 0; k < filled; ++k)
        if (results[k] == nullptr) {
            for (int j = 0; j < filled; ++j) Py_XDECREF(results[j]);
            return nullptr;
        }
    if (filled == 1) return results[0];
    PyObject* tuple = PyTuple_New(filled);
    if (tuple == nullptr) {
        for (int k = 0; k < filled; ++k) Py_DECREF(results[k]);
        return nullptr;
    }
    for (int k = 0; k < filled; ++k) PyTuple_SET_ITEM(tuple, k, results[k]);
    return tuple;
}

// One C function per module, so that each Python function is a plain
// built-in function of _gridmex (help() shows no `self`).
template <int I>
PyObject* call_at(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    return call_module(gridmex_python::modules[I], args, nargs, kwnames);
}
using Entry = PyObject* (*)(PyObject*, PyObject* const*, Py_ssize_t, PyObject*);
template <std::size_t... I>
constexpr std::array<Entry, sizeof...(I)> entries_of(std::index_sequence<I...>) {
    return {&call_at<static_cast<int>(I)>...};
}
constexpr auto entries = entries_of(std::make_index_sequence<gridmex_python::module_count>());

PyObject* extension = nullptr;  // _gridmex, the functions' module

// One method definition per module, its text filled in by function().
PyMethodDef definitions[gridmex_python::module_count];
std::string docs[gridmex_python::module_count];

// function(name, doc): the Python function of a module, with its help text.
PyObject* function(PyObject*, PyObject* args) {
    const char* name;
    const char* doc;
    if (!PyArg_ParseTuple(args, "ss", &name, &doc)) return nullptr;
    for (int i = 0; i < gridmex_python::module_count; ++i) {
        if (std::strcmp(gridmex_python::modules[i].name, name) != 0) continue;
        docs[i] = doc;
        definitions[i].ml_name = gridmex_python::modules[i].name;
        definitions[i].ml_meth =
            reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(entries[i]));
        definitions[i].ml_flags = METH_FASTCALL | METH_KEYWORDS;
        definitions[i].ml_doc = docs[i].c_str();
        PyObject* package = PyUnicode_FromString("gridmex");
        PyObject* f =
            package == nullptr ? nullptr : PyCFunction_NewEx(&definitions[i], extension, package);
        Py_XDECREF(package);
        return f;
    }
    PyErr_Format(PyExc_KeyError, "no module %s", name);
    return nullptr;
}

// empty(*args): does nothing; the cost of a call into an extension, for the
// benchmarks.
PyObject* empty(PyObject*, PyObject* const*, Py_ssize_t) { Py_RETURN_NONE; }

// copies(): how many copies of inputs host::values has made in this process,
// for the tests that check that an array is read in place.
PyObject* copies(PyObject*, PyObject*) { return PyLong_FromLongLong(copies_made.load()); }

// force_lane_path(n): every kernel takes lane path n (0 portable, 1 sse2,
// 2 avx2, where available; -1: the widest), for the tests that compare them.
PyObject* force_lane_path(PyObject*, PyObject* arg) {
    const long n = PyLong_AsLong(arg);
    if (n == -1 && PyErr_Occurred()) return nullptr;
    numeric::forced_lane_path.store(static_cast<int>(n));
    Py_RETURN_NONE;
}

PyMethodDef methods[] = {
    {"function", function, METH_VARARGS, "function(name, doc): the Python function of a module."},
    {"empty", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(empty)), METH_FASTCALL,
     "empty(*args): returns None; the cost of an extension call."},
    {"force_lane_path", force_lane_path, METH_O,
     "force_lane_path(n): the lane path every kernel takes (for tests; -1: the widest)."},
    {"copies", copies, METH_NOARGS,
     "copies(): the number of input copies made so far (arrays not read in place)."},
    {nullptr, nullptr, 0, nullptr}};

PyModuleDef module_definition = {
    PyModuleDef_HEAD_INIT,
    "_gridmex",
    "The modules' entries over numpy arrays (see the package gridmex).",
    -1,
    methods,
    nullptr,
    nullptr,
    nullptr,
    nullptr};

// The signature of a module as Python sees it: (role, count, reading, extents)
// per group, so that the package can name and describe the inputs.
PyObject* groups_of(const mexapi::Signature& s) {
    PyObject* groups = PyTuple_New(s.group_count);
    for (int g = 0; groups != nullptr && g < s.group_count; ++g)
        PyTuple_SET_ITEM(
            groups, g,
            Py_BuildValue("(sisi)", s.groups[g].role, s.groups[g].count,
                          mexapi::reading_name(s.groups[g].reading), s.groups[g].extents));
    return groups;
}

}  // namespace

PyMODINIT_FUNC PyInit__gridmex() {
    import_array();
    PyObject* module = PyModule_Create(&module_definition);
    if (module == nullptr) return nullptr;
    extension = module;  // borrowed: the module lives as long as the process
    refused_type = PyErr_NewExceptionWithDoc(
        "gridmex.Refused",
        "A call the module refused before any output existed. `identifier` is the "
        "host's error identifier, NAME:reason (e.g. gridlin211:notEnoughInputs).",
        PyExc_ValueError, nullptr);
    if (refused_type == nullptr || PyModule_AddObjectRef(module, "Refused", refused_type) < 0) {
        Py_DECREF(module);
        return nullptr;
    }
    PyObject* ma = PyImport_ImportModule("numpy.ma");
    masked_array_type = ma != nullptr ? PyObject_GetAttrString(ma, "MaskedArray") : nullptr;
    Py_XDECREF(ma);
    PyErr_Clear();
    PyObject* table = PyTuple_New(gridmex_python::module_count);
    for (int i = 0; table != nullptr && i < gridmex_python::module_count; ++i) {
        const auto& m = gridmex_python::modules[i];
        const char q[2] = {m.q, 0};
        PyTuple_SET_ITEM(
            table, i,
            Py_BuildValue("(ssiisN)", m.name, m.family, m.d, m.k, q, groups_of(m.signature)));
    }
    if (table == nullptr || PyModule_AddObject(module, "modules", table) < 0) {
        Py_XDECREF(table);
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}
