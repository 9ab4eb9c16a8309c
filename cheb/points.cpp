// cheb/points.cpp - the points of cheb/points.h.
#include "cheb/points.h"

#include "numeric/cospi.h"

namespace cheb {

void chebpoints(int32_t n, double a, double b, double* x) {
    const double middle = (a + b) * 0.5, half = (b - a) * 0.5;
    for (int32_t k = 0; k < n; ++k)
        x[k] = middle + half * numeric::cospi_ratio(2 * int64_t(k) + 1, 2 * int64_t(n));
}

}  // namespace cheb
