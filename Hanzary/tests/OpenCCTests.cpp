#include "HanzaryTestSupport.h"

#include <hanzary/OpenCC.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace hanzary {
namespace {

using testing::chainOf;
using testing::writeResource;

TEST(OpenCCTest, NoneTouchesNoFile) {
    EXPECT_EQ(OpenCC("/nonexistent/Hanzary").convert("头发", OpenCCMode::none), "头发");
    EXPECT_EQ(OpenCC({}).convert("头发", OpenCCMode::none), "头发");
}

TEST(OpenCCTest, ChainsRunStepByStep) {
    platform::testing::TemporaryDirectory root;
    writeResource(root.path(), "dictionary/AB.txt", "a\tb\n");
    writeResource(root.path(), "dictionary/BC.txt", "b\tc\n");
    writeResource(root.path(), "config/s2t.json", chainOf({"AB", "BC"}));
    writeResource(root.path(), "config/t2s.json", chainOf({}));
    OpenCC service(root.path());
    EXPECT_EQ(service.convert("a", OpenCCMode::s2t), "c");
    EXPECT_EQ(service.convert("xay", OpenCCMode::s2t), "xcy") << "from the cache";
    EXPECT_EQ(service.convert("a", OpenCCMode::t2s), "a") << "an empty chain";
}

TEST(OpenCCTest, EmptyTextStaysEmptyInEveryMode) {
    platform::testing::TemporaryDirectory root;
    writeResource(root.path(), "dictionary/AB.txt", "a\tb\n");
    for (const OpenCCMode mode : base::allCases<OpenCCMode>())
        writeResource(root.path(), "config/" + std::string(base::rawValue(mode)) + ".json", chainOf({"AB"}));
    OpenCC service(root.path());
    for (const OpenCCMode mode : base::allCases<OpenCCMode>()) EXPECT_EQ(service.convert("", mode), "") << base::rawValue(mode);
}

TEST(OpenCCTest, AFailedLoadIsTriedAgain) {
    platform::testing::TemporaryDirectory root;
    OpenCC service(root.path());
    EXPECT_EQ(service.convert("a", OpenCCMode::tw2s), "a");
    writeResource(root.path(), "config/tw2s.json", chainOf({"AB"}));
    EXPECT_EQ(service.convert("a", OpenCCMode::tw2s), "a") << "its dictionary is still missing";
    writeResource(root.path(), "dictionary/AB.txt", "a\tb\n");
    EXPECT_EQ(service.convert("a", OpenCCMode::tw2s), "b");
}

TEST(OpenCCConcurrencyTest, ThreadsConvertFromAColdCache) {
    platform::testing::TemporaryDirectory root;
    writeResource(root.path(), "dictionary/Phrases.txt", "头发\t頭髮\n软件\t軟體\n");
    writeResource(root.path(), "dictionary/Characters.txt", "发\t發\n头\t頭\n软\t軟\n件\t件\n后\t後\n来\t來\n");
    writeResource(root.path(), "dictionary/Reverse.txt", "頭\t头\n發\t发\n");
    const std::string phrasesThenCharacters =
        R"({"name":"n","conversion_chain":[{"dict":{"type":"group","dicts":[)"
        R"({"type":"ocd2","file":"Phrases.ocd2"},{"type":"ocd2","file":"Characters.ocd2"}]}}]})";
    writeResource(root.path(), "config/s2t.json", phrasesThenCharacters);
    writeResource(root.path(), "config/s2tw.json", chainOf({"Characters", "Reverse"}));
    writeResource(root.path(), "config/t2s.json", chainOf({"Reverse"}));
    const std::vector<OpenCCMode> modes{OpenCCMode::s2t, OpenCCMode::s2tw, OpenCCMode::t2s, OpenCCMode::hk2s,
                                        OpenCCMode::none};
    const std::string text = "头发和软件，后来头发";

    std::vector<std::string> expected;
    OpenCC reference(root.path());
    for (const OpenCCMode mode : modes) expected.push_back(reference.convert(text, mode));
    ASSERT_EQ(expected[0], "頭髮和軟體，後來頭髮");

    OpenCC service(root.path());
    constexpr int threadCount = 8;
    std::vector<std::vector<std::string>> results(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round)
                for (std::size_t m = 0; m < modes.size(); ++m) {
                    // Each thread starts at another mode, so the first loads of all modes overlap.
                    const std::size_t index = (m + static_cast<std::size_t>(t)) % modes.size();
                    if (service.convert(text, modes[index]) != expected[index]) results[t].push_back(std::string(base::rawValue(modes[index])));
                }
        });
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < threadCount; ++t) EXPECT_TRUE(results[t].empty()) << "thread " << t << " differed in " << results[t].front();
}

}  // namespace
}  // namespace hanzary
