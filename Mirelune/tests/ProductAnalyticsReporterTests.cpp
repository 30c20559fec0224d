/*
 * Drives the analytics reporter against an SDK double that records events, user properties and
 * collection switches in memory, then compares what was recorded. The fixture supplies a
 * preference store with consent already given, so a test starts with collection on and must turn
 * it off itself. The tests cover the privacy gates, the omission and cutting of event parameters,
 * the ranking of button counts, user properties and the bootstrap. Several expectations compare
 * whole collections, so an extra key or property fails them as surely as a missing one.
 */
#include <mirelune/ProductAnalyticsReporter.h>
#include <mirelune/testing/ShellDoubles.h>

#include <mirelunestorage/AppPrivacySettings.h>

#include <platform/UserDefaults.h>
#include <platform/testing/InMemoryDefaults.h>

#include <gtest/gtest.h>

namespace {

using namespace mirelune;
using mirelune::testing::RecordingAnalyticsSdk;
namespace privacy = mirelunestorage::AppPrivacySettings;

class ProductAnalyticsReporterTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the reporter exists before consent is stored. Tests
    // that expect events therefore rely on consent being read when something is sent, not when the
    // reporter is constructed.
    ProductAnalyticsReporterTest() { privacy::completeAnalyticsConsent(true, *defaults); }

    // Must stay declared before the reporter, as must the SDK double: members are initialised in
    // declaration order and the reporter is built from both.
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    RecordingAnalyticsSdk sdk;
    ProductAnalyticsReporter reporter{sdk, *defaults};
};

// Pass the same SDK and defaults the reporter was built with. The screen call is static and goes
// round the reporter, so other arguments would split the recording or apply a different gate.
void sendEverything(ProductAnalyticsReporter& reporter, RecordingAnalyticsSdk& sdk, const platform::UserDefaults& defaults) {
    reporter.recordDictation({.durationSeconds = 2, .asrModel = "apple-speech", .success = true});
    reporter.recordSiriRemoteBound();
    reporter.recordTappelinPreferences({.theme = "dark"});
    reporter.recordOverlayPreferences({.style = "siri"});
    reporter.recordAggregatedRemoteUsage({.periodSeconds = 60});
    reporter.setUserProperty("plan", "free");
    AnalyticsScreenReporter::recordScreen("acknowledgments", "AcknowledgmentsView", sdk, defaults);
}

TEST_F(ProductAnalyticsReporterTest, NothingIsSentWhileCollectionIsOff) {
    struct Case {
        const char* name;
        std::function<void(platform::UserDefaults&)> gate;
    };
    // The last case deletes the stored key by its literal name, so the text must match the key the
    // storage reads; otherwise consent stays in place and the case fails.
    const Case cases[] = {
        {"full privacy mode", [](auto& d) { privacy::setFullPrivacyModeEnabled(true, d); }},
        {"analytics events off", [](auto& d) { privacy::setAnalyticsEventsEnabled(false, d); }},
        {"consent never given", [](auto& d) { d.remove("Mirelune_Privacy_AnalyticsConsentCompleted"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto gated = platform::testing::inMemoryDefaults();
        privacy::completeAnalyticsConsent(true, *gated);
        // Applied after consent is complete, so each case differs from the allowed state by one
        // setting.
        c.gate(*gated);
        RecordingAnalyticsSdk silent;
        ProductAnalyticsReporter gatedReporter(silent, *gated);
        sendEverything(gatedReporter, silent, *gated);
        EXPECT_TRUE(silent.events.empty());
        EXPECT_TRUE(silent.properties.empty());
    }
    // The control run: without it, the empty results above could also come from calls that never
    // send. Seven calls give six events because setting a property is not an event; "plan" is one
    // of the five properties, and the rest accompany the recorded events.
    sendEverything(reporter, sdk, *defaults);
    EXPECT_EQ(sdk.events.size(), 6u);
    EXPECT_EQ(sdk.properties.size(), 5u);
}

TEST_F(ProductAnalyticsReporterTest, ADictationCarriesOnlyTheKeysItHas) {
    using Source = keelbase::DictationAnalyticsEvent::Source;
    // The empty failure reason and absent word count must leave no key at all, which the whole-map
    // comparison below proves. The model name is cut from 150 characters to 100, and false is sent
    // as the integer 0.
    reporter.recordDictation({.durationSeconds = 1.5, .asrModel = std::string(150, 'm'), .source = Source::systemMic, .success = false,
                              .failureReason = "", .outputWordCount = std::nullopt});
    // Names no source, so the expected "siri_remote" is the default.
    reporter.recordDictation({.durationSeconds = 3, .asrModel = "apple-speech", .success = true, .failureReason = std::string(120, 'r'),
                              .outputWordCount = 7});
    ASSERT_EQ(sdk.events.size(), 2u);
    EXPECT_EQ(sdk.events[0].name, "dictation");
    EXPECT_EQ(sdk.events[0].parameters, (AnalyticsParameters{{"duration_seconds", 1.5},
                                                             {"asr_model", std::string(100, 'm')},
                                                             {"source", std::string("system_mic")},
                                                             {"success", std::int64_t(0)}}));
    EXPECT_EQ(sdk.events[1].parameters.at("source"), AnalyticsParameter(std::string("siri_remote")));
    EXPECT_EQ(sdk.events[1].parameters.at("failure_reason"), AnalyticsParameter(std::string(100, 'r')));
    EXPECT_EQ(sdk.events[1].parameters.at("output_word_count"), AnalyticsParameter(std::int64_t(7)));
}

TEST_F(ProductAnalyticsReporterTest, UsageSendsTheLargestButtonCountsFirst) {
    reporter.recordAggregatedRemoteUsage({.periodSeconds = 21600,
                                          .buttonPressCounts = {{"select", 5}, {"up", 5}, {"home", 0}, {"back", 9}},
                                          .trackpadInteractionCount = 3,
                                          .outputWordCount = 45,
                                          .activeOutputDays = 3,
                                          .averageOutputWordsPerDay = 15.0});
    // The total is 5 + 5 + 0 + 9 = 19, and "home", with a count of 0, gets no key of its own.
    EXPECT_EQ(sdk.events.at(0).parameters, (AnalyticsParameters{{"period_seconds", std::int64_t(21600)},
                                                                {"trackpad_interactions", std::int64_t(3)},
                                                                {"output_word_count", std::int64_t(45)},
                                                                {"active_output_days", std::int64_t(3)},
                                                                {"avg_words_per_day", 15.0},
                                                                {"button_press_total", std::int64_t(19)},
                                                                {"btn_back", std::int64_t(9)},
                                                                {"btn_select", std::int64_t(5)},
                                                                {"btn_up", std::int64_t(5)}}));

    std::map<std::string, int> counts;
    // "ka" to "kj" count 1 each, while "kk" to "ky" count 10 to 24. Those fifteen larger counts
    // leave five of the twenty places for the tied keys, so "ka" to "ke" stay and "kf" is the
    // first dropped.
    for (int i = 0; i < 25; ++i) counts["k" + std::string(1, char('a' + i))] = i < 10 ? 1 : i;
    reporter.recordAggregatedRemoteUsage({.buttonPressCounts = counts});
    std::vector<std::string> keys;
    for (const auto& [key, value] : sdk.events.at(1).parameters) {
        // The prefix leaves out "button_press_total", which would otherwise upset the count.
        if (key.starts_with("btn_")) keys.push_back(key);
    }
    EXPECT_EQ(keys.size(), 20u);
    EXPECT_EQ(sdk.events[1].parameters.count("btn_ka"), 1u) << "ties at the bottom are broken by key";
    EXPECT_EQ(sdk.events[1].parameters.count("btn_kf"), 0u);
    EXPECT_EQ(sdk.events[1].parameters.count("btn_ky"), 1u);
}

TEST_F(ProductAnalyticsReporterTest, UserPropertiesAreCutAndAnAbsentValueClears) {
    reporter.setUserProperty(std::string(30, 'n'), std::string(40, 'v'));
    reporter.setUserProperty("plan", std::nullopt);
    reporter.recordTappelinPreferences({.theme = std::string(50, 't'), .simulateTyping = true, .haloColor = "blue"});
    using Property = RecordingAnalyticsSdk::Property;
    // Names are cut to 24 characters and values to 36. The absent value is passed on as a property
    // without a value, not skipped, and the halo colour sets no property.
    EXPECT_EQ(sdk.properties, (std::vector<Property>{{std::string(24, 'n'), std::string(36, 'v')},
                                                      {"plan", std::nullopt},
                                                      {"tappelin_theme", std::string(36, 't')},
                                                      {"tappelin_simulate_typing", "true"}}));
    // The same theme has a longer limit as an event parameter: 40 characters of the 50, against 36
    // as a property.
    EXPECT_EQ(sdk.events.at(0).parameters.at("theme"), AnalyticsParameter(std::string(40, 't')));
}

TEST_F(ProductAnalyticsReporterTest, TheBootstrapConfiguresOnlyWithAConfiguration) {
    for (const bool present : {false, true}) {
        RecordingAnalyticsSdk service;
        service.hasConfiguration = present;
        EXPECT_EQ(AnalyticsBootstrap::configure(service, *defaults), present);
        // One entry means the switch was set exactly once; without a configuration it must not be
        // touched, even though consent is given.
        EXPECT_EQ(service.analyticsSwitches, present ? std::vector<bool>{true} : std::vector<bool>{});
        EXPECT_EQ(service.crashReportSwitches, service.analyticsSwitches);
    }
}

}  // namespace
