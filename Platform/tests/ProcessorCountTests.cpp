#include <platform/ProcessorCount.h>
#include <platform/testing/OneAllowedCore.h>

#include <gtest/gtest.h>

#include <thread>

namespace platform {
namespace {

// The count follows the calling thread's affinity, not the machine's processors.
TEST(ProcessorCountTest, FollowsTheAffinityItMayRunWith) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(usableProcessorCount(), CPU_COUNT(&before));
    EXPECT_LE(usableProcessorCount(), static_cast<int>(std::thread::hardware_concurrency()));

    int narrowed = 0;
    {
        const testing::OneAllowedCore one;
        narrowed = usableProcessorCount();
    }
    EXPECT_EQ(narrowed, 1);
}

}  // namespace
}  // namespace platform
