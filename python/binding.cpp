// The binding for CPython and numpy: the thin layer's operations over numpy
// arrays, and one Python function per module, all in the extension _gridmex.
//
// How an argument reads as a host array:
//   - an ndarray of float64 with two or more dimensions has the host's
//     extents: shape[0] rows, the product of the others as columns, values
//     in column-major order (V[i1, i2, ...] is the node at (i1, i2, ...)).
//     A Fortran-ordered, aligned, native array is read in place; any other is
//     copied once into Fortran order before the entry runs;
//   - a 1-D float64 array is a vector in every role: n rows and n columns,
//     n values, so that it serves as a grid vector and as a query vector;
//   - a Python float (numpy.float64 too) or a 0-d float64 array is a scalar;
//   - anything else (lists, ints, float32, complex, other objects) is not a
//     real double array, and the entry refuses it (notRealDouble).
// Outputs are Fortran-ordered float64 arrays of the extents the entry asks
// for; a query vector's result is 1-D (m,).
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#include <numpy/arrayobject.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mexapi/call.h"
#include "mexapi/host.h"
#include "python_modules.h"

namespace host {

struct Array {
    PyObject* owner = nullptr;  // the ndarray holding the values (a reference of ours)
    double* values = nullptr;
    double held = 0;            // a Python float's value
    bool real_double = false;
    int count = 2;              // entries of the dimension vector (>= 2)
    int64_t extents[NPY_MAXDIMS] = {1, 1};
    int64_t row_count = 1, column_count = 1, element_count = 1;
};

}  // namespace host

namespace {

// The one call in progress (the interpreter lock is held throughout).
struct CallContext {
    bool vector_matrices;  // an m x 1 matrix output is a query vector's result: 1-D
};
CallContext* current = nullptr;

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
    PyArrayObject* arr = reinterpret_cast<PyArrayObject*>(array);
    a->owner = array;
    a->values = static_cast<double*>(PyArray_DATA(arr));
    a->real_double = true;
    return a;
}

}  // namespace

namespace host {

double* data(const Array* a) { return a->values; }
int64_t rows(const Array* a) { return a->row_count; }
int64_t columns(const Array* a) { return a->column_count; }
int64_t elements(const Array* a) { return a->element_count; }
int dimension_count(const Array* a) { return a->count; }
void leading_dimensions(const Array* a, int count, int64_t* extents) {
    for (int i = 0; i < count; ++i) extents[i] = i < a->count ? a->extents[i] : 1;
}
double scalar(const Array* a) { return a->values[0]; }
bool is_real_double(const Array* a) { return a->real_double; }

void copy_from(const Array* a, double* destination, int64_t count) {
    std::memcpy(destination, a->values, static_cast<std::size_t>(count) * sizeof(double));
}
void copy_to(const double* source, Array* a, int64_t count) {
    std::memcpy(a->values, source, static_cast<std::size_t>(count) * sizeof(double));
}

int32_t double_class() { return NPY_DOUBLE; }

Array* create_numeric(int dimensions, const int64_t* extents, int32_t class_id) {
    npy_intp sizes[NPY_MAXDIMS];
    if (dimensions < 1 || dimensions > NPY_MAXDIMS) return nullptr;
    for (int i = 0; i < dimensions; ++i) sizes[i] = static_cast<npy_intp>(extents[i]);
    while (dimensions > 2 && sizes[dimensions - 1] == 1) --dimensions;  // as the host lists them
    return wrap_output(PyArray_ZEROS(dimensions, sizes, class_id, /*fortran=*/1));
}
Array* create_double_matrix(int64_t rows, int64_t columns) {
    npy_intp sizes[2] = {static_cast<npy_intp>(rows), static_cast<npy_intp>(columns)};
    const int dimensions = current != nullptr && current->vector_matrices && columns == 1 ? 1 : 2;
    return wrap_output(PyArray_ZEROS(dimensions, sizes, NPY_DOUBLE, /*fortran=*/1));
}
void destroy(Array* a) {
    Py_XDECREF(a->owner);
    delete a;
}

void* allocate(std::size_t bytes) { return std::malloc(bytes); }
void release(void* p) { std::free(p); }

// Refusals are raised by the caller of the entry (call_module), never from
// inside it.
void raise(const char*, const char*) {}

}  // namespace host

namespace {

PyObject* refused_type = nullptr;  // gridmex.Refused

// Reads one argument as a host array; false (with a Python error) only when
// the copy into Fortran order cannot be made.
bool read_argument(PyObject* object, host::Array& a) {
    if (PyArray_Check(object)) {
        PyArrayObject* arr = reinterpret_cast<PyArrayObject*>(object);
        if (PyArray_TYPE(arr) != NPY_DOUBLE) return true;  // refused by the entry
        const int nd = PyArray_NDIM(arr);
        const npy_intp* shape = PyArray_DIMS(arr);
        int64_t n = 1;
        for (int i = 0; i < nd; ++i) n *= shape[i];
        a.element_count = n;
        if (nd == 0) {
            a.count = 2;
        } else if (nd == 1) {
            a.extents[0] = shape[0];
            a.row_count = a.column_count = shape[0];
        } else {
            for (int i = 0; i < nd; ++i) a.extents[i] = shape[i];
            a.count = nd;
            while (a.count > 2 && a.extents[a.count - 1] == 1) --a.count;  // as the host lists them
            a.row_count = shape[0];
            a.column_count = shape[0] == 0 ? 0 : n / shape[0];
            if (shape[0] == 0) {
                int64_t c = 1;
                for (int i = 1; i < nd; ++i) c *= shape[i];
                a.column_count = c;
            }
        }
        const bool in_place = PyArray_IS_F_CONTIGUOUS(arr) && PyArray_ISALIGNED(arr) &&
                              PyArray_ISNOTSWAPPED(arr);
        if (in_place) {
            Py_INCREF(object);
            a.owner = object;
        } else {
            a.owner = PyArray_FromAny(object, PyArray_DescrFromType(NPY_DOUBLE), 0, 0,
                                      NPY_ARRAY_F_CONTIGUOUS | NPY_ARRAY_ALIGNED, nullptr);
            if (a.owner == nullptr) return false;
        }
        a.values = static_cast<double*>(PyArray_DATA(reinterpret_cast<PyArrayObject*>(a.owner)));
        a.real_double = true;
        return true;
    }
    if (PyFloat_Check(object)) {
        a.held = PyFloat_AS_DOUBLE(object);
        a.values = &a.held;
        a.real_double = true;
    }
    return true;
}

void raise_refusal(const mexapi::Refusal& refusal) {
    const std::string text = std::string(refusal.id).substr(0, std::strcspn(refusal.id, ":")) +
                             ": " + refusal.message;
    PyObject* error = PyObject_CallFunction(refused_type, "s", text.c_str());
    if (error == nullptr) return;
    PyObject* id = PyUnicode_FromString(refusal.id);
    if (id != nullptr && PyObject_SetAttrString(error, "identifier", id) == 0)
        PyErr_SetObject(refused_type, error);
    Py_XDECREF(id);
    Py_DECREF(error);
}

// The number of outputs asked for: the keyword nargout, K by default.
bool read_nargout(const gridmex_python::Module& m, PyObject* const* args, Py_ssize_t nargs,
                  PyObject* kwnames, int& nargout) {
    nargout = m.k;
    if (kwnames == nullptr) return true;
    for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(kwnames); ++i) {
        PyObject* key = PyTuple_GET_ITEM(kwnames, i);
        if (PyUnicode_CompareWithASCIIString(key, "nargout") != 0) {
            PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%U'", m.name,
                         key);
            return false;
        }
        PyObject* value = args[nargs + i];
        const long n = PyLong_Check(value) && !PyBool_Check(value) ? PyLong_AsLong(value) : -1;
        if (n < 0 || n > 1000) {
            if (!PyErr_Occurred())
                PyErr_Format(PyExc_TypeError, "%s(): nargout must be an int from 0 to %d",
                             m.name, m.k);
            return false;
        }
        nargout = static_cast<int>(n);
    }
    return true;
}

PyObject* call_module(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    const auto& m = gridmex_python::modules[PyLong_AsLong(self)];
    int nargout;
    if (!read_nargout(m, args, nargs, kwnames, nargout)) return nullptr;
    if (nargs > 1000) {
        PyErr_Format(PyExc_TypeError, "%s(): too many arguments", m.name);
        return nullptr;
    }

    std::vector<host::Array> in(static_cast<std::size_t>(nargs));
    std::vector<const host::Array*> pointers(static_cast<std::size_t>(nargs));
    bool read = true;
    for (Py_ssize_t i = 0; i < nargs && read; ++i) {
        read = read_argument(args[i], in[i]);
        pointers[i] = &in[i];
    }

    constexpr int max_slots = 8;  // entries fill at most K <= 4 slots
    host::Array* out[max_slots] = {};
    mexapi::Call call;
    call.name = m.name;
    call.inputs = static_cast<int>(nargs);
    call.in = pointers.data();
    call.requested = nargout;
    call.slots = nargout < 1 ? 1 : nargout > max_slots ? max_slots : nargout;
    call.out = out;

    mexapi::Refusal refusal;
    bool done = false;
    if (read) {
        CallContext context{m.vector_matrices};
        current = &context;
        done = m.main(call, refusal);
        current = nullptr;
    }
    for (auto& a : in) Py_XDECREF(a.owner);
    if (!done) {
        for (host::Array* a : out)
            if (a != nullptr) host::destroy(a);
        if (read) raise_refusal(refusal);
        return nullptr;
    }

    const int filled = call.slots < m.k ? call.slots : m.k;
    PyObject* results[max_slots] = {};
    for (int k = 0; k < filled; ++k) {
        results[k] = out[k]->owner;  // the reference passes to the result
        out[k]->owner = nullptr;
        host::destroy(out[k]);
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
        definitions[i].ml_meth = reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(call_module));
        definitions[i].ml_flags = METH_FASTCALL | METH_KEYWORDS;
        definitions[i].ml_doc = docs[i].c_str();
        PyObject* index = PyLong_FromLong(i);
        if (index == nullptr) return nullptr;
        PyObject* package = PyUnicode_FromString("gridmex");
        PyObject* f = package == nullptr ? nullptr
                                         : PyCFunction_NewEx(&definitions[i], index, package);
        Py_XDECREF(package);
        Py_DECREF(index);
        return f;
    }
    PyErr_Format(PyExc_KeyError, "no module %s", name);
    return nullptr;
}

// empty(*args): does nothing; the cost of a call into an extension, for the
// benchmarks.
PyObject* empty(PyObject*, PyObject* const*, Py_ssize_t) { Py_RETURN_NONE; }

PyMethodDef methods[] = {
    {"function", function, METH_VARARGS, "function(name, doc): the Python function of a module."},
    {"empty", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(empty)), METH_FASTCALL,
     "empty(*args): returns None; the cost of an extension call."},
    {nullptr, nullptr, 0, nullptr}};

PyModuleDef module_definition = {PyModuleDef_HEAD_INIT, "_gridmex",
                                 "The modules' entries over numpy arrays (see the package gridmex).",
                                 -1, methods, nullptr, nullptr, nullptr, nullptr};

}  // namespace

PyMODINIT_FUNC PyInit__gridmex() {
    import_array();
    PyObject* module = PyModule_Create(&module_definition);
    if (module == nullptr) return nullptr;
    refused_type = PyErr_NewExceptionWithDoc(
        "gridmex.Refused",
        "A call the module refused before any output existed. `identifier` is the "
        "host's error identifier, NAME:reason (e.g. gridlin211:notEnoughInputs).",
        PyExc_ValueError, nullptr);
    if (refused_type == nullptr || PyModule_AddObjectRef(module, "Refused", refused_type) < 0) {
        Py_DECREF(module);
        return nullptr;
    }
    PyObject* table = PyTuple_New(gridmex_python::module_count);
    for (int i = 0; table != nullptr && i < gridmex_python::module_count; ++i) {
        const auto& m = gridmex_python::modules[i];
        const char q[2] = {m.q, 0};
        PyTuple_SET_ITEM(table, i, Py_BuildValue("(ssiis)", m.name, m.family, m.d, m.k, q));
    }
    if (table == nullptr || PyModule_AddObject(module, "modules", table) < 0) {
        Py_XDECREF(table);
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}
