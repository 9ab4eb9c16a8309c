// The Chebyshev-basis modules through the emulated host: the calls whose
// shape alone decides the result.
#include <gtest/gtest.h>

#include "host_fixture.h"

namespace {

using namespace host_test;

// A grid with one empty axis has no values to compute, however long its other
// axes: neither the axes' intermediate sums (2^32 x 2 values in the first
// case) nor a count of the product (2^64 in the second, past int64_t) is made,
// and the result lists every extent, the 0 among them.
TEST(ChebHost, AGridWithAnEmptyAxisIsAnEmptyResult) {
    const std::vector<std::vector<int32_t>> cases = {
        {65536, 65536, 0},
        {65536, 65536, 65536, 65536, 0},
        {0, 65536, 65536, 65536, 65536},
    };
    testhost::Module mod(module_path("chebgrid"));
    for (const std::vector<int32_t>& axes : cases) {
        const std::size_t D = axes.size();
        Inputs in;
        in.add(testhost::make_double(std::vector<int32_t>(D, 2),
                                     std::vector<double>(std::size_t(1) << D, 1.0)));
        in.add(testhost::row(std::vector<double>(D, -1.0)));
        in.add(testhost::row(std::vector<double>(D, 1.0)));
        for (int32_t m : axes)
            in.add(testhost::make_double({m, 1}, std::vector<double>(std::size_t(m), 0.5)));
        Result r = call(mod, 1, in);
        ASSERT_TRUE(r.outcome.ok) << r.outcome.error.id << ": " << r.outcome.error.message;
        ASSERT_EQ(r.outcome.outputs.size(), 1u);
        EXPECT_TRUE(testhost::values(r.outcome.outputs[0]).empty());
        EXPECT_EQ(testhost::dimensions(r.outcome.outputs[0]), axes);
    }
}

}  // namespace
