// numeric/pow_exact.cpp - the exact fallback of |x|^n for integer n.
//
// |x| = M * 2^s with M odd (at most 53 bits). The base b = |x| (n > 0) or
// 1/|x| (n < 0) is enclosed in [bl, bu], multi-word binary numbers of P bits:
// M itself, or floor(2^Q / M) and that plus one (unit 2^-Q). b^|n| is then
// enclosed by powering both ends left to right, truncating every product to P
// bits downwards for the lower end and upwards for the upper end. Rounding is
// monotone, so if both ends round to the same double, that double is the
// correctly rounded |x|^n; otherwise P is doubled.
//
// Termination: for n > 0, once P >= bits(M) |n| nothing is truncated and both
// ends equal M^n 2^(s n) exactly (ties are then resolved exactly). For n < 0
// and M > 1, 1/M^|n| is not dyadic, so it is neither a double nor a midpoint
// between two, and the enclosure, whose relative width is about |n| 2^-P,
// eventually excludes every rounding boundary.
// Early exits: a prefix power b^j with lower end >= 2^1100 means b > 1 and
// b^|n| >= b^j, hence +inf; an upper end < 2^-1100 means +0.
//
// Work space: on the stack only, sized for the largest precision,
// kMaxExactPrecision = 4096 bits (about 3 KB); nothing is allocated. Every
// case with |n| <= 75, whatever M, is settled by then (exact for n > 0, and
// for n < 0 the distance to a boundary is at least 2^-(54 + 53|n|)
// relative). Beyond, the enclosure is at most |n| 2^-4096 < 2^-4000 relative
// wide; a power closer than that to a rounding boundary (none is known: the
// closest among the about 2^68 pairs with a finite result is expected near 2^-125) would
// still come out as one of the two doubles around it (the lower end's).

#include "numeric/fp_bits.h"
#include "numeric/pow_exact.h"

namespace numeric::detail {

namespace {

using Limb = std::uint32_t;

constexpr int kFirstPrecision = 128;
constexpr int kMaxExactPrecision = 4096;

// mant * 2^exp with `size` little-endian limbs, the top limb nonzero.
struct Number {
    Limb* mant;
    int size;
    std::int64_t exp;
};

int limb_bits(Limb v) {
    int b = 0;
    while (v) {
        ++b;
        v >>= 1;
    }
    return b;
}

std::int64_t bit_length(const Number& a) {
    return std::int64_t(a.size - 1) * 32 + limb_bits(a.mant[a.size - 1]);
}

bool bit_at(const Number& a, std::int64_t pos) { return (a.mant[pos / 32] >> (pos % 32)) & 1; }

bool any_bit_below(const Number& a, std::int64_t pos) {
    for (std::int64_t i = 0; i < pos / 32; ++i)
        if (a.mant[i]) return true;
    return pos % 32 != 0 && (a.mant[pos / 32] & ((Limb(1) << (pos % 32)) - 1)) != 0;
}

// Bits [pos, pos + count) of a as an integer, count <= 64.
std::uint64_t bits_at(const Number& a, std::int64_t pos, int count) {
    std::uint64_t v = 0;
    for (int i = count - 1; i >= 0; --i) {
        std::int64_t p = pos + i;
        v = (v << 1) | (p < std::int64_t(a.size) * 32 && bit_at(a, p) ? 1u : 0u);
    }
    return v;
}

// r = a * b (schoolbook); r has room for a.size + b.size limbs.
void multiply(const Number& a, const Number& b, Number* r) {
    for (int i = 0; i < a.size + b.size; ++i) r->mant[i] = 0;
    for (int i = 0; i < a.size; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < b.size; ++j) {
            std::uint64_t t = std::uint64_t(a.mant[i]) * b.mant[j] + r->mant[i + j] + carry;
            r->mant[i + j] = Limb(t);
            carry = t >> 32;
        }
        r->mant[i + b.size] = Limb(carry);
    }
    r->size = a.size + b.size;
    while (r->size > 1 && r->mant[r->size - 1] == 0) --r->size;
    r->exp = a.exp + b.exp;
}

// dst = src cut to at most p bits, towards zero, or away from it when
// round_up and a nonzero bit was dropped (then possibly p + 1 bits).
void truncate(const Number& src, int p, bool round_up, Number* dst) {
    std::int64_t drop = bit_length(src) - p;
    if (drop <= 0) {
        for (int i = 0; i < src.size; ++i) dst->mant[i] = src.mant[i];
        dst->size = src.size;
        dst->exp = src.exp;
        return;
    }
    bool inexact = any_bit_below(src, drop);
    int limb_shift = int(drop / 32);
    int bit_shift = int(drop % 32);
    int size = src.size - limb_shift;
    for (int i = 0; i < size; ++i) {
        std::uint64_t v = src.mant[i + limb_shift];
        if (i + limb_shift + 1 < src.size) v |= std::uint64_t(src.mant[i + limb_shift + 1]) << 32;
        dst->mant[i] = Limb(v >> bit_shift);
    }
    while (size > 1 && dst->mant[size - 1] == 0) --size;
    if (round_up && inexact) {
        int i = 0;
        while (i < size && ++dst->mant[i] == 0) ++i;
        if (i == size) dst->mant[size++] = 1;
    }
    dst->size = size;
    dst->exp = src.exp + drop;
}

void set_integer(std::uint64_t v, std::int64_t exp, Number* a) {
    a->mant[0] = Limb(v);
    a->mant[1] = Limb(v >> 32);
    a->size = a->mant[1] ? 2 : 1;
    a->exp = exp;
}

// floor(2^q / d) into a (q a multiple of 8, d odd < 2^53); returns whether
// the division left a remainder.
bool reciprocal_floor(std::uint64_t d, int q, Number* a) {
    int bytes = q / 8 + 1;  // quotient digits of 2^q in base 256: 1 then q/8 zeros
    int limbs = (bytes + 3) / 4;
    for (int i = 0; i < limbs; ++i) a->mant[i] = 0;
    std::uint64_t rem = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        rem = rem * 256 + (i == bytes - 1 ? 1 : 0);
        std::uint64_t digit = rem / d;
        rem -= digit * d;
        a->mant[i / 4] |= Limb(digit) << (8 * (i % 4));
    }
    a->size = limbs;
    while (a->size > 1 && a->mant[a->size - 1] == 0) --a->size;
    a->exp = -q;
    return rem != 0;
}

// The double nearest a (ties to even), with overflow and gradual underflow.
double round_number(const Number& a) {
    std::int64_t length = bit_length(a);
    std::int64_t f = a.exp + length - 1;  // a in [2^f, 2^(f+1))
    if (f >= 1024) return double_of(kExponentMask);
    if (f < -1075) return 0.0;
    int keep = f >= -1022 ? 53 : int(f + 1075);
    std::int64_t drop = length - keep;
    std::uint64_t q;
    if (drop <= 0) {
        q = bits_at(a, 0, int(length)) << -drop;
    } else {
        q = keep > 0 ? bits_at(a, drop, keep) : 0;
        if (bit_at(a, drop - 1) && ((q & 1) || any_bit_below(a, drop - 1))) ++q;
    }
    if (f == 1023 && q == (std::uint64_t(1) << 53)) return double_of(kExponentMask);
    return double(q) * pow2(int(f - keep + 1));
}

struct Workspace {
    Number lo, hi, base_lo, base_hi, product;
};

// Encloses b^|n| at precision p; returns the result when both ends round alike.
bool enclose(std::uint64_t odd, std::int64_t s, std::int64_t n, int p, Workspace* w,
             double* result) {
    std::uint64_t k = n < 0 ? 0 - std::uint64_t(n) : std::uint64_t(n);
    if (n > 0) {
        set_integer(odd, s, &w->base_lo);
        set_integer(odd, s, &w->base_hi);
    } else {
        int q = p + 64;
        bool remainder = reciprocal_floor(odd, q, &w->product);
        w->product.exp -= s;
        truncate(w->product, p, false, &w->base_lo);
        if (remainder) {  // the upper end: floor + 1 unit, then rounded up to p bits
            int i = 0;
            while (i < w->product.size && ++w->product.mant[i] == 0) ++i;
            if (i == w->product.size) w->product.mant[w->product.size++] = 1;
        }
        truncate(w->product, p, true, &w->base_hi);
    }
    truncate(w->base_lo, p, false, &w->lo);
    truncate(w->base_hi, p, true, &w->hi);
    int top = 63;
    while (!((k >> top) & 1)) --top;
    for (int bit = top - 1; bit >= 0; --bit) {
        multiply(w->lo, w->lo, &w->product);
        truncate(w->product, p, false, &w->lo);
        multiply(w->hi, w->hi, &w->product);
        truncate(w->product, p, true, &w->hi);
        if ((k >> bit) & 1) {
            multiply(w->lo, w->base_lo, &w->product);
            truncate(w->product, p, false, &w->lo);
            multiply(w->hi, w->base_hi, &w->product);
            truncate(w->product, p, true, &w->hi);
        }
        if (w->lo.exp + bit_length(w->lo) - 1 >= 1100) {
            *result = double_of(kExponentMask);
            return true;
        }
        if (w->hi.exp + bit_length(w->hi) <= -1100) {
            *result = 0.0;
            return true;
        }
    }
    double a = round_number(w->lo);
    double b = round_number(w->hi);
    *result = a;
    return bits_of(a) == bits_of(b);
}

}  // namespace

double round_limbs(const std::uint32_t* limbs, int size, std::int64_t exp) {
    Number a = {const_cast<Limb*>(limbs), size, exp};
    return round_number(a);
}

double pow_integer_exact(double m, int e, std::int64_t n) {
    // m in [1, 2): M = m 2^52 is an integer; drop its trailing zero bits.
    std::uint64_t odd = (bits_of(m) & kMantissaMask) | (std::uint64_t(1) << 52);
    std::int64_t s = std::int64_t(e) - 52;
    while (!(odd & 1)) {
        odd >>= 1;
        ++s;
    }
    Limb store[6 * (kMaxExactPrecision / 32 + 2)];
    double result = 0.0;
    for (int p = kFirstPrecision; p <= kMaxExactPrecision; p *= 2) {
        int limbs = p / 32 + 2;  // p + 1 bits, and a spare
        Workspace w = {{store, 1, 0},
                       {store + limbs, 1, 0},
                       {store + 2 * limbs, 1, 0},
                       {store + 3 * limbs, 1, 0},
                       {store + 4 * limbs, 1, 0}};
        if (enclose(odd, s, n, p, &w, &result)) return result;
    }
    return result;
}

}  // namespace numeric::detail
