// tests/numeric/pow_checks.h - the checks of numeric::pow, each a sweep over
// many cases; pow_test.cpp runs them in every tree.
//
// Each check prints its first few failures to stderr and returns how many
// cases it ran and how many failed.
#pragma once

#include <cstdint>

namespace pow_checks {

struct Outcome {
    long cases = 0;
    long failures = 0;
};

// Integer exponents, bitwise against exact_power::reference_pow:
Outcome integer_exponents_typical();  // 200,000 cases, |x| <= 1.3, n in -40..40
Outcome integer_exponents_wide();     // x anywhere, results near overflow/underflow
Outcome integer_exponents_ties();     // exact midpoints, normal and subnormal
Outcome integer_exponents_large();    // |n| beyond the double-double range
// The table of C99 Annex F special cases (signed zeros compared by bits).
Outcome special_cases();
// numeric::integer_powers against separate numeric::pow calls, bitwise.
Outcome integer_powers_match_pow();
// The rows of a committed table (bit patterns of x, y and x^y correctly
// rounded, then anything), bitwise: pow_cases.txt (pairs across the range)
// and pow_hard_cases.txt (exact results, midpoints, and pairs that reach
// the accurate step).
Outcome reference_file(const char* path);
// The rounding test of the double-double steps at its boundaries (near
// 1 - 2^-54 below a power of two, overflow, subnormal midpoints).
Outcome rounding_test_bounds();
// The accurate step alone at 32 to 4096 bits on pairs of that table that
// reach it: whatever it decides must be the table's value, and from 128 bits
// on it must decide.
Outcome accurate_step_precisions(const char* path);
// A hash of 2,000,000 results on a fixed grid, and the value every build
// must reproduce.
std::uint64_t grid_hash();
// (0x60e57cf6e9bf427c before half-integer powers were correctly rounded:
// 0.9065451636290909^17.5 and 1.0141878546963674^19.5 were one ulp high.)
constexpr std::uint64_t kGridHash = 0xf275b32da3f5e336ull;

}  // namespace pow_checks
