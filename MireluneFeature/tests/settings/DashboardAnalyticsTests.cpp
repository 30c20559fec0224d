/*
 * Checks the choice of local replacements under full privacy mode, first in the two functions that
 * pick a speech provider and a language model, then through a dashboard that applies them to its
 * stored settings. Tables of cases give the settings before and after, and a second run has to
 * leave the result as it is. The last test follows analytics from the handing in of a reporter
 * through recorded events to the flush, where the counts arrive. Each dashboard test uses its own
 * harness, so that no settings or counters carry over.
 */
#include "DashboardTestSupport.h"

#include <mirelunefeature/settings/FullPrivacyMode.h>
#include <mirelunefeature/testing/RecordingAnalyticsReporter.h>

#include <keelbase/settings/SonatraDefaults.h>
#include <mirelunestorage/AppPrivacySettings.h>

#include <algorithm>

namespace mirelunefeature {
namespace {

using keelbase::AIModelReference;
using keelbase::AIProviderConfiguration;

// The id has to be one of the catalogue's, because the search result is dereferenced without a
// look at the end.
const keelbase::TranscriptionProviderDescriptor& catalogueRow(const std::string& id) {
    const auto& rows = keelbase::SonatraDefaults::transcriptionProviders();
    return *std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.id == id; });
}

// Whisper base is left out so that the cases can place another local row before it. The catalogue
// has to hold at least one such row.
const keelbase::TranscriptionProviderDescriptor& firstLocalRowOtherThanWhisperBase() {
    const auto& rows = keelbase::SonatraDefaults::transcriptionProviders();
    return *std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.backend.localModel() && row.id != "openai-whisper-base"; });
}

// The id fills the first two fields. The provider is as a rule the id of a configuration, not that
// of its template; one case below passes a template id on purpose.
AIModelReference model(const std::string& id, const std::string& provider) { return {id, id, provider, false, std::nullopt}; }

// The id is the configuration's own, which its models refer to, while the provider names the
// template it is made from. Without a selected model or an address, those fields stay unset or at
// their defaults.
AIProviderConfiguration configuration(const std::string& id, const std::string& provider, std::vector<AIModelReference> models,
                                      std::optional<std::string> selected = std::nullopt, std::optional<std::string> baseURL = std::nullopt) {
    AIProviderConfiguration result;
    result.id = id;
    result.providerID = provider;
    result.discoveredModels = std::move(models);
    result.selectedModelID = std::move(selected);
    if (baseURL) result.baseURL = base::URL::parse(*baseURL);
    return result;
}

TEST(FullPrivacyModeTest, ReplacesACloudSpeechProviderWithALocalRow) {
    const auto& cloud = catalogueRow("openai-transcription");
    const auto& whisperBase = catalogueRow("openai-whisper-base");
    const auto& otherLocal = firstLocalRowOtherThanWhisperBase();
    // An empty replacement means that the selection is left alone, be it local already, unknown to
    // the catalogue or without a local row to move to. In the first case the other local row
    // stands earlier, so Whisper base has to be found by its id and not by its place.
    const struct {
        const char* name;
        std::string selected;
        std::vector<keelbase::TranscriptionProviderDescriptor> catalogue;
        std::optional<std::string> replacement;
    } cases[] = {
        {"whisper base wins over an earlier local row", cloud.id, {cloud, otherLocal, whisperBase}, whisperBase.id},
        {"else the first local row", cloud.id, {cloud, otherLocal}, otherLocal.id},
        {"a local selection stays", otherLocal.id, {cloud, otherLocal, whisperBase}, std::nullopt},
        {"an id in no row stays", "no-such-provider", {cloud, whisperBase}, std::nullopt},
        {"no local row at all", cloud.id, {cloud}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bridge::localTranscriptionProviderReplacement(c.selected, c.catalogue), c.replacement);
    }
}

TEST(FullPrivacyModeTest, FindsTheFirstLocalModel) {
    const struct {
        const char* name;
        std::vector<AIProviderConfiguration> configurations;
        std::optional<AIModelReference> expected;
    } cases[] = {
        {"the selected model when it is discovered",
         {configuration("c1", "ollama", {model("a", "c1"), model("b", "c1")}, "b")}, model("b", "c1")},
        {"a selected model that is not discovered gives the first",
         {configuration("c1", "ollama", {model("a", "c1"), model("b", "c1")}, "gone")}, model("a", "c1")},
        {"a local provider without models is skipped",
         {configuration("c1", "ollama", {}), configuration("c2", "lm-studio", {model("m", "c2")})}, model("m", "c2")},
        {"model services and unknown templates are skipped",
         {configuration("c1", "openai", {model("gpt", "c1")}), configuration("c2", "no-template", {model("x", "c2")})}, std::nullopt},
        {"a compatible provider on the local network counts as local",
         {configuration("c1", "openai-compatible", {model("q", "c1")}, std::nullopt, "http://192.168.1.20:8000/v1")}, model("q", "c1")},
        {"a local provider pointed at a public host does not",
         {configuration("c1", "ollama", {model("q", "c1")}, std::nullopt, "https://ollama.example.com/v1")}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bridge::firstLocalAIModelReference(c.configurations), c.expected);
    }
}

// Every case starts from the same cloud speech provider, so only the expected one is listed. An
// empty expected model means either that the default was cleared or that there was none to begin
// with.
struct FullPrivacyCase {
    const char* name;
    bool fullPrivacy;
    std::vector<AIProviderConfiguration> configurations;
    std::optional<AIModelReference> promptModel, automationModel;
    std::string expectedProvider;
    std::optional<AIModelReference> expectedPromptModel, expectedAutomationModel;
};

TEST(DashboardAnalyticsTest, FullPrivacyModeMovesTheStoredSelections) {
    // Three kinds of provider: a remote service, a local one, and a compatible one that is local
    // only by its private address, 10.0.0.5.
    const auto remote = configuration("remote", "openrouter", {model("r1", "remote")});
    const auto local = configuration("local", "ollama", {model("l1", "local")});
    const auto lan = configuration("lan", "openai-compatible", {model("n1", "lan")}, std::nullopt, "http://10.0.0.5:8000/v1");
    // In the second case the automation model names the template openrouter and not the
    // configuration remote, yet it resolves to that configuration and moves to l1. In the fourth,
    // n1 is local already and stays, while r1 moves to it. In the last, the provider missing
    // matches nothing, so the model is kept even with a local one on offer.
    const FullPrivacyCase cases[] = {
        {"off: nothing changes", false, {remote, local}, model("r1", "remote"), model("r1", "remote"), "openai-transcription",
         model("r1", "remote"), model("r1", "remote")},
        {"remote models move to the first local one", true, {remote, local}, model("r1", "remote"), model("r1", "openrouter"),
         "openai-whisper-base", model("l1", "local"), model("l1", "local")},
        {"without a local provider a remote default is cleared", true, {remote}, model("r1", "remote"), std::nullopt,
         "openai-whisper-base", std::nullopt, std::nullopt},
        {"a model on the local network stays, the other moves on its own", true, {remote, lan}, model("n1", "lan"),
         model("r1", "remote"), "openai-whisper-base", model("n1", "lan"), model("n1", "lan")},
        {"a model whose provider resolves to nothing stays", true, {local}, model("x", "missing"), std::nullopt,
         "openai-whisper-base", model("x", "missing"), std::nullopt},
    };
    for (const FullPrivacyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case keeps the moves of one from becoming the starting settings
        // of the next.
        testing::DashboardHarness harness;
        mirelunestorage::AppPrivacySettings::setFullPrivacyModeEnabled(c.fullPrivacy, *harness.defaults);
        MireluneDashboardModel& dashboard = harness.dashboard();
        // A copy is edited and set as a whole, so the dashboard never holds half of a case's
        // starting state.
        keelbase::SonatraSettings settings = dashboard.sonatraSettings();
        settings.selectedTranscriptionProviderID = "openai-transcription";
        settings.aiProviderConfigurations = c.configurations;
        settings.defaultPromptModel = c.promptModel;
        settings.defaultAutomationModel = c.automationModel;
        dashboard.set_sonatraSettings(settings);

        dashboard.applyFullPrivacyModeIfNeeded();
        EXPECT_EQ(dashboard.sonatraSettings().selectedTranscriptionProviderID, c.expectedProvider);
        EXPECT_EQ(dashboard.sonatraSettings().defaultPromptModel, c.expectedPromptModel);
        EXPECT_EQ(dashboard.sonatraSettings().defaultAutomationModel, c.expectedAutomationModel);

        // This has to be a copy: a reference would compare the settings with themselves after the
        // second run.
        const keelbase::SonatraSettings moved = dashboard.sonatraSettings();
        dashboard.applyFullPrivacyModeIfNeeded();  // once local, a second run changes nothing
        EXPECT_EQ(dashboard.sonatraSettings(), moved);
    }
}

TEST(DashboardAnalyticsTest, EachMoveIsSavedOnItsOwn) {
    testing::DashboardHarness harness;
    mirelunestorage::AppPrivacySettings::setFullPrivacyModeEnabled(true, *harness.defaults);
    MireluneDashboardModel& dashboard = harness.dashboard();
    keelbase::SonatraSettings settings = dashboard.sonatraSettings();
    settings.selectedTranscriptionProviderID = "openai-transcription";
    // With no local provider configured, both defaults are cleared and not replaced, and each
    // clearing counts as a move of its own.
    settings.aiProviderConfigurations = {configuration("remote", "openai", {model("g", "remote")})};
    settings.defaultPromptModel = model("g", "remote");
    settings.defaultAutomationModel = model("g", "remote");
    dashboard.set_sonatraSettings(settings);
    // Made after the settings are set, so that this first change is not among the signals counted.
    testing::DashboardSpy spy(dashboard, *harness.defaults);
    dashboard.applyFullPrivacyModeIfNeeded();
    // One change each for the speech provider, the prompt model and the automation model.
    EXPECT_EQ(spy.signals[DashboardProperty::sonatraSettings], 3);
}

TEST(DashboardAnalyticsTest, TheProgramsReporterIsHandedInAndStartedOnce) {
    testing::DashboardHarness harness;
    // Consent is stored before the reporter is handed in, so that the start below takes place with
    // analytics allowed.
    mirelunestorage::AppPrivacySettings::completeAnalyticsConsent(true, *harness.defaults);
    MireluneDashboardModel& dashboard = harness.dashboard();
    auto first = std::make_shared<testing::RecordingAnalyticsReporter>();
    auto second = std::make_shared<testing::RecordingAnalyticsReporter>();
    dashboard.configureAnalytics(first);
    // The start reports both sets of preferences at once, in this order, before anything is
    // recorded.
    EXPECT_EQ(first->calls, (std::vector<std::string>{"recordTappelinPreferences", "recordOverlayPreferences"}));
    // The counters run already, so nothing is reported again, but the new reporter does take the
    // place of the first: all that is recorded below reaches the second, and the first gets no
    // usage.
    dashboard.configureAnalytics(second);
    EXPECT_TRUE(second->calls.empty());  // the second start does nothing

    harness.analytics->recordButtonPress(keelbase::RemoteCommand::select);
    // A success without a duration is reported with 0.0 s, and the words of its text are counted,
    // here three.
    dashboard.recordDictationAnalytics(std::nullopt, "whisper", keelbase::DictationAnalyticsEvent::Source::systemMic, true,
                                       std::nullopt, "three words here");
    // The text of a failure is not counted as output, so this event carries no word count and the
    // total stays at three.
    dashboard.recordDictationAnalytics(1.5, "whisper", keelbase::DictationAnalyticsEvent::Source::siriRemote, false, "timeout",
                                       "text of a failure");
    // Button presses and word totals are gathered in the counters and reach the reporter as one
    // usage record at the flush.
    dashboard.flushAnalytics(true);
    ASSERT_EQ(second->dictations.size(), 2u);
    EXPECT_EQ(second->dictations[0].durationSeconds, 0.0);
    EXPECT_EQ(second->dictations[0].outputWordCount, 3);
    EXPECT_EQ(second->dictations[1].outputWordCount, std::nullopt);
    ASSERT_EQ(second->usage.size(), 1u);
    // The sum over both dictations: three words from the success and none from the failure.
    EXPECT_EQ(second->usage[0].outputWordCount, 3);
    EXPECT_EQ(second->usage[0].buttonPressCounts, (std::map<std::string, int>{{"select", 1}}));
    EXPECT_TRUE(first->usage.empty());
}

}  // namespace
}  // namespace mirelunefeature
