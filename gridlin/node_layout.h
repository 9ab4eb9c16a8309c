// gridlin/node_layout.h - where the corners of a cell sit in a node array.
//
// The strides of the node array (column-major, or as the caller gives them:
// the node at (i_1, .., i_D) sits at sum i_d * stride_d) and the offsets of
// the 2^D corners of a cell from its lowest node, corner bit d standing for
// dimension d + 1 (so corners 2j and 2j + 1 lie stride_1 apart: neighbours
// in memory when column-major). Offsets are size_t: node counts fit 32 bits,
// positions are never formed in 32-bit products.
#pragma once
#include <cstddef>
#include <cstdint>

#include "gridlin/multilinear.h"

namespace gridlin {

struct NodeLayout {
    size_t stride[max_dims];
    size_t corner[1 << max_dims];
};

// strides: nullptr for a column-major node array.
inline NodeLayout make_layout(int dims, const int32_t* n, const size_t* strides = nullptr) {
    NodeLayout layout;
    size_t stride = 1;
    for (int d = 0; d < dims; ++d) {
        layout.stride[d] = strides != nullptr ? strides[d] : stride;
        stride *= static_cast<size_t>(n[d]);
    }
    for (int c = 0; c < (1 << dims); ++c) {
        size_t offset = 0;
        for (int d = 0; d < dims; ++d)
            if ((c >> d) & 1) offset += layout.stride[d];
        layout.corner[c] = offset;
    }
    return layout;
}

}  // namespace gridlin
