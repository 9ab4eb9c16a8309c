// numeric/pow_accurate.cpp - the accurate step of x^y: multi-word fixed point.
//
// Numbers are nonnegative integers of n 32-bit limbs in units of 2^-F
// (F = 32 f, two or three limbs of integer part). Every operation truncates
// at most once, by less than one unit. Each value carries a bound on its
// error in units, evaluated in double with a relative slack of 2^-40 per
// update (far above the rounding of the few hundred bound updates).
//
// Method, with x = m 2^e, m in (RN(sqrt2)/2, RN(sqrt2)]:
//   ln x = e ln2 + sign(m - 1) 2 atanh(u),  u = |m - 1| / (m + 1) <= 0.1716,
//   ln2 = 2 atanh(1/3) (its first 2048 bits from a table),
//   atanh(u) = sum u^(2k+1) / (2k+1),
// the series summed until a power truncates to zero (tail bounded by that
// power's error bound over 1 - u^2). With y = N 2^t (N the 53-bit
// significand, t < 0), z = y ln x is |ln x| * N (exact) shifted right by -t
// (one truncation).
// |z| >= 2^11 over- or underflows whatever the error. Otherwise, with
// B = 2^13, z + B ln2 > 0 and k' = floor((z + B ln2) / ln2) make
// w = z + (B - k') ln2 lie in [0, ln2), and
//   x^y = 2^(k' - B) exp(w),  exp(w) = sum w^n / n! in [1, 2).
// Error: with dw the bound on |computed w - true w| (from the errors of ln x,
// times |y|, and of ln2, times at most 2^14), exp(true w) is within
// exp(dw) - 1 <= 1.01 dw relative of exp(computed w) < 2: 2.02 dw in units,
// plus the series' own truncations, counted as they happen.
// The enclosure [E - err, E + err] 2^(k' - B - F) is rounded at both ends
// (round_limbs): when the two agree, that double is x^y correctly rounded;
// otherwise the precision doubles. This ends, because x^y is irrational here
// (pow_exact_root.h): at some precision the enclosure excludes every
// rounding boundary.
// Precision: F = P + 32, plus a limb for every 32 binary orders of magnitude
// of |y| above 1, which |y| multiplies ln x's absolute error by; P starts at
// 128, which settles every case met so far at the first attempt, and doubles
// up to kMaxAccuratePrecision (pow_accurate.h), beyond which the last
// attempt's lower end is returned.
// Work space: every number lives in a fixed array on the stack sized for that
// largest precision (a non-integer y has |y| < 2^52: at most two extra limbs);
// nothing is allocated, so the step cannot fail for want of memory.
#include "numeric/pow_accurate.h"

#include <cstdint>

#include "numeric/fp_bits.h"
#include "numeric/pow_exact.h"
#include "numeric/pow_log2.h"

namespace numeric::detail {

namespace {

using Limb = std::uint32_t;

constexpr int kMaxExtraLimbs = 2;  // |y| < 2^52
constexpr int kMaxFractionLimbs = kMaxAccuratePrecision / 32 + 1 + kMaxExtraLimbs;
constexpr int kMaxLimbs = kMaxFractionLimbs + 3;

// Up to Capacity limbs, in place: the subset of a vector's interface used here.
template <int Capacity>
class BoundedLimbs {
public:
    BoundedLimbs() = default;
    BoundedLimbs(std::size_t size, Limb value) { assign(size, value); }
    // Only the limbs in use are copied.
    BoundedLimbs(const BoundedLimbs& other) { *this = other; }
    BoundedLimbs& operator=(const BoundedLimbs& other) {
        size_ = other.size_;
        for (std::size_t i = 0; i < size_; ++i) limbs_[i] = other.limbs_[i];
        return *this;
    }
    void assign(std::size_t size, Limb value) {
        size_ = size;
        for (std::size_t i = 0; i < size; ++i) limbs_[i] = value;
    }
    std::size_t size() const { return size_; }
    Limb& operator[](std::size_t i) { return limbs_[i]; }
    const Limb& operator[](std::size_t i) const { return limbs_[i]; }
    Limb* data() { return limbs_; }
    const Limb* data() const { return limbs_; }
    Limb* begin() { return limbs_; }
    Limb* end() { return limbs_ + size_; }
    const Limb* begin() const { return limbs_; }
    const Limb* end() const { return limbs_ + size_; }

private:
    std::size_t size_ = 0;
    Limb limbs_[Capacity];
};

using Words = BoundedLimbs<kMaxLimbs>;
using Product = BoundedLimbs<2 * kMaxLimbs + 1>;

#include "numeric/pow_ln2_table.inc"

constexpr double kSlack = 1.0 + 0x1p-40;
constexpr int kFirstPrecision = 128;
constexpr std::uint32_t kShift = 13;  // B = 2^13

struct Fixed {
    int n;                 // limbs
    int f;                 // fraction limbs
    mutable Product full;  // products before truncation

    Words zero() const { return Words(std::size_t(n), 0); }

    Words integer(std::uint64_t v) const {
        Words a = zero();
        a[f] = Limb(v);
        a[f + 1] = Limb(v >> 32);
        return a;
    }

    static bool is_zero(const Words& a) {
        for (Limb v : a)
            if (v) return false;
        return true;
    }

    static int compare(const Words& a, const Words& b) {
        for (std::size_t i = a.size(); i-- > 0;)
            if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
        return 0;
    }

    static void add(Words* a, const Words& b) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < a->size(); ++i) {
            std::uint64_t s = std::uint64_t((*a)[i]) + b[i] + carry;
            (*a)[i] = Limb(s);
            carry = s >> 32;
        }
    }

    // *a -= b, for *a >= b.
    static void subtract(Words* a, const Words& b) {
        std::uint64_t borrow = 0;
        for (std::size_t i = 0; i < a->size(); ++i) {
            std::uint64_t d = std::uint64_t((*a)[i]) - b[i] - borrow;
            (*a)[i] = Limb(d);
            borrow = (d >> 32) & 1;
        }
    }

    static void multiply_small(Words* a, std::uint32_t d) {
        std::uint64_t carry = 0;
        for (Limb& v : *a) {
            std::uint64_t p = std::uint64_t(v) * d + carry;
            v = Limb(p);
            carry = p >> 32;
        }
    }

    // Truncated: floor(a / d).
    static void divide_small(Words* a, std::uint32_t d) {
        std::size_t top = a->size();
        while (top > 0 && (*a)[top - 1] == 0) --top;
        std::uint64_t rem = 0;
        for (std::size_t i = top; i-- > 0;) {
            std::uint64_t cur = (rem << 32) | (*a)[i];
            (*a)[i] = Limb(cur / d);
            rem = cur % d;
        }
    }

    // *r = a b truncated to units (r may be a or b); `full` is scratch space.
    void multiply(const Words& a, const Words& b, Words* r) const {
        int na = n, nb = n;
        while (na > 0 && a[na - 1] == 0) --na;
        while (nb > 0 && b[nb - 1] == 0) --nb;
        full.assign(std::size_t(na + nb) + 1, 0);
        for (int i = 0; i < na; ++i) {
            std::uint64_t carry = 0;
            for (int j = 0; j < nb; ++j) {
                std::uint64_t t = std::uint64_t(a[i]) * b[j] + full[i + j] + carry;
                full[i + j] = Limb(t);
                carry = t >> 32;
            }
            full[i + nb] = Limb(carry);
        }
        for (int i = 0; i < n; ++i) (*r)[i] = i + f < int(full.size()) ? full[i + f] : 0;
    }

    // floor(num / den) in units, for num < 2^32 den, den < 2^55: long
    // division by bytes (the remainder times 256 stays below 2^63).
    Words ratio(std::uint64_t num, std::uint64_t den) const {
        Words a = integer(num / den);
        std::uint64_t rem = num % den;
        for (int byte = 4 * f - 1; byte >= 0; --byte) {
            rem <<= 8;
            std::uint64_t digit = rem / den;
            rem -= digit * den;
            a[byte / 4] |= Limb(digit) << (8 * (byte % 4));
        }
        return a;
    }

    // floor(a 2^-s).
    static void shift_right(Words* a, std::int64_t s) {
        std::int64_t size = std::int64_t(a->size());
        std::int64_t limbs = s / 32;
        int bits = int(s % 32);
        for (std::int64_t i = 0; i < size; ++i) {
            std::int64_t j = i + limbs;
            std::uint64_t lo = j < size ? (*a)[j] : 0;
            std::uint64_t hi = j + 1 < size ? (*a)[j + 1] : 0;
            (*a)[i] = Limb(((hi << 32) | lo) >> bits);
        }
    }

    static int bit_length(const Words& a) {
        for (int i = int(a.size()); i-- > 0;)
            if (a[i]) {
                int b = 0;
                for (Limb v = a[i]; v; v >>= 1) ++b;
                return 32 * i + b;
            }
        return 0;
    }

    // Roughly a / 2^F (for the choice of k' only).
    double approximate(const Words& a) const {
        return double(a[f + 1]) * 0x1p32 + double(a[f]) + double(a[f - 1]) * 0x1p-32;
    }
};

// atanh(u) for the true u within eu units of `u`, u <= ub. *err gets the
// bound of the result's error in units.
Words atanh_series(const Fixed& c, const Words& u, double ub, double eu, double* err) {
    Words u2 = c.zero();
    c.multiply(u, u, &u2);
    double e2 = (2.0 * ub * eu + 2.0) * kSlack;  // + eu^2 2^-F and the truncation
    double u2b = ub * ub * kSlack;
    Words p = u;
    double ep = eu;
    double pb = ub;  // bound of the true power
    Words sum = u;
    double es = eu;
    Words term = c.zero();
    for (std::uint32_t k = 1;; ++k) {
        c.multiply(p, u2, &p);
        ep = (ep * u2b + pb * e2 + 2.0) * kSlack;  // + ep e2 2^-F and the truncation
        pb *= u2b;
        if (Fixed::is_zero(p)) {
            es += ep / (1.0 - u2b) * kSlack;
            break;
        }
        term = p;
        Fixed::divide_small(&term, 2 * k + 1);
        Fixed::add(&sum, term);
        es = (es + ep / double(2 * k + 1) + 1.0) * kSlack;
    }
    *err = es;
    return sum;
}

// exp(w) for the computed w < 0.6932, taken as exact; *err as above.
Words exp_series(const Fixed& c, const Words& w, double* err) {
    const double wb = 0.6932;
    Words sum = c.integer(1);
    Words term = c.integer(1);
    double et = 0.0;
    double es = 0.0;
    for (std::uint32_t k = 1;; ++k) {
        c.multiply(term, w, &term);
        Fixed::divide_small(&term, k);
        et = ((et * wb + 1.0) / double(k) + 1.0) * kSlack;
        if (Fixed::is_zero(term)) {
            es += et / (1.0 - wb) * kSlack;  // this term and the tail
            break;
        }
        Fixed::add(&sum, term);
        es = (es + et) * kSlack;
    }
    *err = es;
    return sum;
}

Words low_word(const Fixed& c, std::uint64_t v) {
    Words a = c.zero();
    a[0] = Limb(v);
    a[1] = Limb(v >> 32);
    return a;
}

double round_words(const Words& a, std::int64_t exp) {
    int size = int(a.size());
    while (size > 1 && a[size - 1] == 0) --size;
    return round_limbs(a.data(), size, exp);
}

}  // namespace

bool pow_accurate_attempt(double x, double y, int precision, double* result) {
    std::uint64_t yb = bits_of(y);
    bool y_negative = (yb & kSignBit) != 0;
    std::uint64_t ay = yb & ~kSignBit;
    int y_biased = int(ay >> 52);
    int y_binade = (y_biased ? y_biased : 1) - 1023;
    int extra = y_binade > 0 ? (y_binade + 31) / 32 : 0;
    if (precision > kMaxAccuratePrecision) precision = kMaxAccuratePrecision;
    if (extra > kMaxExtraLimbs) extra = kMaxExtraLimbs;  // integer y: not this step's
    Fixed c;
    c.f = precision / 32 + 1 + extra;
    c.n = c.f + 3;

    // ln2 from the table (truncated: within one unit), or 2 atanh(1/3).
    Words ln2 = c.zero();
    double e_ln2 = 1.0;
    if (32 * c.f <= kLn2Bits) {
        for (int i = 0; i < c.f; ++i) ln2[c.f - 1 - i] = kLn2Limbs[i];
    } else {
        double e3;
        ln2 = atanh_series(c, c.ratio(1, 3), 0.33334, 1.0, &e3);
        Fixed::add(&ln2, ln2);
        e_ln2 = 2.0 * e3;
    }

    // ln x.
    int e;
    double m = split_exponent(x, &e);
    std::uint64_t a = (bits_of(m) & kMantissaMask) | (std::uint64_t(1) << 52);
    std::uint64_t d = std::uint64_t(1) << 52;  // m = a / d
    if (m > kSqrt2) {
        d <<= 1;
        ++e;
    }
    double em;
    Words ln_m = atanh_series(c, c.ratio(a > d ? a - d : d - a, a + d), 0.1716, 1.0, &em);
    Fixed::add(&ln_m, ln_m);
    em *= 2.0;
    bool m_below_one = a < d;
    Words ln_x;
    bool ln_negative;
    if (e == 0) {
        ln_x = ln_m;
        ln_negative = m_below_one;
    } else {  // |e ln2| >= 0.69 > |ln m|: the sign is e's
        ln_x = ln2;
        Fixed::multiply_small(&ln_x, std::uint32_t(e < 0 ? -e : e));
        ln_negative = e < 0;
        if (m_below_one == ln_negative || a == d)
            Fixed::add(&ln_x, ln_m);
        else
            Fixed::subtract(&ln_x, ln_m);
    }
    double e_ln_x = (double(e < 0 ? -e : e) * e_ln2 + em) * kSlack;

    // z = y ln x.
    std::uint64_t significand = (ay & kMantissaMask) | (y_biased ? std::uint64_t(1) << 52 : 0);
    std::int64_t t = std::int64_t(y_biased ? y_biased : 1) - 1075;
    Words z = c.zero();
    c.multiply(ln_x, c.integer(significand), &z);
    bool z_negative = ln_negative != y_negative;
    const double inf = double_of(kExponentMask);
    if (Fixed::bit_length(z) + t >= 32 * c.f + 12) {  // |z| >= 2^11
        *result = z_negative ? 0.0 : inf;
        return true;
    }
    Fixed::shift_right(&z, -t);  // t < 0: y is not an integer
    double abs_y = double_of(ay);
    double ez = (e_ln_x * abs_y + 1.0) * kSlack;

    // w = z + B ln2 - k' ln2 in [0, ln2).
    Words shifted = ln2;
    Fixed::multiply_small(&shifted, std::uint32_t(1) << kShift);
    if (z_negative)
        Fixed::subtract(&shifted, z);
    else
        Fixed::add(&shifted, z);
    std::uint32_t k = std::uint32_t(c.approximate(shifted) / 0.6931471805599453);
    Words multiple = ln2;
    Fixed::multiply_small(&multiple, k);
    while (Fixed::compare(multiple, shifted) > 0) {
        Fixed::subtract(&multiple, ln2);
        --k;
    }
    Words w = shifted;
    Fixed::subtract(&w, multiple);
    while (Fixed::compare(w, ln2) >= 0) {
        Fixed::subtract(&w, ln2);
        ++k;
    }
    double ew = (ez + (double(std::uint32_t(1) << kShift) + double(k)) * e_ln2) * kSlack;

    // exp(w), and the enclosure.
    double ee;
    Words power = exp_series(c, w, &ee);
    double bound = ((ee + 2.02 * ew) * kSlack + 2.0);
    std::uint64_t units = std::uint64_t(bound) + 1;
    Words lower = power;
    Fixed::subtract(&lower, low_word(c, units));
    Fixed::add(&power, low_word(c, units));
    std::int64_t exp = std::int64_t(k) - (std::int64_t(1) << kShift) - 32 * std::int64_t(c.f);
    double lo = round_words(lower, exp);
    double hi = round_words(power, exp);
    *result = lo;
    return bits_of(lo) == bits_of(hi);
}

double pow_accurate(double x, double y) {
    double result = 0.0;
    for (int p = kFirstPrecision; p <= kMaxAccuratePrecision; p *= 2)
        if (pow_accurate_attempt(x, y, p, &result)) return result;
    return result;
}

}  // namespace numeric::detail
