// mexapi/host.h - the thin layer between the modules and their host.
//
// These are the only host operations the modules use. Each binding
// (octave_binding.cpp, matlab_binding.cpp) implements them for one host; the
// entry code and the pipeline above them are the same in every build.
//
// Sizes cross this layer as int64_t whatever the host's own width (Octave's are
// 64-bit, the MATLAB convention's 4-byte); the entries apply the 32-bit limits.
// Nothing here validates: callers check class and size before reading data.
#pragma once
#include <cstddef>
#include <cstdint>

namespace host {

struct Array;  // a host array, never looked into

double* data(const Array* a);  // real data, column-major
// The first `count` values of a, column-major and contiguous, for an entry
// that reads an input in place: data(a) where the host holds them so (every
// MATLAB-style host), else a copy of only those values that the binding
// keeps until the call ends; nullptr when that copy cannot be made.
const double* values(const Array* a, int64_t count);
// Where a's values lie when read as an extents[0] x ... x extents[count - 1]
// array (its first values in column-major order), for a kernel that takes
// strides: the value at (i_1, ..., i_count) is base[sum i_d * strides[d]],
// each stride (in values) >= 0. Returns base, or nullptr where the binding
// has no such strides without a copy: values() then gives the values
// column-major. The MATLAB-style hosts hold every array column-major, so
// they return nullptr and values() is data() there.
const double* strided_values(const Array* a, int count, const int32_t* extents, int64_t* strides);
int64_t rows(const Array* a);         // first extent
int64_t columns(const Array* a);      // product of the extents after the first
int64_t elements(const Array* a);     // product of all extents
int dimension_count(const Array* a);  // entries in the dimension vector (>= 2)
// The first `count` entries of the dimension vector; the host lists no
// trailing extents of 1, so entries past its dimension vector are 1.
void leading_dimensions(const Array* a, int count, int64_t* extents);
double scalar(const Array* a);        // first real element
bool is_real_double(const Array* a);  // class double, not complex, not sparse

// Copies between an array's data and private storage (the copying pipeline).
void copy_from(const Array* a, double* destination, int64_t count);
void copy_to(const double* source, Array* a, int64_t count);

int32_t double_class();  // class identifier of "double"
// New real arrays; nullptr when the host cannot provide one. create_numeric
// takes 1 to max_new_dimensions extents (the pipeline holds callers to it).
constexpr int max_new_dimensions = 16;
Array* create_numeric(int dimensions, const int64_t* extents, int32_t class_id);
Array* create_double_matrix(int64_t rows, int64_t columns);
void destroy(Array* a);

// Per-call memory; nullptr on failure.
void* allocate(std::size_t bytes);
void release(void* p);

// Raises the host's error. Hosts may leave by a long jump: call it last, with
// nothing left to release.
void raise(const char* id, const char* message);

}  // namespace host
