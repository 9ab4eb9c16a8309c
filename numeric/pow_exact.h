// numeric/pow_exact.h - the exact fallback of |x|^n (internal to numeric/).
//
// Bound: at most 4096 bits (kMaxExactPrecision in pow_exact.cpp), every
// number in a fixed array on the stack (about 3 KB), nothing on the heap.
#pragma once

#include <cstdint>

namespace numeric::detail {

// |x|^n correctly rounded, for |x| = m 2^e (m in [1, 2)), integer n != 0,
// |n| < 2^63, by multi-word interval arithmetic (see pow_exact.cpp).
double pow_integer_exact(double m, int e, std::int64_t n);

// The double nearest v * 2^exp (ties to even, gradual underflow, overflow to
// +inf), v the integer of `size` little-endian 32-bit limbs, its top limb
// nonzero.
double round_limbs(const std::uint32_t* limbs, int size, std::int64_t exp);

}  // namespace numeric::detail
