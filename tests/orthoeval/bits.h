// tests/orthoeval/bits.h - comparing doubles by their bits, and the random
// values the kernel tests of both Chebyshev families draw from.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace series_test {

inline uint64_t bits_of(double x) {
  uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

// Same bits, except that any two NaNs match: which operand's NaN a product
// or sum passes on is not fixed by the source (compilers swap the operands of
// commutative operations), and the power function may return a NaN of either
// sign, so a NaN's sign and payload are no property of the order of operations.
// Every other value, signed zeros and infinities included, must match bit for bit.
inline bool same_value(double a, double b) {
  return bits_of(a) == bits_of(b) || (a != a && b != b);
}

inline bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  if (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0) return true;
  for (std::size_t e = 0; e < a.size(); ++e)
    if (!same_value(a[e], b[e])) return false;
  return true;
}

inline std::string show(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g [%016llx]", x,
                static_cast<unsigned long long>(bits_of(x)));
  return text;
}

// Position of the first element whose bits differ, or -1.
inline long first_difference(const std::vector<double>& a, const std::vector<double>& b) {
  for (std::size_t e = 0; e < a.size() && e < b.size(); ++e)
    if (!same_value(a[e], b[e])) return static_cast<long>(e);
  return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

// The NaN this processor produces for an invalid operation (0/0, 0*inf);
// inputs use it for every NaN.
inline double default_nan() {
  volatile double zero = 0.0;
  return zero / zero;
}

// Uniform doubles with an occasional NaN or infinity (`rare` is its chance).
class Draw {
 public:
  explicit Draw(uint32_t seed) : engine_(seed) {}
  double uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(engine_);
  }
  int32_t integer(int32_t lo, int32_t hi) {
    return std::uniform_int_distribution<int32_t>(lo, hi)(engine_);
  }
  bool chance(double p) { return uniform(0.0, 1.0) < p; }
  double special() {
    switch (integer(0, 2)) {
      case 0: return default_nan();
      case 1: return std::numeric_limits<double>::infinity();
      default: return -std::numeric_limits<double>::infinity();
    }
  }
  double value(double lo, double hi, double rare) {
    return chance(rare) ? special() : uniform(lo, hi);
  }
  // An exponent: small integers (zero and negatives included), some -0.0,
  // and with `fractions` some non-integers; `rare` of them NaN or infinite.
  double exponent(double rare, bool fractions) {
    if (chance(rare)) return special();
    const int kind = integer(0, 9);
    if (kind < 7 || (!fractions && kind > 7)) return integer(-2, 6);
    if (kind == 7) return -0.0;
    return integer(-4, 12) * 0.25;  // some integral, most not
  }

 private:
  std::mt19937 engine_;
};

}  // namespace series_test
