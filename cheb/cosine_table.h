// cheb/cosine_table.h - cos(pi i / 8192) for i = 0..4096, the values of
// numeric::cospi_ratio(i, 8192) (the tests check every one), so that a
// transform whose size divides 4096 needs no cosine of its own: cos(pi i /
// (2n)) is entry i * 4096 / n.
#pragma once
#include <cstdint>

namespace cheb {

extern const double cosine_table[4097];

// 4096 / n when n divides 4096, else 0.
inline int32_t cosine_table_unit(int32_t n) {
    return n >= 1 && n <= 4096 && 4096 % n == 0 ? 4096 / n : 0;
}

}  // namespace cheb
