// tests/reference/random_numbers.h - the random numbers of the kernel tests:
// a seeded 64-bit Mersenne twister with the few draws the tests make. (The
// golden tables use their own splitmix64, whose numbers are the same on every
// library; these need only be the same from run to run.)
#pragma once
#include <cstdint>
#include <random>

namespace test_random {

class Random {
public:
    explicit Random(uint64_t seed) : engine_(seed) {}
    double uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(engine_);
    }
    int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }
    bool chance(double p) { return uniform(0.0, 1.0) < p; }

private:
    std::mt19937_64 engine_;
};

}  // namespace test_random
