/*
 * Turns the inputs of a call into 32-bit sizes and double values, or into a refusal whose message
 * names the input at fault. check_call has to pass first, because the readers after it index the
 * inputs without checking that position k was given. Sizes come from the host as 64-bit values and
 * are compared with the limit before they are narrowed. A caller goes on only when a check returns
 * true.
 */
#include "mexapi/inputs.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "mexapi/extent_product.h"

namespace mexapi {
namespace {

constexpr int64_t size_limit = INT32_MAX;

// Positions count from 1, so input 1 is call.in[0]; k must lie within the inputs given.
const host::Array* input(const Call& call, int k) { return call.in[k - 1]; }

bool fits(const Call& call, Refusal& refusal, int64_t value, int k, const char* role) {
    if (value <= size_limit) return true;
    return refuse(call, refusal, "sizeTooLarge",
                  "input %d (%s) has a size of %lld, beyond the largest size 2147483647.", k, role,
                  static_cast<long long>(value));
}

}  // namespace

// NaN and Inf are spelled out: C libraries print them differently.
Number::Number(double x) {
    if (std::isnan(x)) {
        std::snprintf(text, sizeof text, "NaN");
        return;
    }
    if (std::isinf(x)) {
        std::snprintf(text, sizeof text, x > 0 ? "Inf" : "-Inf");
        return;
    }
    // The bound also keeps the text short: at most 16 digits and a sign.
    if (x == std::trunc(x) && std::fabs(x) < 9007199254740992.0) {  // 2^53: whole numbers in full
        std::snprintf(text, sizeof text, "%.0f", x);
        return;
    }
    // Tries ever more digits until the text reads back as x: 0.25 fails at one digit and stops at
    // two. Seventeen digits are enough for every double.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, x);
        if (std::strtod(text, nullptr) == x) return;
    }
}

bool check_call(const Call& call, Refusal& refusal, int inputs, int outputs) {
    if (call.inputs < inputs)
        return refuse(call, refusal, "notEnoughInputs", "%d %s needed, %d %s given.", inputs,
                      plural(inputs, "input is", "inputs are"), call.inputs,
                      plural(call.inputs, "was", "were"));
    if (call.requested > outputs)
        return refuse(call, refusal, "tooManyOutputs",
                      "at most %d %s can be returned, %d %s asked for.", outputs,
                      plural(outputs, "output", "outputs"), call.requested,
                      plural(call.requested, "was", "were"));
    // Runs after the count check, so each k has an entry to read. Inputs past the required ones
    // are not examined.
    for (int k = 1; k <= inputs; ++k) {
        const host::Array* a = input(call, k);
        if (a == nullptr || !host::is_real_double(a))
            return refuse(call, refusal, "notRealDouble",
                          "input %d must be a real, full double array.", k);
    }
    return true;
}

bool columns_size(const Call& call, Refusal& refusal, int k, const char* role, int32_t& size) {
    const int64_t n = host::columns(input(call, k));
    if (!fits(call, refusal, n, k, role)) return false;
    // A 0 x 5 array has 5 columns but no values, so it is refused here; a 3 x 4 array gives 4 and
    // holds 12.
    if (!holds_values(call, refusal, k, role, n)) return false;
    size = static_cast<int32_t>(n);
    return true;
}

bool leading_sizes(const Call& call, Refusal& refusal, int k, int count, const char* role,
                   int32_t* sizes) {
    // Room for 8 extents, so count must not exceed 8.
    int64_t extents[8];
    host::leading_dimensions(input(call, k), count, extents);
    for (int i = 0; i < count; ++i) {
        if (!fits(call, refusal, extents[i], k, role)) return false;
        // Stored one at a time: a refusal at a later extent leaves the earlier entries already
        // written.
        sizes[i] = static_cast<int32_t>(extents[i]);
    }
    return true;
}

// Unlike columns_size, this does not check how many values the input holds, and 0 rows are
// accepted.
bool rows_size(const Call& call, Refusal& refusal, int k, const char* role, int32_t& size) {
    const int64_t m = host::rows(input(call, k));
    if (!fits(call, refusal, m, k, role)) return false;
    size = static_cast<int32_t>(m);
    return true;
}

bool scalar_value(const Call& call, Refusal& refusal, int k, const char* role, double& value) {
    if (host::elements(input(call, k)) < 1)
        return refuse(call, refusal, "emptyInput", "input %d (%s) is empty; it needs a value.", k,
                      role);
    value = host::scalar(input(call, k));
    return true;
}

bool holds_values(const Call& call, Refusal& refusal, int k, const char* role, int64_t count) {
    const int64_t held = host::elements(input(call, k));
    if (held >= count) return true;
    return refuse(call, refusal, "arrayTooShort", "input %d (%s) holds %lld %s, %lld %s needed.", k,
                  role, static_cast<long long>(held), plural(held, "value", "values"),
                  static_cast<long long>(count), plural(count, "is", "are"));
}

bool size_product(const Call& call, Refusal& refusal, const int32_t* sizes, int count,
                  const char* what, int32_t& product) {
    // An empty extent empties the array, whatever the others.
    const int64_t p = extent_product(sizes, sizes + count);
    // An overflowing product arrives as INT64_MAX and is refused here too. Sizes 50000 and 50000
    // give 2500000000, also refused; with a 0 beside them the product is 0 and passes.
    if (p > size_limit)
        return refuse(call, refusal, "sizeTooLarge",
                      "the %s would have more than 2147483647 elements.", what);
    product = static_cast<int32_t>(p);
    return true;
}

}  // namespace mexapi
