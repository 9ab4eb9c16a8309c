// gridlin/lanes_portable.h - two query points side by side in plain C++, for
// processors without the vector paths (and as a third opinion in the tests).
//
// The same operations and the same meaning as gridlin/lanes_sse2.h, each lane
// its own IEEE operation in ordinary doubles; with the kernels' two vectors
// per block, four points are summed as independent chains. The cell of each
// lane is found as gridlin/grid_axis.h finds it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "gridlin/lane_inline.h"

namespace gridlin {

struct PortableLanes {
    static constexpr int width = 2;

    struct Vec {
        double e[width];
    };

    GRIDLIN_LANE_INLINE static Vec broadcast(double x) { return Vec{{x, x}}; }
    GRIDLIN_LANE_INLINE static Vec load(const double* p) { return Vec{{p[0], p[1]}}; }
    GRIDLIN_LANE_INLINE static void store(double* p, Vec v) {
        p[0] = v.e[0];
        p[1] = v.e[1];
    }

    GRIDLIN_LANE_INLINE static void load_neighbours(const double* p, const size_t* at,
                                                    Vec& first, Vec& second) {
        first = Vec{{p[at[0]], p[at[1]]}};
        second = Vec{{p[at[0] + 1], p[at[1] + 1]}};
    }

    // Limited below by 0 (NaN fails the test: 0), then above by last_cell,
    // then truncated.
    GRIDLIN_LANE_INLINE static void cells(Vec offset, double last_cell, uint32_t* cell) {
        for (int l = 0; l < width; ++l) {
            double limited = offset.e[l] >= 0.0 ? offset.e[l] : 0.0;
            limited = limited <= last_cell ? limited : last_cell;
            cell[l] = static_cast<uint32_t>(limited);
        }
    }
};

// Lane by lane, as the compilers apply + - * / to their vector types (a
// scalar operand is repeated into every lane).
#define GRIDLIN_PORTABLE_OPERATOR(op)                                                          \
    GRIDLIN_LANE_INLINE PortableLanes::Vec operator op(PortableLanes::Vec a,                   \
                                                       PortableLanes::Vec b) {                 \
        return PortableLanes::Vec{{a.e[0] op b.e[0], a.e[1] op b.e[1]}};                       \
    }                                                                                          \
    GRIDLIN_LANE_INLINE PortableLanes::Vec operator op(PortableLanes::Vec a, double b) {       \
        return PortableLanes::Vec{{a.e[0] op b, a.e[1] op b}};                                 \
    }                                                                                          \
    GRIDLIN_LANE_INLINE PortableLanes::Vec operator op(double a, PortableLanes::Vec b) {       \
        return PortableLanes::Vec{{a op b.e[0], a op b.e[1]}};                                 \
    }
GRIDLIN_PORTABLE_OPERATOR(+)
GRIDLIN_PORTABLE_OPERATOR(-)
GRIDLIN_PORTABLE_OPERATOR(*)
GRIDLIN_PORTABLE_OPERATOR(/)
#undef GRIDLIN_PORTABLE_OPERATOR

}  // namespace gridlin
