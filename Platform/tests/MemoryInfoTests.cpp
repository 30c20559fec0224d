#include <platform/testing/FixedMemoryInfo.h>
#include <platform/MemoryInfo.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

using platform::availableBytesFromMeminfo;

TEST(MemoryInfoTest, AvailableBytesFromMeminfoTexts) {
    struct Case {
        const char* name;
        std::string text;
        std::uint64_t expected;
    };
    const Case cases[] = {
        {"current kernel: MemAvailable", platform::testing::fixture("meminfo-current.txt"), 9876543ull * 1024},
        {"old kernel: MemFree + Inactive", platform::testing::fixture("meminfo-old-kernel.txt"),
         (204800ull + 1024000ull) * 1024},
        {"truncated inside MemAvailable, no Inactive", platform::testing::fixture("meminfo-truncated.txt"), 0},
        {"truncated inside MemAvailable, fallback complete",
         "MemFree: 10 kB\nInactive: 20 kB\nMemAvailable: 98", 30 * 1024},
        {"empty", "", 0},
        {"not meminfo", "<html>nope</html>", 0},
        {"MemFree without Inactive", "MemFree: 10 kB\n", 0},
        {"overflowing value", "MemAvailable: 99999999999999999999 kB\n", 0},
        {"value without a number", "MemAvailable: kB\nMemFree: 1 kB\nInactive: 1 kB\n", 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(availableBytesFromMeminfo(c.text), c.expected);
    }
}

TEST(MemoryInfoTest, CurrentReadsTheKernelUnlessReplaced) {
    platform::MemoryInfo::setCurrent(nullptr);
    EXPECT_GT(platform::MemoryInfo::current().availableBytes(), 0u);
    platform::MemoryInfo::setCurrent(std::make_shared<platform::testing::FixedMemoryInfo>(1234));
    EXPECT_EQ(platform::MemoryInfo::current().availableBytes(), 1234u);
    platform::MemoryInfo::setCurrent(nullptr);
}
