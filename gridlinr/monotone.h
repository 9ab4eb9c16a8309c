// gridlinr/monotone.h - the check that a grid vector can be searched.
//
// A grid vector is accepted when its nodes are strictly increasing or strictly
// decreasing: no repeated node, no NaN, no change of direction. Infinite nodes
// are accepted where the order holds. One pass over the n nodes.
#pragma once
#include <cstdint>

namespace gridlinr {

// -1 when g[0..n-1] (n >= 2) is strictly monotone; otherwise the 0-based i
// such that nodes i and i + 1 break the order set by nodes 0 and 1.
int32_t first_unordered_pair(int32_t n, const double* g);

}  // namespace gridlinr
