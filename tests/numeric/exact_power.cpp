// tests/numeric/exact_power.cpp - exact rational powers, rounded once.
#include "exact_power.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace exact_power {

namespace {

using Limbs = std::vector<std::uint32_t>;  // little endian, no leading zero limbs

// Relies on the top limb being nonzero; an empty vector stands for zero and has length 0.
long bit_length(const Limbs& a) {
    if (a.empty()) return 0;
    long n = long(a.size() - 1) * 32;
    for (std::uint32_t top = a.back(); top; top >>= 1) ++n;
    return n;
}

// Positions outside the number read as 0, so round_once may ask for bits above the top of p.
bool bit(const Limbs& a, long i) {
    if (i < 0 || i >= long(a.size()) * 32) return false;
    return (a[i / 32] >> (i % 32)) & 1;
}

void trim(Limbs* a) {
    while (!a->empty() && a->back() == 0) a->pop_back();
}

Limbs times(const Limbs& a, const Limbs& b) {
    Limbs r(a.size() + b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.size(); ++j) {
            // Cannot overflow: (2^32 - 1)^2 + 2 (2^32 - 1) = 2^64 - 1.
            std::uint64_t t = std::uint64_t(a[i]) * b[j] + r[i + j] + carry;
            r[i + j] = std::uint32_t(t);
            carry = t >> 32;
        }
        r[i + b.size()] = std::uint32_t(carry);
    }
    trim(&r);
    return r;
}

Limbs power_of_two(long k) {
    Limbs r(std::size_t(k / 32 + 1), 0);
    r[k / 32] = std::uint32_t(1) << (k % 32);
    return r;
}

// Comparing sizes first is valid only because both operands are trimmed.
int compare(const Limbs& a, const Limbs& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

// Since a >= b, no borrow is left at the end. Equal operands leave a empty, which reference_pow
// reads as a zero remainder.
void subtract(Limbs* a, const Limbs& b) {  // a >= b
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a->size(); ++i) {
        std::int64_t t = std::int64_t((*a)[i]) - (i < b.size() ? b[i] : 0) - borrow;
        borrow = t < 0;
        (*a)[i] = std::uint32_t(t + (borrow << 32));
    }
    trim(a);
}

void double_it(Limbs* a) {
    std::uint32_t carry = 0;
    for (auto& limb : *a) {
        std::uint32_t next = limb >> 31;
        limb = (limb << 1) | carry;
        carry = next;
    }
    if (carry) a->push_back(carry);
}

double from_bits(std::uint64_t b) {
    double x;
    std::memcpy(&x, &b, 8);
    return x;
}

// 2^k, -1074 <= k <= 971.
double two_to(long k) {
    // Normal powers set the exponent field; below 2^-1022 a single mantissa bit does, bit 0 for
    // 2^-1074.
    if (k >= -1022) return from_bits(std::uint64_t(k + 1023) << 52);
    return from_bits(std::uint64_t(1) << (k + 1074));
}

// Nearest double to (p + d) 2^e, where d = 0, or 0 < d < 1 when `inexact`
// (then at least one bit of p is dropped). p > 0.
double round_once(const Limbs& p, long e, bool inexact) {
    const double inf = from_bits(0x7ff0000000000000ull);
    long binade = bit_length(p) - 1 + e;
    if (binade >= 1024) return inf;
    // Exponent of the result's last place: 53 bits below the leading one, but never finer than
    // 2^-1074.
    long quantum = binade - 52 < -1074 ? -1074 : binade - 52;
    long drop = quantum - e;
    std::uint64_t n = 0;
    if (drop <= 0) {
        for (long i = bit_length(p) - 1; i >= 0; --i) n = (n << 1) | bit(p, i);
        n <<= -drop;
    } else {
        for (long i = bit_length(p) - 1; i >= drop; --i) n = (n << 1) | bit(p, i);
        bool half = bit(p, drop - 1);
        bool rest = inexact;
        for (long i = 0; i < drop - 1 && !rest; ++i) rest = bit(p, i);
        // Ties go to even: 2^-1075 gives n = 0 with half set and stays 0, while 3 * 2^-1075 gives
        // n = 1 and rounds up to 2.
        if (half && (rest || (n & 1))) ++n;
    }
    if (n == 0) return 0.0;
    // Rounding up can carry n to 2^53, which at quantum 971 is 2^1024 and so overflows.
    if (quantum + bit_length(Limbs{std::uint32_t(n), std::uint32_t(n >> 32)}) - 1 >= 1024)
        return inf;
    return double(n) * two_to(quantum);
}

}  // namespace

double reference_pow(double x, long n) {
    std::uint64_t b;
    std::memcpy(&b, &x, 8);
    bool negative = b >> 63;
    long biased = long((b >> 52) & 0x7ff);
    std::uint64_t mant = b & 0x000fffffffffffffull;
    long s;
    if (biased == 0) {
        s = -1074;
    } else {
        mant |= std::uint64_t(1) << 52;
        s = biased - 1075;
    }
    // Ends only because x is nonzero. For x = 6 it leaves M = 3, s = 1.
    while (!(mant & 1)) {  // M odd keeps M^n short
        mant >>= 1;
        ++s;
    }
    Limbs m{std::uint32_t(mant), std::uint32_t(mant >> 32)};
    trim(&m);
    long k = n < 0 ? -n : n;
    Limbs power{1};
    for (long i = 0; i < k; ++i) power = times(power, m);
    double r;
    if (n >= 0) {
        r = round_once(power, s * k, false);
    } else {
        // 2^(-s k) / power: q = floor(2^(j + 61) / power), 2^j <= power < 2^(j+1).
        long j = bit_length(power) - 1;
        // The remainder starts at 2^j <= power and stays below 2 power, so one subtraction per bit
        // is enough. For power = 3, j = 1, the bits run 0, 1, 0, 1, ...
        Limbs rem = power_of_two(j);
        std::uint64_t q = 0;
        for (int i = 0; i < 62; ++i) {
            q <<= 1;
            if (compare(rem, power) >= 0) {
                subtract(&rem, power);
                q |= 1;
            }
            if (i < 61) double_it(&rem);
        }
        Limbs ql{std::uint32_t(q), std::uint32_t(q >> 32)};
        trim(&ql);
        // q has at least 61 bits, so round_once drops at least 8, as its inexact flag requires.
        r = round_once(ql, -s * k - (j + 61), !rem.empty());
    }
    // The sign is applied to zeros and infinities too, so an odd power of a negative x can
    // underflow to -0.
    return negative && (k & 1) ? -r : r;
}

}  // namespace exact_power
