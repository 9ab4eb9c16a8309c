// tests/gridlin/bitwise.h - the shared bit comparisons (tests/reference/bits.h)
// under this directory's name. Inputs use default_nan() for every NaN, so
// results compare with same_bits, NaNs included.
#pragma once
#include "reference/bits.h"

namespace gridlin_test = test_bits;
