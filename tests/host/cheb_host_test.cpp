// The Chebyshev-basis modules through the emulated host: the calls whose
// shape alone decides the result.
#include <gtest/gtest.h>

#include "host_fixture.h"

namespace {

using namespace host_test;

// A grid with one empty axis has no values to compute, however long its other
// axes: the axes' intermediate sums (here 2^32 x 2 values) are never made.
TEST(ChebHost, AGridWithAnEmptyAxisIsAnEmptyResult) {
    testhost::Module mod(module_path("chebgrid"));
    Inputs in;
    in.add(testhost::make_double({2, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 8}));
    in.add(testhost::row({-1, -1, -1}));
    in.add(testhost::row({1, 1, 1}));
    const std::vector<double> x(65536, 0.5);
    in.add(testhost::row(x));
    in.add(testhost::row(x));
    in.add(testhost::make_double({0, 1}, {}));
    Result r = call(mod, 1, in);
    ASSERT_TRUE(r.outcome.ok) << r.outcome.error.id << ": " << r.outcome.error.message;
    ASSERT_EQ(r.outcome.outputs.size(), 1u);
    EXPECT_TRUE(testhost::values(r.outcome.outputs[0]).empty());
}

}  // namespace
