// tests/numeric/pow_test.cpp - the checks of numeric::pow under GTest.
#include <gtest/gtest.h>

#include "pow_checks.h"

namespace {

using namespace pow_checks;

TEST(NumericPow, IntegerExponentsTypicalMatchExactArithmetic) {
  Outcome o = integer_exponents_typical();
  EXPECT_GT(o.cases, 199000);
  EXPECT_EQ(o.failures, 0);
}

TEST(NumericPow, IntegerExponentsNearOverflowAndUnderflowMatchExactArithmetic) {
  Outcome o = integer_exponents_wide();
  EXPECT_GT(o.cases, 20000);
  EXPECT_EQ(o.failures, 0);
}

TEST(NumericPow, ExactMidpointsTieToEven) {
  Outcome o = integer_exponents_ties();
  EXPECT_GT(o.cases, 20000);
  EXPECT_EQ(o.failures, 0);
}

TEST(NumericPow, LargeIntegerExponentsMatchExactArithmetic) {
  Outcome o = integer_exponents_large();
  EXPECT_EQ(o.failures, 0);
}

TEST(NumericPow, SpecialCasesOfAnnexF) {
  Outcome o = special_cases();
  EXPECT_EQ(o.failures, 0);
}

TEST(NumericPow, IntegerPowersEqualSeparateCalls) {
  Outcome o = integer_powers_match_pow();
  EXPECT_EQ(o.failures, 0);
}

TEST(NumericPow, ReferenceRowsWithinOneUlp) {
  double worst = 0;
  Outcome o = reference_file(POW_REFERENCE_CASES, 1.0, &worst);
  EXPECT_GT(o.cases, 3000);
  EXPECT_EQ(o.failures, 0);
  RecordProperty("largest_error_ulps", std::to_string(worst));
}

TEST(NumericPow, GridHashIsTheSameOnEveryBuild) { EXPECT_EQ(grid_hash(), kGridHash); }

}  // namespace
