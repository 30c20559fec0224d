/*
 * Compares fuzzyMatch() with the fzf command line tool over fixture lists of model ids and
 * queries. For each query, the ids accepted here must be exactly the lines that fzf prints, so fzf
 * has to be installed where the test runs.
 */
#include <scoutlane/FuzzyMatch.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace scoutlane {
namespace {

std::vector<std::string> fixtureLines(const std::string& name) {
    std::istringstream in(platform::testing::fixture(name));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// A set, because fzf may print its matches in ranked order while the ids are tested in file order.
std::set<std::string> linesOf(const std::string& output) {
    std::istringstream in(output);
    std::set<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.insert(line);
    }
    return lines;
}

// fzf's literal, case-insensitive, non-extended filter is the same in-order subsequence test.
TEST(FuzzyMatchFzfIntegrationTest, AcceptsWhatFzfPrints) {
    const auto ids = fixtureLines("model-ids.txt");
    const auto queries = fixtureLines("fzf-queries.txt");
    // Fixed counts catch a truncated or missing fixture, which could otherwise let the comparison
    // pass with little or nothing to compare.
    ASSERT_EQ(ids.size(), 200u);
    ASSERT_EQ(queries.size(), 30u);
    const auto idsFile = platform::testing::fixturePath("model-ids.txt").string();
    for (const auto& query : queries) {
        const auto result =
            platform::testing::runCommand("fzf --filter='" + query + "' -i +x --literal < '" + idsFile + "'");
        ASSERT_TRUE(result.exitStatus == 0 || result.exitStatus == 1) << result.output;  // 1: nothing matched
        std::set<std::string> accepted;
        for (const auto& id : ids) {
            if (fuzzyMatch(id, query)) accepted.insert(id);
        }
        EXPECT_EQ(accepted, linesOf(result.output)) << query;
    }
}

}  // namespace
}  // namespace scoutlane
