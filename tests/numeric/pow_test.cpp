// tests/numeric/pow_test.cpp - the checks of numeric::pow, in every tree.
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

TEST(NumericPow, ReferenceRowsCorrectlyRounded) {
    Outcome o = reference_file(POW_REFERENCE_CASES);
    EXPECT_GT(o.cases, 3000);
    EXPECT_EQ(o.failures, 0);
}

TEST(NumericPow, ExactResultsMidpointsAndAccurateStepCasesCorrectlyRounded) {
    Outcome o = reference_file(POW_HARD_CASES);
    EXPECT_GT(o.cases, 7000);
    EXPECT_EQ(o.failures, 0);
}

TEST(NumericPow, RoundingTestRefusesIntervalsThatCrossABoundary) {
    EXPECT_EQ(rounding_test_bounds().failures, 0);
}

TEST(NumericPow, AccurateStepIsSoundAtEveryPrecision) {
    Outcome o = accurate_step_precisions(POW_HARD_CASES);
    EXPECT_EQ(o.failures, 0);
}

TEST(NumericPow, GridHashIsTheSameOnEveryBuild) { EXPECT_EQ(grid_hash(), kGridHash); }

}  // namespace
