/*
 * Checks that the number of threads is the allowed cores minus the busy ones, held between 1 and
 * 8, and is worked out anew at each call.
 */
#include <sonatra/engines/whisper/WhisperThreadCount.h>

#include <platform/testing/FixedProcessorLoad.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

TEST(WhisperThreadCountTest, TakesTheFreeCoresAtLeastOneAtMostWhatWhisperGainsFrom) {
    struct Case {
        const char* name;
        platform::ProcessorLoadReading load;
        int threads;
    };
    // Six cores with two busy give 4. With all six busy, 0 is raised to 1, and 15 - 6 = 9 is cut
    // to 8.
    const Case cases[] = {
        {"one idle core", {1, 0}, 1},
        {"one busy core", {1, 1}, 1},
        {"two idle cores", {2, 0}, 2},
        {"six idle cores", {6, 0}, 6},
        {"six cores, two busy", {6, 2}, 4},
        {"six cores, all busy", {6, 6}, 1},
        {"eight idle cores", {8, 0}, 8},
        {"fifteen idle cores: no gain past eight", {15, 0}, 8},
        {"fifteen cores, six busy", {15, 6}, 8},
        {"fifteen cores, ten busy", {15, 10}, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(whisperThreadCount(c.load), c.threads) << c.name;
}

TEST(WhisperThreadCountTest, ReadsTheLoadWhenItIsAsked) {
    const platform::testing::ScopedProcessorLoad busy({6, 3});
    EXPECT_EQ(whisperThreadCount(), 3);
    // The first reading is still in scope, so the newer one has to take precedence over it.
    const platform::testing::ScopedProcessorLoad idle({6, 0});
    EXPECT_EQ(whisperThreadCount(), 6);
}

}  // namespace
}  // namespace sonatra
