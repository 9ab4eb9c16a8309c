// Work memory the system cannot give is refused before it is written.
// - The room as read from the system's own figures: the available memory and
//   swap, and the limit of every memory cgroup that has one, less what that
//   group holds and cannot reclaim.
// - A whole call whose work memory passes the room: a copying call on a
//   46340 x 46340 query grid (2^31 - 2^17 points), three result arrays of
//   17 GB each. The host gives its large blocks as address space only, so a
//   module that went on to write them would fault; it must refuse with
//   outOfMemory, having held no more than the room at any time.
#include <gtest/gtest.h>

#include <cstdint>

#include "host_fixture.h"
#include "mexapi/memory_room.h"

namespace {

using namespace host_test;
using mexapi::GroupMemory;

constexpr uint64_t none = UINT64_MAX;
constexpr uint64_t MiB = uint64_t(1) << 20;

TEST(WorkMemoryRoom, TheLeastOfMemorySwapAndEveryLimitedGroup) {
    const char* meminfo =
        "\nMemTotal:       24678064 kB\nMemFree:         1000000 kB\n"
        "MemAvailable:    2097152 kB\nBuffers:            1024 kB\n"
        "SwapTotal:       4194304 kB\nSwapFree:        1048576 kB\n";
    const char* no_swap_line = "\nMemTotal:       24678064 kB\nMemAvailable:    1048576 kB\n";
    struct Case {
        const char* what;
        const char* meminfo;
        std::vector<GroupMemory> groups;
        uint64_t room;
    } cases[] = {
        {"available memory and free swap", meminfo, {}, 3072 * MiB},
        {"no swap listed", no_swap_line, {}, 1024 * MiB},
        {"a group without a limit", meminfo, {{none, 500 * MiB, 0}}, 3072 * MiB},
        {"a group's limit less its usage", meminfo, {{1024 * MiB, 600 * MiB, 0}}, 424 * MiB},
        {"its inactive file pages can be reclaimed",
         meminfo,
         {{1024 * MiB, 600 * MiB, 200 * MiB}},
         624 * MiB},
        {"more reclaimable than used", meminfo, {{1024 * MiB, 100 * MiB, 300 * MiB}}, 1024 * MiB},
        {"a group over its limit", meminfo, {{512 * MiB, 600 * MiB, 0}}, 0},
        {"the tightest of a group and its ancestors",
         meminfo,
         {{none, 0, 0}, {2048 * MiB, 1900 * MiB, 0}, {8192 * MiB, 4096 * MiB, 0}},
         148 * MiB},
        {"a limit above the memory", meminfo, {{16384 * MiB, 0, 0}}, 3072 * MiB},
        {"no figures at all", nullptr, {}, none},
        {"a group alone", nullptr, {{256 * MiB, 6 * MiB, 0}}, 250 * MiB},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mexapi::memory_room_of(c.meminfo, c.groups.data(), int(c.groups.size())), c.room)
            << c.what;
}

TEST(WorkMemoryRoom, TheSystemsRoomIsReadAndBelowTheMachine) {
    const uint64_t room = mexapi::memory_room();
#if defined(__linux__)
    EXPECT_GT(room, 0u);
    EXPECT_LT(room, uint64_t(1) << 50);
#else
    EXPECT_EQ(room, none);
#endif
}

#if defined(__linux__) && UINTPTR_MAX > UINT32_MAX
TEST(WorkMemoryRoom, ACopyingCallPastTheRoomIsRefusedBeforeItIsWritten) {
    const int32_t side = 46340;  // side^2 <= 2^31 - 1
    const uint64_t result_bytes = uint64_t(side) * side * sizeof(double);
    const uint64_t room = mexapi::memory_room();
    if (room >= 3 * result_bytes) GTEST_SKIP() << "this machine can give the call all of it";

    testhost::Module module(module_path("gridlin332"));
    Inputs in;
    for (int d = 0; d < 3; ++d) in.add(testhost::row({0.0, 1.0}));
    in.add(testhost::scalar(0.5));
    const std::vector<double> query(side, 0.25);
    in.add(testhost::column(query));
    in.add(testhost::column(query));
    for (int k = 0; k < 3; ++k) in.add(testhost::make_double({2, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 8}));

    testhost::reserve_only_from(uint64_t(1) << 30);
    testhost::reset_counters();
    Result r = call(module, 3, in);
    const testhost::Counters n = testhost::counters();
    testhost::reserve_only_from(0);

    ASSERT_FALSE(r.outcome.ok);
    EXPECT_EQ(r.outcome.error.id, "gridlin332:outOfMemory");
    // The room may have grown a little since the module read it.
    EXPECT_LE(n.peak_block_bytes, room + room / 8 + (uint64_t(64) << 20))
        << "the call held more work memory than the system could give";
    EXPECT_EQ(n.blocks_live, 0);
    EXPECT_EQ(n.arrays_created, 0);
}
#endif

}  // namespace
