// numeric/lane_integer_powers.h - pow(t, 0 .. count - 1) for a block of
// independent lanes at once, in vector lanes: the one-pass integer powers of
// numeric/integer_powers.cpp (declared in numeric/pow.h) with an error budget
// the lanes can check.
//
// lane_integer_powers: table[k * lanes + l] = pow(t_l, k), k = 0 .. count - 1
// (count <= lane_power_rows), bit for bit. For |t| in [2^-13, 2^13] the powers
// t^k = t^(k-1) * t are formed in double-double (Dekker's product with
// Veltkamp's split, no FMA; every value within 2^+-819, so every partial
// product is exact): each step errs by at most 4u^2 relative (u = 2^-53, as
// numeric/double_double.h's dd_mul_double), so after at most 62 steps the pair
// (h, l), h = RN(h + l), is within 2^-96 |h| of t^k. h is then the correctly
// rounded t^k whenever h + (l + e) and h + (l - e), e = h * 2^-89, both round
// to h: rounding is monotonic, and the two bracket every value within 2^-90
// |h| of h + l (the rounding of l +- e errs by far less than 2^-90 |h|). A
// lane that fails this test at some k (about 2^-36 of the powers, and every
// exact midpoint) or whose t is out of that range (zero, tiny, huge, infinite,
// NaN) takes numeric::integer_powers, which equals numeric::pow.
//
// Layout: the block's lanes are numeric::lanes points (numeric/lane_block.h);
// t[l] is lane l's base and table[k * lanes + l] receives pow(t[l], k). Lane
// code (numeric/lane_paths.h): in numeric::in_lanes::<path>.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "numeric/lane_block.h"
#include "numeric/lane_types.h"
#include "numeric/pow.h"

LANE_BEGIN(numeric::in_lanes)
namespace {  // each body its own copy, inlined as the compiler sees fit

constexpr double lane_power_square_low = 0x1p-26;  // |t| in [2^-13, 2^13]
constexpr double lane_power_square_high = 0x1p26;

template <int group>
LANE_INLINE void lane_powers_body(const double* t, int32_t count, double* table,
                                  long long* undecided, int first) {
    constexpr int per = width;
    const double splitter = 134217729.0;  // 2^27 + 1
    Vec x[group], x_hi[group], x_lo[group], h[group], l[group];
    Mask fail[group];
    for (int v = 0; v < group; ++v) {
        x[v] = load(t + first + v * per);
        const Vec p = splitter * x[v];
        x_hi[v] = p - (p - x[v]);
        x_lo[v] = x[v] - x_hi[v];
        h[v] = x[v];
        l[v] = Vec{};
        // Out of range: t^2 outside [2^-26, 2^26], or NaN (false compares).
        const Vec square = x[v] * x[v];
        fail[v] = ~((square >= lane_power_square_low) & (square <= lane_power_square_high));
        store(table + first + v * per, Vec{} + 1.0);
        if (count > 1) store(table + lanes + first + v * per, x[v]);
    }
    for (int32_t k = 2; k < count; ++k) {
        double* row = table + static_cast<std::size_t>(k) * lanes + first;
        for (int v = 0; v < group; ++v) {
            const Vec p = splitter * h[v];
            const Vec h_hi = p - (p - h[v]);
            const Vec h_lo = h[v] - h_hi;
            const Vec ph = h[v] * x[v];
            const Vec pl =
                (((h_hi * x_hi[v] - ph) + h_hi * x_lo[v]) + h_lo * x_hi[v]) + h_lo * x_lo[v];
            const Vec s = pl + l[v] * x[v];
            const Vec nh = ph + s;
            l[v] = s - (nh - ph);
            h[v] = nh;
            // The two brackets round alike exactly when both give nh (one lies
            // above h + l, the other below, and h + l rounds to h).
            const Vec e = nh * 0x1p-89;
            fail[v] = fail[v] | ((nh + (l[v] + e)) != (nh + (l[v] - e)));
            store(row + v * per, nh);
        }
    }
    for (int v = 0; v < group; ++v)
        std::memcpy(undecided + first + v * per, &fail[v], sizeof fail[v]);
}

// Vectors per pass: all of a block's (fastest as measured, though some pairs
// spill to the stack; fewer chains side by side leave the latency bare).
constexpr int power_group = vectors;

// The table for the block; returns true when every power in it is finite.
LANE_INLINE bool lane_integer_powers(const double* t, int32_t count, double* table) {
    long long undecided[lanes];
    bool finite = true;  // every lane the vector pass decides is finite
    constexpr int step = power_group * width;
    for (int first = 0; first < lanes; first += step)
        lane_powers_body<power_group>(t, count, table, undecided, first);
    for (int l = 0; l < lanes; ++l) {
        if (!undecided[l]) continue;
        double own[lane_power_rows];
        ::numeric::integer_powers(t[l], count, own);
        for (int32_t k = 0; k < count; ++k) {
            table[static_cast<std::size_t>(k) * lanes + l] = own[k];
            finite = finite && own[k] - own[k] == 0.0;
        }
    }
    return finite;
}

}  // namespace
LANE_END
