// mexapi/extent_product.h - the number of elements of an array of given extents.
//
// 0 when any extent is 0, whatever the others (an empty array may list huge
// extents beside its 0); otherwise their product, held at INT64_MAX when it
// would not fit (no array holds that many values, and every size rule refuses
// far smaller ones). Never overflows: extents are counted, not trusted.
#pragma once
#include <cstdint>
#include <iterator>
#include <limits>

namespace mexapi {

template <class Iterator>
int64_t extent_product(Iterator first, Iterator last) {
    for (Iterator e = first; e != last; ++e)
        if (*e == 0) return 0;
    const int64_t most = std::numeric_limits<int64_t>::max();
    int64_t p = 1;
    for (Iterator e = first; e != last; ++e) {
        const int64_t n = static_cast<int64_t>(*e);
        if (n < 0 || p > most / n) return most;
        p *= n;
    }
    return p;
}

template <class Extents>
int64_t extent_product(const Extents& extents) {
    return extent_product(std::begin(extents), std::end(extents));
}

}  // namespace mexapi
