#include <platform/ProcessorCount.h>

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

    int first = 0;
    while (!CPU_ISSET(first, &before)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int narrowed = usableProcessorCount();
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(narrowed, 1);
}

}  // namespace
}  // namespace platform
