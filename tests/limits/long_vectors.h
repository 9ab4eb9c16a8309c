// tests/limits/long_vectors.h - what the large-count tests share: the lengths
// they run at, where they start, the calls' query arguments, and the check of
// a result region.
//
// A kernel is started near the end of a query vector of each length (its
// loops then take their last steps as in a whole call) and writes into a
// repeated region of that length; the region's file starts out filled with a
// marker. Afterwards the results from the start on must be the reference's,
// and every other element of the file must still hold the marker: nothing
// was written anywhere else (the written part is shorter than the period, so
// no two of its elements share the file).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>

#include "limits/repeated_region.h"
#include "reference/bits.h"

namespace limits_test {

// 2^31 - 1, the longest vector the modules accept, and lengths whose last
// block, chunk (64 values) or tile (1024 values here) is full, one short or
// one over.
inline const int32_t long_lengths[] = {INT32_MAX,        INT32_MAX - 1,   INT32_MAX - 7,
                                       INT32_MAX - 62,   INT32_MAX - 63,  INT32_MAX - 64,
                                       INT32_MAX - 1023, INT32_MAX - 1024};

// Where the kernels start: about 2000 values before the end, at a multiple of
// every block, chunk and tile length (so each path starts exactly there).
inline int32_t start_of(int32_t length) { return (length - 2000) / 1024 * 1024; }

// The first value's bits are a NaN no arithmetic produces.
inline double marker() {
    const uint64_t bits = 0x7ff4c0ffee000001ull;
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

inline void fill_file(const RepeatedRegion& region, double value) {
    for (uint64_t j = 0; j < RepeatedRegion::period; ++j) region.file()[j] = value;
}

// The query region's values: uniform in [lo, hi], the same for every run.
inline void fill_queries(const RepeatedRegion& region, double lo, double hi) {
    std::mt19937_64 engine(20261225);
    std::uniform_real_distribution<double> draw(lo, hi);
    for (uint64_t j = 0; j < RepeatedRegion::period; ++j) region.file()[j] = draw(engine);
}

// The calls the tests make (D = 2): one query vector after the scalar, or
// the first or the second of a query grid, the other holding one value.
struct LongQuery {
    const char* name;
    int queries;
    int long_query;  // which query vector is long
    int long_dim() const { return queries == 1 ? 1 : long_query; }
};

// The query arguments of such a call: the vectors, their lengths and the
// first value each evaluates; the long one holds `values`, `length` of them,
// from `start` on, the other the one value `other`.
struct QueryArguments {
    const double* q[2];
    int32_t m[2];
    int32_t first[2];
    QueryArguments(const LongQuery& layout, const double* values, const double* other,
                   int32_t length, int32_t start)
        : q{values, other}, m{length, 1}, first{start, 0} {
        if (layout.queries == 2 && layout.long_query == 1) {
            q[0] = other;
            q[1] = values;
            m[0] = 1;
            m[1] = length;
            first[0] = 0;
            first[1] = start;
        }
    }
};

// The two coordinates of result i (D = 2): with one query vector the scalar,
// then value i of the long vector; with two, value i of the long one
// (long_query 0 or 1) beside the other's only value.
inline void point_of(int queries, int long_query, double scalar, double other, double value,
                     double* x) {
    if (queries == 1) {
        x[0] = scalar;
        x[1] = value;
    } else {
        x[long_query] = value;
        x[1 - long_query] = other;
    }
}

// Results [from, length) hold expected(i) bit for bit, every other file
// element the marker.
inline void expect_only(const RepeatedRegion& results, int32_t from, int32_t length,
                        const std::function<double(int32_t)>& expected) {
    for (int32_t i = from; i < length; ++i) {
        const double want = expected(i);
        ASSERT_TRUE(test_bits::same_bits(results.data()[i], want))
            << "result " << i << ": " << test_bits::show(results.data()[i]) << ", reference "
            << test_bits::show(want);
    }
    const uint64_t mark = test_bits::bits_of(marker());
    uint64_t untouched = 0;
    for (uint64_t j = 0; j < RepeatedRegion::period; ++j)
        untouched += test_bits::bits_of(results.file()[j]) == mark;
    EXPECT_EQ(untouched, RepeatedRegion::period - static_cast<uint64_t>(length - from))
        << "results written outside [" << from << ", " << length << ")";
}

}  // namespace limits_test
