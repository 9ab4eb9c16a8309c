// gridlinr/searched_axis.h - one grid vector of any spacing, prepared for
// locating many coordinates by search.
//
// The cell of x is the one whose nodes enclose it: g[i] <= x < g[i+1] on an
// increasing grid, g[i] >= x > g[i+1] on a decreasing one (0-based). Below the
// first node the cell is 0, at or beyond the last it is n-2 (linear
// extrapolation from the end cells); NaN is in cell 0. A coordinate on an
// interior node is in the cell that node starts, with t = 0.
//
// Order of operations of the weights (the same as gridlin's, so that on an
// equally spaced grid both give the same bits wherever they pick one cell):
//   t = (x - g[i]) / (g[i+1] - g[i]),  w0 = 1 - t,  w1 = t
//
// The search: the range of the grid is cut into equal buckets, four per cell
// (at most 8192), and a table made once per call names the cell of each bucket's lower
// edge (one pass over the nodes). A coordinate's bucket is found
// arithmetically, as if the grid were equally spaced, and the bucket's cell
// is the guess; when the guess does not enclose x, a galloping search from it
// (steps 1, 2, 4, ...) and a bisection of the bracket found correct it. So
// O(1) per coordinate where buckets hold a node or two, O(log n) at worst; the
// table only decides the cost, never the cell. Comparisons are made on
// sign * x against sign * g[i] (sign = -1 on a decreasing grid), which are
// exact, so both directions share one search.
//
// Requires n >= 2 and a strictly monotone grid (gridlinr/monotone.h).
#pragma once
#include <cstdint>

#include "gridlin/locate_cell.h"

namespace gridlinr {

using gridlin::CellWeights;

// Buckets of one axis at the most: the table of a query axis sits on the stack.
constexpr int32_t max_buckets = 8192;

struct SearchedAxis {
    const double* g;
    double sign;           // +1 increasing, -1 decreasing
    double origin;         // g[0]
    double bucket_scale;   // buckets per unit of x - g[0]
    double last_bucket;    // buckets - 1, as a double
    int32_t last;          // n - 2, the highest cell
    const int32_t* table;  // cell of each bucket's lower edge

    double node(int32_t i) const { return sign * g[i]; }
    // Whether cell c's first node is at or below key (cell 0 always counts).
    bool starts_below(int32_t c, double key) const { return c == 0 || node(c) <= key; }
};

// Buckets for n nodes: four per cell, as far as max_buckets goes.
inline int32_t bucket_count(int32_t n) {
    const int64_t wanted = 4 * (static_cast<int64_t>(n) - 1);
    return wanted < max_buckets ? static_cast<int32_t>(wanted) : max_buckets;
}

// Prepares the axis of g[0..n-1]; table must hold bucket_count(n) cells.
inline SearchedAxis make_searched_axis(int32_t n, const double* g, int32_t* table) {
    const int32_t buckets = bucket_count(n);
    const double first = g[0], range = g[n - 1] - first;
    SearchedAxis a{
        g, g[n - 1] > first ? 1.0 : -1.0, first, buckets / range, buckets - 1.0, n - 2, table};
    int32_t c = 0;
    for (int32_t b = 0; b < buckets; ++b) {  // edges increase along the grid: one merge pass
        const double key = a.sign * (first + range * (static_cast<double>(b) / buckets));
        while (c < a.last && a.node(c + 1) <= key) ++c;
        table[b] = c;
    }
    return a;
}

// The highest cell in [lo, hi] whose first node is at or below key, lo when
// there is none (lo is known to qualify).
inline int32_t bisect(const SearchedAxis& a, double key, int32_t lo, int32_t hi) {
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo + 1) / 2;
        const bool below = a.node(mid) <= key;
        lo = below ? mid : lo;
        hi = below ? hi : mid - 1;
    }
    return lo;
}

// The cell when the guess c does not enclose key: gallop away from c, then
// bisect the bracket. Kept out of line so that the common path inlines.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
inline int32_t
gallop(const SearchedAxis& a, double key, int32_t c) {
    if (!a.starts_below(c, key)) {  // below the guess
        int32_t hi = c - 1;
        for (int64_t step = 1;; step *= 2) {  // 64 bits: doubling past 2^30 nodes
            const int32_t lo = hi - step > 0 ? static_cast<int32_t>(hi - step) : 0;
            if (a.starts_below(lo, key)) return bisect(a, key, lo, hi);
            hi = lo - 1;
        }
    }
    int32_t lo = c + 1;  // above the guess: cell c + 1 starts at or below key
    for (int64_t step = 1;; step *= 2) {
        const int32_t hi = a.last - lo > step ? static_cast<int32_t>(lo + step) : a.last;
        if (!(a.node(hi) <= key)) return bisect(a, key, lo, hi - 1);
        if (hi == a.last) return hi;
        lo = hi;
    }
}

// The cell alone (0-based).
inline int32_t searched_cell(const SearchedAxis& a, double x) {
    const double key = a.sign * x;
    const double offset = (x - a.origin) * a.bucket_scale;
    double limited = offset >= 0.0 ? offset : 0.0;  // NaN fails the test: bucket 0
    limited = limited <= a.last_bucket ? limited : a.last_bucket;
    const int32_t c = a.table[static_cast<int32_t>(limited)];
    // Both nodes exist for every cell; & and | rather than && and || keep
    // the test free of branches but the one on its outcome.
    const bool encloses =
        ((c == 0) | (a.node(c) <= key)) & ((c == a.last) | !(a.node(c + 1) <= key));
    return encloses ? c : gallop(a, key, c);
}

inline CellWeights locate_searched(const SearchedAxis& a, double x) {
    const int32_t cell = searched_cell(a, x);
    const double lo = a.g[cell];
    const double t = (x - lo) / (a.g[cell + 1] - lo);
    return CellWeights{cell, 1.0 - t, t};
}

}  // namespace gridlinr
