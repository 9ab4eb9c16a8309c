// tests/registry/size_inputs.h - inputs at the 32-bit limits for the
// families' size cases and faults. The emulation stores every element, so no
// input can hold 2^28 doubles: the limits are reached by sizes that come from
// several small inputs (grid lengths, query lengths, orders against the table
// order) or from extents held by an array with no elements (an extent of 0
// after those read).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "tests/registry/family_testing.h"

namespace size_inputs {

using family_testing::CallInputs;
using fuzz_calls::Arg;
using fuzz_calls::double_arg;

inline std::vector<double> ramp(int64_t n) {
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int64_t i = 0; i < n; ++i) v[i] = static_cast<double>(i);
    return v;
}

// A real double array whose values are not kept for the check that a call
// leaves its inputs alone: these are large, and the size cases are refused.
inline Arg array(const std::vector<int32_t>& dims, const std::vector<double>& values) {
    Arg a;
    a.h = testhost::make_double(dims, values);
    return a;
}

inline Arg long_row(int32_t n) { return array({1, n}, ramp(n)); }
inline Arg long_column(int32_t n) { return array({n, 1}, {}); }
// `count` extents read (`leading`, then 1), then an extent of 0.
inline Arg empty_with(std::vector<int32_t> leading, int count) {
    leading.resize(static_cast<std::size_t>(count), 1);
    leading.push_back(0);
    return array(leading, {});
}

// Two query vectors from input `first` (1-based) whose lengths' product
// passes 2^31 - 1.
inline std::function<void(CallInputs&)> two_long_queries(int first) {
    return [first](CallInputs& c) {
        c.replace(first, double_arg({65536, 1}, {}));
        c.replace(first + 1, double_arg({32769, 1}, {}));
    };
}

// Two query vectors (from input query1 on) of 65536 x 32769 points, past
// 2^31 - 1, and on 32-bit builds 2^29 + 2^15 points, whose bytes are past
// 32 bits.
inline void query_grid_cases(std::function<void(CallInputs&)> small_call, int query1,
                             std::vector<family_testing::SizeCase>& out) {
    out.push_back(
        {"sizeTooLarge", "a query grid of 65536 x 32769", [small_call, query1](CallInputs& in) {
             small_call(in);
             in.replace(query1, long_column(65536));
             in.replace(query1 + 1, long_column(32769));
         }});
    out.push_back({"outOfMemory", "results of 2^29 + 2^15 points",
                   [small_call, query1](CallInputs& in) {
                       small_call(in);
                       in.replace(query1, long_column(32768));
                       in.replace(query1 + 1, long_column(16385));
                   },
                   true});
}

}  // namespace size_inputs
