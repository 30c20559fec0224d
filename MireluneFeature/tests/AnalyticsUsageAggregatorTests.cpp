#include <mirelunefeature/AnalyticsUsageAggregator.h>

#include <mirelunestorage/AppPrivacySettings.h>

#include <platform/testing/InMemoryDefaults.h>

#include <gtest/gtest.h>

namespace mirelunefeature {
namespace {

TEST(AnalyticsUsageAggregatorTest, DeliveredWordsCountOnlyWhileCollectionIsOn) {
    struct Case {
        const char* name;
        bool consented;
        bool fullPrivacy;
        std::vector<std::int64_t> counts;
        std::int64_t total;
    };
    const Case cases[] = {
        {"collecting", true, false, {3, 4}, 7},
        {"zero and negative counts change nothing", true, false, {0, -2, 5}, 5},
        {"no consent", false, false, {3}, 0},
        {"full privacy mode", true, true, {3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto defaults = platform::testing::inMemoryDefaults();
        mirelunestorage::AppPrivacySettings::completeAnalyticsConsent(c.consented, *defaults);
        mirelunestorage::AppPrivacySettings::setFullPrivacyModeEnabled(c.fullPrivacy, *defaults);
        AnalyticsUsageAggregator aggregator(*defaults);
        for (const std::int64_t count : c.counts) aggregator.recordOutputWords(count);
        EXPECT_EQ(aggregator.cycleOutputWordCount(), c.total);
    }
}

}  // namespace
}  // namespace mirelunefeature
