#include "settings/DashboardAnalytics.h"

#include <mirelunefeature/AnalyticsUsageAggregator.h>
#include <mirelunefeature/testing/RecordingAnalyticsReporter.h>

#include <mirelunestorage/AppPrivacySettings.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

namespace mirelunefeature {
namespace {

keelbase::AIModelReference modelReference(const std::string& id, const std::string& provider) { return {id, id, provider, false, std::nullopt}; }

keelbase::AIProviderConfiguration providerWithOneModel(const std::string& id, const std::string& provider, const std::string& modelID) {
    keelbase::AIProviderConfiguration result;
    result.id = id;
    result.providerID = provider;
    result.discoveredModels = {modelReference(modelID, id)};
    return result;
}

// The analytics over nothing but their seams: the defaults in memory, counters of their own over
// the manual clock, and the voice settings kept here, every change of them counted.
struct AnalyticsWithoutADashboard {
    explicit AnalyticsWithoutADashboard(bool fullPrivacy) {
        mirelunestorage::AppPrivacySettings::setFullPrivacyModeEnabled(fullPrivacy, *defaults);
        DashboardAnalytics::Seams seams;
        seams.aggregator = &aggregator;
        seams.defaults = defaults.get();
        seams.settings.get = [this]() -> const keelbase::SonatraSettings& { return settings; };
        seams.settings.modify = [this](const std::function<void(keelbase::SonatraSettings&)>& change) {
            change(settings);
            ++changes;
        };
        analytics = std::make_unique<DashboardAnalytics>(std::move(seams));
    }

    struct ApplicationFirst {
        ApplicationFirst() { platform::testing::ensureApplication(); }
    } application;
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    platform::testing::ManualScheduler scheduler;
    AnalyticsUsageAggregator aggregator{*defaults, scheduler};
    keelbase::SonatraSettings settings;
    int changes = 0;
    std::unique_ptr<DashboardAnalytics> analytics;
};

// Full privacy mode moves the cloud speech provider and each remote default model to a local
// choice, one change per move, and a second run finds nothing left to move.
TEST(DashboardAnalyticsSeamsTest, FullPrivacyModeMovesTheSelectionsOfTheSettingsRow) {
    const struct {
        const char* name;
        bool fullPrivacy;
        std::string expectedProvider;
        std::optional<keelbase::AIModelReference> expectedModel;
        int changes;
    } cases[] = {
        {"off: nothing moves", false, "openai-transcription", modelReference("r1", "remote"), 0},
        {"on: the provider and both models move", true, "openai-whisper-base", modelReference("l1", "local"), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyticsWithoutADashboard t(c.fullPrivacy);
        t.settings.selectedTranscriptionProviderID = "openai-transcription";
        t.settings.aiProviderConfigurations = {providerWithOneModel("remote", "openrouter", "r1"), providerWithOneModel("local", "ollama", "l1")};
        t.settings.defaultPromptModel = modelReference("r1", "remote");
        t.settings.defaultAutomationModel = modelReference("r1", "remote");

        t.analytics->applyFullPrivacyModeIfNeeded();
        EXPECT_EQ(t.settings.selectedTranscriptionProviderID, c.expectedProvider);
        EXPECT_EQ(t.settings.defaultPromptModel, c.expectedModel);
        EXPECT_EQ(t.settings.defaultAutomationModel, c.expectedModel);
        EXPECT_EQ(t.changes, c.changes);
        t.analytics->applyFullPrivacyModeIfNeeded();
        EXPECT_EQ(t.changes, c.changes);
    }
}

// The counters it was made with are the ones the program's reporter is handed to and flushed
// from; a second reporter changes nothing once they run.
TEST(DashboardAnalyticsSeamsTest, TheReporterGoesToTheCountersOfItsSeams) {
    AnalyticsWithoutADashboard t(false);
    mirelunestorage::AppPrivacySettings::completeAnalyticsConsent(true, *t.defaults);
    EXPECT_EQ(&t.analytics->analyticsAggregator(), &t.aggregator);
    auto reporter = std::make_shared<testing::RecordingAnalyticsReporter>();
    t.analytics->configureAnalytics(reporter);
    EXPECT_TRUE(t.aggregator.isStarted());
    EXPECT_EQ(&t.aggregator.reporter(), reporter.get());
    t.aggregator.recordButtonPress(keelbase::RemoteCommand::select);
    t.analytics->flushAnalytics(true);
    ASSERT_EQ(reporter->usage.size(), 1u);
    EXPECT_EQ(reporter->usage[0].buttonPressCounts, (std::map<std::string, int>{{"select", 1}}));
}

}  // namespace
}  // namespace mirelunefeature
