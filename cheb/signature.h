// cheb/signature.h - what the modules of the Chebyshev-basis family read and
// return. D is not fixed by the module (its table row says 0): it is the
// length of the interval vectors, 1 to 5. Q names the function:
//   'p' chebpoints(n, a, b)       n Value, a and b Value (one interval)
//   'f' chebfit(F, a, b)          F n_1 x ... x n_D, a and b D values each
//   'v' chebval(C, a, b, x1..xD)  C n_1 x ... x n_D, x_d N values each
//   'g' chebgrid(C, a, b, x1..xD) C as for 'v', x_d m_d values each
// Outputs: the n points (n x 1); the coefficients (F's shape); the N values
// (N x 1); the m_1 x ... x m_D grid of values. The signature lists the inputs
// of one dimension (D = 1); a call of D dimensions has 3 + D inputs for 'v'
// and 'g'.
#pragma once
#include "mexapi/signature.h"

namespace cheb {

enum Group { data_array, lower_ends, upper_ends, coordinates };
enum PointsGroup { count, lower_end, upper_end };

// D = 0 (the table's row) lists one coordinate input; the tests pass the D
// of a call to get its full list.
constexpr mexapi::Signature signature(int D, int /*K*/, char Q) {
    mexapi::Signature s;
    s.family = "cheb";
    s.outputs = 1;
    if (Q == 'p') {
        s.add("count", 1, mexapi::Reading::value)
            .add("lower end", 1, mexapi::Reading::value)
            .add("upper end", 1, mexapi::Reading::value);
        s.output_extents = 1;
        s.refuses("emptyInput").refuses("badCount").refuses("badInterval");
        return s;
    }
    // The array's every extent is read (extents 0: as many as it has), the
    // ends' and coordinates' lengths; none is read for more values than it holds.
    s.add(Q == 'f' ? "value array" : "coefficient array", 1, mexapi::Reading::leading, 0)
        .add("lower ends", 1, mexapi::Reading::derived)
        .add("upper ends", 1, mexapi::Reading::derived);
    if (Q != 'f') s.add("coordinates", D > 1 ? D : 1, mexapi::Reading::derived);
    s.output_extents = Q == 'v' ? 1 : 5;
    s.refuses("badDimensions").refuses("badInterval").refuses("badShape");
    if (Q == 'v') s.refuses("lengthMismatch");
    return s;
}

}  // namespace cheb
