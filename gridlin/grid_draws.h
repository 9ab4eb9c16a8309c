// gridlin/grid_draws.h - what the tests of the grid families (gridlin and
// gridlinr, gridpts and gridptsr) draw alike: the grid vectors and node
// arrays of a random call, and the query coordinates of the case corpus.
// What a draw takes from its byte source or generator, and in which order,
// is fixed: the corpus and the golden tables depend on it.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/registry/family_testing.h"

namespace grid_draws {

using family_testing::BuildOptions;
using family_testing::ByteSource;
using family_testing::CallInputs;
using family_testing::CorpusRng;

// A random call's grid: D vectors of 2 to 6 nodes (2 to 4 from D = 4 on),
// their extents and number of nodes, and each vector's finite ends (else -1
// and 1) that query coordinates are drawn around.
struct FuzzGrid {
    int D;
    std::vector<int32_t> n;
    std::vector<double> lo, hi;
    int64_t nodes = 1;

    explicit FuzzGrid(int dims) : D(dims), n(dims), lo(dims), hi(dims) {}

    // Vector d's nodes: its extent is drawn first, then the nodes.
    std::vector<double> vector(ByteSource& s, int d) {
        using namespace fuzz_calls::detail;
        n[d] = 2 + static_cast<int32_t>(s.below(D <= 3 ? 5 : 3));
        nodes *= n[d];
        std::vector<double> g = pick_grid(s, n[d]);
        lo[d] = std::isfinite(g.front()) ? g.front() : -1;
        hi[d] = std::isfinite(g.back()) ? g.back() : 1;
        return g;
    }

    // A coordinate of dimension d, up to half the vector's span beyond either end.
    double around(ByteSource& s, int d) const {
        const double w = hi[d] - lo[d];
        return fuzz_calls::detail::pick_value(s, lo[d] - 0.5 * w, hi[d] + 0.5 * w);
    }

    // The K node arrays: now and then of the grid's own shape, else of any
    // shape holding its nodes.
    void add_node_arrays(ByteSource& s, const BuildOptions& o, int K, CallInputs& c) const {
        using namespace fuzz_calls::detail;
        for (int k = 0; k < K; ++k) {
            Planned p;
            p.dims = s.chance(64) ? n : any_shape_holding(s, nodes);
            p.values = pick_values(s, product(p.dims), -10, 10);
            c.add(make_input(s, o, p, D));
        }
    }
};

// A corpus query coordinate on grid vector g: the special values, nodes,
// huge values and (with `subnormal`) a subnormal one, else a point up to
// 0.6 of the span beyond either end.
inline double corpus_coordinate(CorpusRng& r, const std::vector<double>& g, bool subnormal) {
    using corpus_values::default_nan;
    using corpus_values::inf;
    switch (r.below(40)) {
        case 0: return default_nan();
        case 1: return inf;
        case 2: return -inf;
        case 3:
        case 4:
        case 5: return g[static_cast<std::size_t>(r.below(static_cast<int>(g.size())))];
        case 6: return -0.0;
        case 7: return (r.one_in(2) ? 1 : -1) * 1e300;
        case 8:
            if (subnormal) return 1e-310;
            [[fallthrough]];
        default: return g[0] + r.uniform(-0.6, 1.6) * (g.back() - g[0]);
    }
}

}  // namespace grid_draws
