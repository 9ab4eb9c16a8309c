// numeric/pow_phases.h - the steps of x^y for a non-integer y, one by one,
// for the tests and the benchmark (internal to numeric/; see pow.cpp).
// Each takes finite x > 0 and finite non-integer y.
#pragma once

#include "numeric/pow_accurate.h"
#include "numeric/pow_exact_root.h"

namespace numeric::detail {

// The double-double result; *decided tells whether its rounding is certain
// (then it is x^y correctly rounded).
double pow_fast_phase(double x, double y, bool* decided);

}  // namespace numeric::detail
