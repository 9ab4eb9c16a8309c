// numeric/cospi_accurate.cpp - the accurate step of cospi: multi-word fixed point.
//
// Numbers are nonnegative integers of L + 1 32-bit limbs in units of 2^-32L
// (one limb of integer part). Every product and quotient truncates once, by
// less than one unit; sums and differences are exact.
//
// With t = n / (d 2^s) truncated to the grid (error < 1 unit), pi truncated
// (< 1), y = pi t (< 4.4 units, |y| <= pi/4) and w = y^2 (< 9 units, w < 0.62):
//   cos(pi t) = sum_k (-w)^k / (2k)!,  sin(pi t) = y sum_k (-w)^k / (2k+1)!,
// each term the previous one times w, divided by the next two factors of the
// factorial (one quotient by their product). A term errs by e_k <= (0.62
// e_(k-1) + 10) / 2 + 1, so by less than 9 units throughout; the series stops
// at the first term that truncates to zero, and as it alternates with
// decreasing terms, its tail is below that term's true value (< 9 units).
// With K terms summed the series errs by below 12 (K + 2) units, the sine by
// below 0.8 of that plus 6: the enclosure [v - 16 (K + 2), v + 16 (K + 2)]
// holds the true value. Both ends are rounded to nearest; when they agree
// that double is the result, otherwise the precision doubles. The value is
// irrational (cospi.h), so some precision decides; 2048 bits is the limit
// kept here, and none of the arguments tried needed more than the first 128.
#include "numeric/cospi_steps.h"

#include "numeric/fp_bits.h"

namespace numeric::detail {

namespace {

using Limb = std::uint32_t;
constexpr int kMaxLimbs = 64;

#include "numeric/cospi_table_pi.inc"

struct Fixed {
    Limb w[kMaxLimbs + 1];  // w[L] is the integer part
};

void set_integer(Fixed& a, int L, Limb v) {
    for (int i = 0; i < L; ++i) a.w[i] = 0;
    a.w[L] = v;
}

bool is_zero(const Fixed& a, int L) {
    for (int i = 0; i <= L; ++i)
        if (a.w[i]) return false;
    return true;
}

// a b, truncated to L fraction limbs (the integer part of the product is
// below 2^32 wherever it is used).
Fixed mul(const Fixed& a, const Fixed& b, int L) {
    std::uint32_t full[2 * kMaxLimbs + 2] = {};
    for (int i = 0; i <= L; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j <= L; ++j) {
            std::uint64_t cur = std::uint64_t(a.w[i]) * b.w[j] + full[i + j] + carry;
            full[i + j] = Limb(cur);
            carry = cur >> 32;
        }
        full[i + L + 1] = Limb(carry);
    }
    Fixed r;
    for (int i = 0; i <= L; ++i) r.w[i] = full[i + L];
    return r;
}

void div_small(Fixed& a, int L, std::uint32_t d) {
    std::uint64_t rem = 0;
    for (int i = L; i >= 0; --i) {
        std::uint64_t cur = (rem << 32) | a.w[i];
        a.w[i] = Limb(cur / d);
        rem = cur % d;
    }
}

void add(Fixed& a, const Fixed& b, int L) {
    std::uint64_t carry = 0;
    for (int i = 0; i <= L; ++i) {
        std::uint64_t cur = std::uint64_t(a.w[i]) + b.w[i] + carry;
        a.w[i] = Limb(cur);
        carry = cur >> 32;
    }
}

// a - b, for a >= b.
void sub(Fixed& a, const Fixed& b, int L) {
    std::int64_t borrow = 0;
    for (int i = 0; i <= L; ++i) {
        std::int64_t cur = std::int64_t(a.w[i]) - b.w[i] - borrow;
        borrow = cur < 0;
        a.w[i] = Limb(cur + (borrow << 32));
    }
}

void add_units(Fixed& a, int L, std::uint32_t e) {
    Fixed b;
    set_integer(b, L, 0);
    b.w[0] = e;
    add(a, b, L);
}

void sub_units(Fixed& a, int L, std::uint32_t e) {
    Fixed b;
    set_integer(b, L, 0);
    b.w[0] = e;
    sub(a, b, L);
}

// floor(n 2^(32L - s) / d), bit by bit.
Fixed quotient(std::uint64_t n, std::uint64_t d, int s, int L) {
    Fixed q;
    set_integer(q, L, 0);
    const int F = 32 * L;
    // The numerator is n times 2^(F - s): bit i of it (from 0) is bit i - (F - s) of n.
    const int shift = F - s;
    const int top = 63 + shift;  // n < 2^64
    std::uint64_t rem = 0;
    for (int i = top; i >= 0; --i) {
        const int b = i - shift;
        const std::uint64_t bit = (b >= 0 && b < 64) ? (n >> b) & 1 : 0;
        rem = (rem << 1) | bit;
        if (rem >= d) {
            rem -= d;
            if (i <= 32 * L + 31) q.w[i >> 5] |= Limb(1) << (i & 31);
        }
    }
    // Bits of the quotient below weight 2^0 of the grid are dropped by the
    // loop's end at i = 0 (floor); for s > F the leading bits come out of the
    // same loop, as n's bits above position s - F.
    return q;
}

Fixed pi_fixed(int L) {
    Fixed p;
    for (int i = 0; i <= L; ++i) p.w[i] = kPiLimbs[i + (kPiFractionLimbs - L)];
    return p;
}

// a 2^-32L rounded to nearest, ties to even (a > 0, at least 2^-100).
double round_fixed(const Fixed& a, int L) {
    int h = L;
    while (a.w[h] == 0) --h;
    int b = 31;
    while (!((a.w[h] >> b) & 1)) --b;
    const int pos = 32 * h + b;  // weight of the leading bit: 2^(pos - 32L)
    // The 64 bits from the leading one down, and whether any below are set.
    std::uint64_t top = 0;
    bool sticky = false;
    for (int i = 0; i < 64; ++i) {
        const int p = pos - i;
        const std::uint64_t bit = p >= 0 ? (a.w[p >> 5] >> (p & 31)) & 1 : 0;
        top = (top << 1) | bit;
    }
    for (int p = pos - 64; p >= 0 && !sticky; --p) sticky = (a.w[p >> 5] >> (p & 31)) & 1;
    std::uint64_t mant = top >> 11;
    const bool round = (top >> 10) & 1;
    sticky = sticky || (top & 0x3ff) != 0;
    int exponent = pos - 52 - 32 * L;
    if (round && (sticky || (mant & 1))) ++mant;
    if (mant == (std::uint64_t(1) << 53)) {
        mant >>= 1;
        ++exponent;
    }
    return double(std::int64_t(mant)) * pow2(exponent);
}

}  // namespace

double cospi_accurate(std::uint64_t n, std::uint64_t d, int s, bool sine) {
    double result = 0.0;
    for (int L = 4; L <= kMaxLimbs; L *= 2) {
        const Fixed t = quotient(n, d, s, L);
        const Fixed y = mul(pi_fixed(L), t, L);
        const Fixed w = mul(y, y, L);
        Fixed sum, term;
        set_integer(sum, L, 1);
        set_integer(term, L, 1);
        int K = 0;
        for (int k = 1;; ++k) {
            term = mul(term, w, L);
            const std::uint32_t f = sine ? std::uint32_t(2 * k) * std::uint32_t(2 * k + 1)
                                         : std::uint32_t(2 * k - 1) * std::uint32_t(2 * k);
            div_small(term, L, f);
            if (is_zero(term, L)) break;
            if (k & 1)
                sub(sum, term, L);
            else
                add(sum, term, L);
            K = k;
        }
        Fixed value = sine ? mul(y, sum, L) : sum;
        const std::uint32_t e = 16u * std::uint32_t(K + 2);
        Fixed low = value, high = value;
        sub_units(low, L, e);
        add_units(high, L, e);
        const double a = round_fixed(low, L), b = round_fixed(high, L);
        result = round_fixed(value, L);
        if (a == b) return a;
    }
    return result;
}

}  // namespace numeric::detail
