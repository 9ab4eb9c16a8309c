// mexapi/inputs.h - reading sizes and scalars from the inputs, by position.
//
// Every rule takes its size from the input the way the modules document it
// (Columns: number of columns; Leading dimensions: the first entries of the
// dimension vector; Value: the first element) and refuses, before anything is
// allocated, a call that would read an input the host did not provide, an
// input that is not a real double array, or more values than an input holds.
// Positions are counted from 1, as the user counts them.
#pragma once
#include <cstdint>

#include "mexapi/call.h"

namespace mexapi {

// At least `inputs` inputs, no more than `outputs` outputs asked for, and
// inputs 1..inputs real, full double arrays.
bool check_call(const Call& call, Refusal& refusal, int inputs, int outputs);

// Columns: the number of columns of input k (a row vector's length).
bool columns_size(const Call& call, Refusal& refusal, int k, const char* role, int32_t& size);

// Leading dimensions: the first `count` extents of input k (missing trailing
// extents are 1).
bool leading_sizes(const Call& call, Refusal& refusal, int k, int count, const char* role,
                   int32_t* sizes);

// The number of rows of input k (the direct form's length of a column).
bool rows_size(const Call& call, Refusal& refusal, int k, const char* role, int32_t& size);

// Value: the first element of input k.
bool scalar_value(const Call& call, Refusal& refusal, int k, const char* role, double& value);

// Input k holds at least `count` values.
bool holds_values(const Call& call, Refusal& refusal, int k, const char* role, int64_t count);

// Derived: the product of `count` sizes, refused unless it fits a signed 32-bit integer.
bool size_product(const Call& call, Refusal& refusal, const int32_t* sizes, int count,
                  const char* what, int32_t& product);

// For messages: `one` when n is 1, else `many` ("1 value", "2 values").
inline const char* plural(int64_t n, const char* one, const char* many) {
    return n == 1 ? one : many;
}

// For messages: x exactly as the user would type it back: whole numbers below
// 2^53 in full (3000000000), others as the shortest decimal that reads as x
// (0.1, 1e+300); NaN, Inf or -Inf.
struct Number {
    char text[32];
    explicit Number(double x);
};

}  // namespace mexapi
