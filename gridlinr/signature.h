// gridlinr/signature.h - what a gridlinr module reads and returns: the inputs
// and outputs of the direct gridlin modules (gridlin/signature.h), on grid
// vectors that need only be strictly monotone; one refusal of its own for a
// grid vector that is not.
#pragma once
#include "gridlin/signature.h"

namespace gridlinr {

constexpr mexapi::Signature signature(int D, int K, char Q) {
    mexapi::Signature s = gridlin::signature(D, K, Q, true);
    s.family = "gridlinr";
    s.refuses("gridNotMonotone");
    return s;
}

}  // namespace gridlinr
