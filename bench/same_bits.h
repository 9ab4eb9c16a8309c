// bench/same_bits.h - the same_bits counter of the benchmarks: whether two
// sets of results (one vector per output) are the same bit for bit.
#pragma once
#include <cstring>
#include <vector>

namespace bench_bits {

inline bool same_bits(const std::vector<std::vector<double>>& a,
                      const std::vector<std::vector<double>>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (a[k].size() != b[k].size() ||
            (!a[k].empty() && std::memcmp(a[k].data(), b[k].data(), a[k].size() * sizeof(double))))
            return false;
    return true;
}

}  // namespace bench_bits
