// numeric/kernel_limits.h - the limits every family's kernels share: the
// configurations of config/modules.table stay within them, and the kernels'
// fixed-size tables are sized by them.
#pragma once

namespace numeric {

constexpr int max_dims = 5;    // dimensions of a grid or of a series
constexpr int max_arrays = 4;  // node arrays, series or sampled arrays of one call

}  // namespace numeric
