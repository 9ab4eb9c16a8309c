// gridlinr/monotone.cpp - strict monotonicity of a grid vector.
#include "gridlinr/monotone.h"

namespace gridlinr {

int32_t first_unordered_pair(int32_t n, const double* g) {
    // Comparisons with NaN are false, so a NaN node breaks either order.
    if (g[1] > g[0]) {
        for (int32_t i = 1; i + 1 < n; ++i)
            if (!(g[i + 1] > g[i])) return i;
        return -1;
    }
    if (g[1] < g[0]) {
        for (int32_t i = 1; i + 1 < n; ++i)
            if (!(g[i + 1] < g[i])) return i;
        return -1;
    }
    return 0;
}

}  // namespace gridlinr
