// numeric/fp_bits.h - bit-level access to IEEE doubles (internal to numeric/).
//
// Exponents and powers of two are read and built from the bits, so no C
// library function (frexp, ldexp, floor) takes part in the power function.
#pragma once

#include <cstdint>
#include <cstring>

namespace numeric::detail {

inline std::uint64_t bits_of(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

inline double double_of(std::uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

constexpr std::uint64_t kSignBit = 0x8000000000000000ull;
constexpr std::uint64_t kExponentMask = 0x7ff0000000000000ull;
constexpr std::uint64_t kMantissaMask = 0x000fffffffffffffull;

// Doubles are assembled from integer bits where that is cheap. In 32-bit x86
// builds it is not (two 32-bit stores then one 64-bit load defeat store
// forwarding), so there powers of two come from small tables instead. Both
// ways are exact: the same bits either way.
#if defined(__i386__) || defined(_M_IX86)
#define NUMERIC_POW_DOUBLES_FROM_TABLES 1
#else
#define NUMERIC_POW_DOUBLES_FROM_TABLES 0
#endif

// 2^(64i - 1074) and 2^j: their products are exact powers of two.
struct PowersOfTwo {
    double coarse[33];
    double fine[64];
    constexpr PowersOfTwo() : coarse(), fine() {
        double p = 1.0;
        for (int j = 0; j < 64; ++j, p *= 2.0) fine[j] = p;
        double q = 1.0;
        for (int k = 0; k < 1074; ++k) q *= 0.5;  // 2^-1074, exactly
        coarse[0] = q;
        for (int i = 1; i < 33; ++i) coarse[i] = coarse[i - 1] * 0x1p64;
    }
};
inline constexpr PowersOfTwo kPowersOfTwo{};

// 2^k exactly, for -1074 <= k <= 1023.
inline double pow2(int k) {
#if NUMERIC_POW_DOUBLES_FROM_TABLES
    unsigned index = unsigned(k + 1074);
    return kPowersOfTwo.coarse[index >> 6] * kPowersOfTwo.fine[index & 63];
#else
    if (k >= -1022) return double_of(std::uint64_t(k + 1023) << 52);
    return double_of(std::uint64_t(1) << (k + 1074));
#endif
}

// For finite a > 0: a = m * 2^e exactly with m in [1, 2).
inline double split_exponent(double a, int* e) {
    std::uint64_t b = bits_of(a);
    int biased = int(b >> 52);
    int shift = 0;
    if (biased == 0) {  // subnormal: scale into the normal range first (exact)
        a *= 0x1p54;
        b = bits_of(a);
        biased = int(b >> 52);
        shift = 54;
    }
    *e = biased - 1023 - shift;
#if NUMERIC_POW_DOUBLES_FROM_TABLES
    return a * pow2(1023 - biased);
#else
    return double_of((b & kMantissaMask) | (std::uint64_t(1023) << 52));
#endif
}

// Exponent of a finite normal a > 0: a in [2^k, 2^(k+1)).
inline int exponent_of(double a) { return int(bits_of(a) >> 52) - 1023; }

}  // namespace numeric::detail
