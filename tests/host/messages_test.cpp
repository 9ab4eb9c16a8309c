// Refusal messages: which input, which count, where a limit comes from;
// numbers as the user would type them back; one and more in agreement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/host/host_fixture.h"
#include "tests/reference/chebyshev_tables.h"

namespace host_test {
namespace {

Handle table(int32_t T, const std::vector<double>& values) {
    return testhost::make_double({T, T}, values);
}

// orthocoef21 with orders N1, N2, a node array of `rows` x `columns` and
// chebyshev tables of order T.
std::string orthocoef21_message(double N1, double N2, int32_t rows, int32_t columns, int32_t T) {
    testhost::Module m(module_path("orthocoef21"));
    Inputs in;
    in.add(testhost::scalar(N1));
    in.add(testhost::scalar(N2));
    in.add(testhost::make_double({rows, columns}, std::vector<double>(rows * columns, 0.5)));
    in.add(table(T, chebyshev_tables::coefficient_table(T)));
    in.add(table(T, chebyshev_tables::exponent_table(T)));
    in.add(table(T, chebyshev_tables::abscissa_table(T)));
    Result r = call(m, 1, in);
    EXPECT_FALSE(r.outcome.ok);
    return r.outcome.error.message;
}

TEST(Messages, OrderTooHighNamesTheInputTheCountAndWhereTheLimitComesFrom) {
    // 10 x 10 tables, of which a 3 x 3 node array reads 4 x 4.
    EXPECT_EQ(orthocoef21_message(5, 2, 3, 3, 10),
              "input 1 (order 5) asks for 6 coefficients; the tables give at most 4: they are "
              "read as 4 x 4, one more than the largest extent (3) of the node array, input 3.");
    EXPECT_EQ(orthocoef21_message(1, 3.5, 2, 1, 3),
              "input 2 (order 3.5) asks for 4 coefficients; the tables give at most 3: they are "
              "read as 3 x 3, one more than the largest extent (2) of the node array, input 3.");
}

TEST(Messages, NumbersArePrintedExactly) {
    const struct {
        double order;
        const char* shown;
    } cases[] = {{2147483647.0, "2147483647"},
                 {3e9, "3000000000"},
                 {-2.5, "-2.5"},
                 {-1e300, "-1e+300"},
                 {-2.0000000000000004, "-2.0000000000000004"},
                 {default_nan(), "NaN"},
                 {-HUGE_VAL, "-Inf"}};
    for (const auto& c : cases)
        EXPECT_EQ(
            orthocoef21_message(c.order, 1, 2, 2, 3),
            std::string("input 1 (order) is ") + c.shown +
                "; an order is a number above -2 and below 2147483647, truncated toward zero.");
}

TEST(Messages, OneAndMoreAgree) {
    testhost::Module m(module_path("gridlin211"));
    {
        Inputs in;  // one input given, 5 needed
        in.add(testhost::row({0, 1}));
        EXPECT_EQ(call(m, 1, in).outcome.error.message, "5 inputs are needed, 1 was given.");
    }
    Inputs in;
    in.add(testhost::row({0, 1}));
    in.add(testhost::make_double({1, 1}, {0}));  // grid vector 2 of 1 node
    in.add(testhost::scalar(0.5));
    in.add(testhost::column({0.5}));
    in.add(testhost::make_double({2, 1}, {1, 2}));
    EXPECT_EQ(call(m, 2, in).outcome.error.message,
              "at most 1 output can be returned, 2 were asked for.");
    EXPECT_EQ(call(m, 1, in).outcome.error.message,
              "input 2 (grid vector 2) has 1 node; a grid vector is a row of at least 2 nodes.");
    testhost::Module direct(module_path("gridlin211d"));
    Inputs few;  // a node array of one value where 4 are needed
    few.add(testhost::row({0, 1}));
    few.add(testhost::row({0, 1}));
    few.add(testhost::scalar(0.5));
    few.add(testhost::column({0.5}));
    few.add(testhost::scalar(1));
    EXPECT_EQ(call(direct, 1, few).outcome.error.message,
              "input 5 (node array) holds 1 value, 4 are needed.");
    Inputs empty_query;  // 1 x 0: one row, no value
    empty_query.add(testhost::row({0, 1}));
    empty_query.add(testhost::row({0, 1}));
    empty_query.add(testhost::scalar(0.5));
    empty_query.add(testhost::make_double({1, 0}, {}));
    empty_query.add(testhost::make_double({2, 2}, {1, 2, 3, 4}));
    EXPECT_EQ(call(direct, 1, empty_query).outcome.error.message,
              "input 4 (query vector) holds 0 values, 1 is needed.");
}

}  // namespace
}  // namespace host_test
