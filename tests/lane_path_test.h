// tests/lane_path_test.h - kernel tests on every lane path
// (numeric/lane_paths.h). A test of a suite derived from LanePathTest runs
// once per path, that path forced on every kernel it calls through the public
// entries, and is skipped where the path is not available (processor or
// build):
//     class SeriesRandom : public lane_path_test::LanePathTest {};
//     LANE_PATH_TESTS(SeriesRandom);
//     TEST_P(SeriesRandom, MatchesTheReferenceBitwise) { ... }
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "numeric/lane_paths.h"

namespace lane_path_test {

class LanePathTest : public ::testing::TestWithParam<numeric::LanePath> {
protected:
    void SetUp() override {
        if (!numeric::lane_path_available(GetParam()))
            GTEST_SKIP() << numeric::lane_path_name(GetParam())
                         << " is not available on this processor or build";
        forced_.emplace(GetParam());
        ASSERT_EQ(GetParam(), numeric::any_lane_path()) << "the forced path is not taken";
    }
    void TearDown() override { forced_.reset(); }
    numeric::LanePath path() const { return GetParam(); }
    const char* path_name() const { return numeric::lane_path_name(GetParam()); }

private:
    std::optional<numeric::ForcedLanePath> forced_;
};

inline std::string name_of(const ::testing::TestParamInfo<numeric::LanePath>& info) {
    return numeric::lane_path_name(info.param);
}

}  // namespace lane_path_test

#define LANE_PATH_TESTS(Suite)                                                           \
    INSTANTIATE_TEST_SUITE_P(Paths, Suite, ::testing::ValuesIn(numeric::all_lane_paths), \
                             lane_path_test::name_of)
