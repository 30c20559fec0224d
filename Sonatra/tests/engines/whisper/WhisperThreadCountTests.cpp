#include <sonatra/engines/whisper/WhisperThreadCount.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

TEST(WhisperThreadCountTest, StaysAtTwoThreadsWhateverTheCoresAllowed) {
    struct Case {
        int allowedCores;
        int threads;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 2}, {7, 2}, {8, 2}, {64, 2}};
    for (const auto& c : cases) EXPECT_EQ(whisperThreadCount(c.allowedCores), c.threads) << c.allowedCores << " cores allowed";
}

}  // namespace
}  // namespace sonatra
