// cheb/dims.h - the dimensions the Chebyshev-basis family serves.
#pragma once

namespace cheb {

constexpr int max_dims = 5;

}  // namespace cheb
