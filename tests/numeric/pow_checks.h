// tests/numeric/pow_checks.h - the checks of numeric::pow, runnable with or
// without GTest (the 32-bit build has no GTest).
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
Outcome integer_exponents_typical();   // 200,000 cases, |x| <= 1.3, n in -40..40
Outcome integer_exponents_wide();      // x anywhere, results near overflow/underflow
Outcome integer_exponents_ties();      // exact midpoints, normal and subnormal
Outcome integer_exponents_large();     // |n| beyond the double-double range
// The table of C99 Annex F special cases (signed zeros compared by bits).
Outcome special_cases();
// numeric::integer_powers against separate numeric::pow calls, bitwise.
Outcome integer_powers_match_pow();
// The rows of the committed reference file (x, y, high-precision x^y):
// integer y exactly, other y within max_ulps; *worst gets the largest error.
Outcome reference_file(const char* path, double max_ulps, double* worst);
// A hash of 2,000,000 results on a fixed grid, and the value every build
// must reproduce.
std::uint64_t grid_hash();
constexpr std::uint64_t kGridHash = 0x60e57cf6e9bf427cull;

}  // namespace pow_checks
