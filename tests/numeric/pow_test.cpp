// tests/numeric/pow_test.cpp - the checks of numeric::pow, in every tree.
#include <gtest/gtest.h>

#include "pow_checks.h"

namespace {

using namespace pow_checks;

// No case of the check failed, and (where given) it ran more than
// `more_than` cases.
void expect_clean(const Outcome& o, long more_than = -1) {
    // The default of -1 turns this check off. With a floor it guards against a sweep that ran
    // nothing and so reports zero failures. The comparison is strict: with a floor of 199000,
    // exactly 199000 cases still fail.
    if (more_than >= 0) {
        EXPECT_GT(o.cases, more_than);
    }
    EXPECT_EQ(o.failures, 0);
}

TEST(NumericPow, IntegerExponentsTypicalMatchExactArithmetic) {
    expect_clean(integer_exponents_typical(), 199000);
}

TEST(NumericPow, IntegerExponentsNearOverflowAndUnderflowMatchExactArithmetic) {
    expect_clean(integer_exponents_wide(), 20000);
}

TEST(NumericPow, ExactMidpointsTieToEven) { expect_clean(integer_exponents_ties(), 20000); }

TEST(NumericPow, LargeIntegerExponentsMatchExactArithmetic) {
    expect_clean(integer_exponents_large());
}

TEST(NumericPow, SpecialCasesOfAnnexF) { expect_clean(special_cases()); }

TEST(NumericPow, IntegerPowersEqualSeparateCalls) { expect_clean(integer_powers_match_pow()); }

TEST(NumericPow, ReferenceRowsCorrectlyRounded) {
    expect_clean(reference_file(POW_REFERENCE_CASES), 3000);
}

TEST(NumericPow, ExactResultsMidpointsAndAccurateStepCasesCorrectlyRounded) {
    expect_clean(reference_file(POW_HARD_CASES), 7000);
}

TEST(NumericPow, RoundingTestRefusesIntervalsThatCrossABoundary) {
    expect_clean(rounding_test_bounds());
}

TEST(NumericPow, AccurateStepIsSoundAtEveryPrecision) {
    // Reads the same table as the correctly rounded rows above, so regenerating that table changes
    // the input of both tests.
    expect_clean(accurate_step_precisions(POW_HARD_CASES));
}

// One number stands for the whole grid, so a mismatch says that some result changed but not which
// one.
TEST(NumericPow, GridHashIsTheSameOnEveryBuild) { EXPECT_EQ(grid_hash(), kGridHash); }

}  // namespace
