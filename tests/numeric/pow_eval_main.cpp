// tests/numeric/pow_eval_main.cpp - numeric::pow on pairs read from stdin,
// for make_pow_hard_cases.py. Input lines: the bit patterns of x and y in
// hex; output lines: x, y, numeric::pow(x, y) in hex, then the step that
// settled it: "fast", "exact" (x has an exact root) or "accurate"; "other"
// for pairs outside finite x > 0 with finite non-integer y.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "numeric/pow.h"
#include "numeric/pow_phases.h"

namespace {

double from_bits(std::uint64_t b) {
    double x;
    std::memcpy(&x, &b, 8);
    return x;
}

std::uint64_t bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, 8);
    return b;
}

const char* step(double x, double y) {
    if (!(x > 0) || std::isinf(x) || std::isinf(y) || std::isnan(y) || std::floor(y) == y)
        return "other";
    bool decided;
    numeric::detail::pow_fast_phase(x, y, &decided);
    if (decided) return "fast";
    double r;
    return numeric::detail::power_of_exact_root(x, y, &r) ? "exact" : "accurate";
}

}  // namespace

int main() {
    std::uint64_t xb, yb;
    while (std::scanf("%" SCNx64 " %" SCNx64, &xb, &yb) == 2) {
        double x = from_bits(xb), y = from_bits(yb);
        std::printf("%016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %s\n", xb, yb,
                    bits(numeric::pow(x, y)), step(x, y));
    }
    return 0;
}
