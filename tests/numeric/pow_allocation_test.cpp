// tests/numeric/pow_allocation_test.cpp - numeric::pow takes no heap memory,
// on the pairs that reach its slowest steps: a module must not fail (or, in
// the Windows modules, end its host) for want of memory inside a power.
//
// This executable replaces the global operator new with one that counts;
// the pairs are read first, and only the powers run while counting.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/pow.h"
#include "numeric/pow_accurate.h"
#include "numeric/pow_exact.h"
#include "tests/reference/case_lines.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

double from_bits(std::uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

struct Pair {
    double x, y;
};

std::vector<Pair> hard_pairs() {
    std::vector<Pair> pairs;
    for (const std::string& line : test_cases::case_lines(POW_HARD_CASES)) {
        std::istringstream fields(line);
        std::uint64_t x, y;
        if (fields >> std::hex >> x >> y) pairs.push_back({from_bits(x), from_bits(y)});
    }
    return pairs;
}

TEST(NumericPowMemory, NoStepAllocates) {
    const std::vector<Pair> pairs = hard_pairs();
    ASSERT_GT(pairs.size(), 7000u);
    double sink = 0.0;
    const long before = allocations.load();
    for (const Pair& p : pairs) sink += numeric::pow(p.x, p.y);
    // The largest precision of each step, which the chain of attempts may reach.
    int positive = 0;
    for (const Pair& p : pairs) {
        if (!(p.x > 0) || p.y == static_cast<double>(static_cast<std::int64_t>(p.y)) ||
            ++positive > 20)
            continue;
        double r;
        numeric::detail::pow_accurate_attempt(p.x, p.y, numeric::detail::kMaxAccuratePrecision, &r);
        sink += r;
    }
    // Exact powering with exponents whose enclosures need several attempts
    // (1 - 2^-53 to the 2^62 is finite: e^-512).
    for (std::int64_t n : {std::int64_t(901), std::int64_t(1) << 40, std::int64_t(1) << 62,
                           -(std::int64_t(1) << 62), std::int64_t(-75)})
        sink += numeric::detail::pow_integer_exact(2.0 - 0x1p-52, -1, n);
    const long after = allocations.load();
    EXPECT_EQ(after - before, 0) << "heap allocations during the powers";
    EXPECT_EQ(sink, sink);  // the results are used
}

}  // namespace
