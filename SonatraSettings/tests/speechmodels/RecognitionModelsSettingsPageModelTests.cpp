/*
 * Checks the page model behind the recognition settings without building widgets, over the six-row
 * catalogue and a model that records its calls by name. A test changes settings, model states or
 * page state and then reads values from the page, with no refresh in between, so those values have
 * to follow the current state. Actions are judged by the recorded calls or by the settings they
 * leave behind. Periodic work runs on a scheduler that the test moves by hand, so no real time
 * passes.
 */
#include "SpeechModelPageFixture.h"

#include "SonatraSettingsStrings.h"

#include <sonatrasettings/speechmodels/LocalModelMemoryWarningCoordinator.h>
#include <sonatrasettings/speechmodels/RecognitionModelsSettingsPageModel.h>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

namespace SpeechFixture = testing::SpeechModelCatalogueFixture;
using keelbase::AIProviderValidationState;
using Policy = keelbase::LocalTranscriptionEngineUnloadPolicy;
using testing::AsyncScript;
using testing::NoValue;

class RecognitionModelsSettingsPageModelTest : public ::testing::Test, protected testing::SpeechModelPageFixture {
protected:
    // The base class is built before this member, so model() and state() are ready here. The page
    // gets its own copy of the catalogue, but it comes from the same rows() as SpeechFixture::row,
    // so ids and descriptors compare equal between the two.
    RecognitionModelsSettingsPageModel page_{model(), state(), SpeechFixture::shared()};

    // Settings are read and written as one value, so the change is made on a copy of the current
    // ones. Starting from fresh settings would drop what the test set earlier, such as the
    // selection or the state of another provider.
    void setValidation(const std::string& id, const AIProviderValidationState& validation) {
        auto settings = model().sonatraSettings();
        settings.transcriptionProviderValidationStates[id] = validation;
        model().setSonatraSettings(settings);
    }
    void edit(const std::function<void(keelbase::SonatraSettings&)>& change) {
        auto settings = model().sonatraSettings();
        change(settings);
        model().setSonatraSettings(settings);
    }
};

// This runs during static initialisation. The catalogue behind modelID is a static inside a
// function, built on first use, so it does not matter which file is initialised first.
const std::string recognitionWhisperModel = SpeechFixture::modelID(SpeechFixture::whisperCpp);

TEST_F(RecognitionModelsSettingsPageModelTest, TheCardCountsInstalledModelsAndVerifiedServices) {
    const std::string cloudA = SpeechFixture::row(SpeechFixture::apiKeyCloud).id, cloudB = SpeechFixture::row(SpeechFixture::twoFieldCloud).id;
    EXPECT_EQ(page_.installedModelsTitle(), localizedFormat("Transcription.LocalModelsInstalledFormat", {"0"}));
    setState(recognitionWhisperModel, true);
    // The entry exists but says not downloaded, so counting entries would give 2 where the
    // installed count has to be 1.
    setState(SpeechFixture::modelID(SpeechFixture::mlx), false);  // a state that says not downloaded
    setValidation(cloudA, AIProviderValidationState::failed("401"));
    setValidation(cloudB, AIProviderValidationState::validating());
    EXPECT_EQ(page_.installedLocalCount(), 1);
    // One service has failed and the other is still validating, and neither state counts as
    // verified. With a count of 0 the title leaves out the cloud part altogether instead of
    // showing a zero.
    EXPECT_EQ(page_.verifiedCloudCount(), 0);
    EXPECT_EQ(page_.installedModelsTitle(), localizedFormat("Transcription.LocalModelsInstalledFormat", {"1"}));
    // Only the second service becomes ready while the first stays failed, so the title gains a
    // bullet and a cloud count of 1, not 2.
    setValidation(cloudB, AIProviderValidationState::ready(base::Date{5}));
    EXPECT_EQ(page_.installedModelsTitle(), localizedFormat("Transcription.LocalModelsInstalledFormat", {"1"}) + " \u2022 " +
                                                localizedFormat("Transcription.CloudModelsVerifiedFormat", {"1"}));
}

TEST_F(RecognitionModelsSettingsPageModelTest, TheCatalogueOpensOnTheTabOfTheSelection) {
    struct Case {
        const char* label;
        std::string selection;
        TranscriptionModelsTab tab;
        bool memoryCard;
    };
    // An id that no row has falls back to the local tab, but it does not count as a local
    // selection: the memory card stays hidden and there is no selected row.
    const Case cases[] = {{"cloud", SpeechFixture::row(SpeechFixture::apiKeyCloud).id, TranscriptionModelsTab::cloud, false},
                          {"local", SpeechFixture::row(SpeechFixture::whisperCpp).id, TranscriptionModelsTab::local, true},
                          {"unknown id", "gone-provider", TranscriptionModelsTab::local, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        select(c.selection);
        // Emptying the path lets the check expect exactly one route, whatever the round before
        // left in it.
        page_.navigationPath.clear();
        page_.openCatalogue();
        EXPECT_EQ(page_.navigationPath, (std::vector<RecognitionModelsRoute>{{c.tab}}));
        EXPECT_EQ(page_.showsLocalModelMemorySection(), c.memoryCard);
        EXPECT_EQ(page_.asrModelRow().has_value(), c.selection != "gone-provider");
    }
}

TEST_F(RecognitionModelsSettingsPageModelTest, TheSelectedRowIsTheSummaryWithTheInlineEditor) {
    const auto& whisper = SpeechFixture::row(SpeechFixture::whisperCpp);
    select(whisper.id);
    setState(recognitionWhisperModel, true);
    page_.fields().setTransientVerifiedProviderID(whisper.id);
    // The install is marked in the page's state, not in the model's, and the row has to report it
    // from there.
    state()->setInstallingLocalModelIDs({recognitionWhisperModel});
    const auto rowSpec = page_.asrModelRow();
    ASSERT_TRUE(rowSpec);
    EXPECT_EQ(rowSpec->row.provider, whisper);
    EXPECT_TRUE(rowSpec->row.isActive);
    EXPECT_TRUE(rowSpec->row.isInstalling);
    EXPECT_EQ(rowSpec->row.presentation, TranscriptionProviderRowPresentation::summary);
    EXPECT_FALSE(rowSpec->row.showsSelectionHighlight);
    EXPECT_FALSE(rowSpec->row.showsNavigationChevron);
    EXPECT_FALSE(rowSpec->row.onNavigate);
    EXPECT_TRUE(rowSpec->row.onLoadToMemory);
    EXPECT_FALSE(rowSpec->row.isSettingsPresented.get());
    // The editor comes as inlineDetails, so the settings slot stays empty and the row has nothing
    // to navigate to. The two are alternatives for the same row.
    EXPECT_FALSE(rowSpec->settings);
    ASSERT_TRUE(rowSpec->inlineDetails);
    EXPECT_TRUE(rowSpec->inlineDetails->suppressInlineStatusMessage);
    EXPECT_TRUE(rowSpec->inlineDetails->showsTransientVerifiedState);
    // Selecting the current row again must neither clear the selection nor move it.
    rowSpec->row.select();  // the row already is the selection
    EXPECT_EQ(selected(), whisper.id);
    rowSpec->row.cancel();
    // The cancel call has to be the last one recorded, and its argument is the local model's id.
    EXPECT_EQ(model().calls().back(), (testing::Call{"cancelLocalTranscriptionModelInstall", {recognitionWhisperModel}}));
}

TEST_F(RecognitionModelsSettingsPageModelTest, TheStatusLineGivesWayToProgress) {
    const auto& whisper = SpeechFixture::row(SpeechFixture::whisperCpp);
    // The message stays stored through all three cases. Only what the page returns changes, so the
    // text is back as soon as neither progress flag is set.
    state()->setLocalModelStatusMessages({{recognitionWhisperModel, "Disk full."}});
    struct Case {
        const char* label;
        bool downloading, extracting;
        std::optional<std::string> line;
    };
    const Case cases[] = {{"idle", false, false, "Disk full."}, {"downloading", true, false, std::nullopt}, {"extracting", false, true, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        model().update([&](auto& live) {
            // Each round starts from a fresh missing state, so a flag from the round before cannot
            // leak into the next one.
            auto state = keelbase::LocalTranscriptionModelState::missing(recognitionWhisperModel);
            state.isDownloading = c.downloading;
            state.isExtracting = c.extracting;
            live.localModelStates[recognitionWhisperModel] = state;
        });
        EXPECT_EQ(page_.transcriptionProviderStatusMessage(whisper), c.line);
    }
    // A cloud row has no local model whose id could be looked up, so it has no status line here.
    EXPECT_EQ(page_.transcriptionProviderStatusMessage(SpeechFixture::row(SpeechFixture::apiKeyCloud)), std::nullopt);
}

// What the program found of the model itself, on a road the page did not take (a damaged file
// the start-up preload removed), shows on the row unless the page has a line of its own.
TEST_F(RecognitionModelsSettingsPageModelTest, TheModelsLastErrorShowsWhereThePageHasNoLine) {
    const auto& whisper = SpeechFixture::row(SpeechFixture::whisperCpp);
    struct Case {
        const char* label;
        std::optional<std::string> pageLine, lastError, line;
    };
    const Case cases[] = {
        {"the model's error", std::nullopt, "The model file was found damaged and was removed.", "The model file was found damaged and was removed."},
        {"the page's own line first", "Downloaded.", "The model file was found damaged and was removed.", "Downloaded."},
        {"neither", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The map is replaced in every round, and an empty one removes the page line of the round
        // before. Without that, "Downloaded." from the second case would still show in the third,
        // which expects nothing.
        state()->setLocalModelStatusMessages(c.pageLine ? SonatraSettingsContainerState::StringMap{{recognitionWhisperModel, *c.pageLine}}
                                                        : SonatraSettingsContainerState::StringMap{});
        model().update([&](auto& live) {
            auto state = keelbase::LocalTranscriptionModelState::missing(recognitionWhisperModel);
            state.lastError = c.lastError;
            live.localModelStates[recognitionWhisperModel] = state;
        });
        EXPECT_EQ(page_.transcriptionProviderStatusMessage(whisper), c.line);
    }
}

TEST_F(RecognitionModelsSettingsPageModelTest, OnlyAnUnloadedRunnableModelOffersLoading) {
    struct Case {
        const char* label;
        SpeechFixture::Row row;
        bool loaded;
    };
    // The system recogniser and the cloud service count as loaded although the test puts neither
    // in the list of loaded models. That is what keeps the load button off their rows.
    const Case cases[] = {{"whisper, not loaded", SpeechFixture::whisperCpp, false},
                          {"system recogniser", SpeechFixture::systemRecognizer, true},
                          {"cloud", SpeechFixture::apiKeyCloud, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto& provider = SpeechFixture::row(c.row);
        select(provider.id);
        // Local rows are marked as downloaded first, so a missing file cannot be the reason for a
        // hidden button. The cloud row has no local model and skips this.
        if (provider.backend.localModel()) setState(provider.backend.localModel()->id, true);
        EXPECT_EQ(page_.isLocalModelLoadedInMemory(provider), c.loaded);
        EXPECT_EQ(page_.asrModelRow()->row.showsLoadToMemoryButton(), !c.loaded);
    }
    // With the id in the live list, the same row that offered loading above now counts as loaded.
    model().update([](auto& live) { live.loadedLocalModelIDs = {recognitionWhisperModel}; });
    EXPECT_TRUE(page_.isLocalModelLoadedInMemory(SpeechFixture::row(SpeechFixture::whisperCpp)));
}

TEST_F(RecognitionModelsSettingsPageModelTest, LoadingAsksFirstAndShowsOnlyAFailure) {
    const auto& whisper = SpeechFixture::row(SpeechFixture::whisperCpp);
    select(whisper.id);
    setState(recognitionWhisperModel, true);
    // Declined: no call, no text.
    assessTooLittle();
    page_.asrModelRow()->row.onLoadToMemory();
    // The load is held back while this warning waits. Resolving it with false ends the attempt
    // before the model is called, and no status text is left on the row.
    ASSERT_TRUE(page_.memoryWarningCoordinator()->warning());
    page_.memoryWarningCoordinator()->resolve(false);
    EXPECT_EQ(callCount("loadLocalTranscriptionModelIntoMemory"), 0u);
    EXPECT_EQ(localStatus(recognitionWhisperModel), std::nullopt);
    // Failed: its text.
    assessPlenty();
    // With enough memory there is no question to answer, so the load runs within the press itself
    // and the scripted failure can be checked on the next lines.
    model().scripts.loadLocalTranscriptionModelIntoMemory = AsyncScript<NoValue>::failing("Out of memory.");
    page_.asrModelRow()->row.onLoadToMemory();
    EXPECT_EQ(callCount("loadLocalTranscriptionModelIntoMemory"), 1u);
    EXPECT_EQ(localStatus(recognitionWhisperModel), "Out of memory.");
    // A cloud selection loads nothing.
    select(SpeechFixture::row(SpeechFixture::apiKeyCloud).id);
    page_.asrModelRow()->row.onLoadToMemory();
    // The two assessments belong to the declined and the failed attempt. The count stays at 2
    // because a press with a cloud selection stops before memory is even assessed.
    EXPECT_EQ(callCount("localTranscriptionModelMemoryAssessment"), 2u);
}

TEST_F(RecognitionModelsSettingsPageModelTest, StatesAreRefreshedOnAppearanceAndEveryTwoSecondsWhileShown) {
    page_.appear();
    EXPECT_EQ(callCount("refreshLocalTranscriptionModelStates"), 1u);
    // The clock stands at 1.9 s here, just short of the first tick, so only the refresh made by
    // appear is counted. The next step brings it to 2.1 s and passes the tick at 2 s.
    scheduler_.advance(platform::Duration(1.9));
    EXPECT_EQ(callCount("refreshLocalTranscriptionModelStates"), 1u);
    scheduler_.advance(platform::Duration(0.2));
    EXPECT_EQ(callCount("refreshLocalTranscriptionModelStates"), 2u);
    // Moving from 2.1 s to 6.1 s passes the ticks at 4 s and 6 s, which takes the count from 2 to
    // 4. One long step must still run every tick inside it.
    scheduler_.advance(platform::Duration(4));
    EXPECT_EQ(callCount("refreshLocalTranscriptionModelStates"), 4u);
    page_.disappear();
    // Ten more seconds would pass five ticks if the timer were still running, so an unchanged
    // count shows that disappear stopped it.
    scheduler_.advance(platform::Duration(10));
    EXPECT_EQ(callCount("refreshLocalTranscriptionModelStates"), 4u);
}

TEST_F(RecognitionModelsSettingsPageModelTest, TheStartUpSwitchShowsOnlyForNeverAndKeepsItsValue) {
    struct Case {
        const char* label;
        Policy policy;
        std::optional<std::size_t> entry;
        bool startUpRow;
    };
    // The second value is the position in the list of six offered policies: never is 0, 30 seconds
    // is 1 and 10 minutes is 5. A policy outside the list, such as 45 seconds, can still be set
    // but has no position, so nothing is marked as selected.
    const Case cases[] = {{"never", Policy::never(), 0, true},
                          {"30 s", Policy::afterIdle(30), 1, false},
                          {"10 min", Policy::afterIdle(600), 5, false},
                          {"immediately", Policy::immediately(), std::nullopt, false},
                          {"45 s", Policy::afterIdle(45), std::nullopt, false}};
    // The switch is turned on once, before the loop. Policies that hide its row must leave the
    // value alone, so it is checked again after each change.
    edit([](auto& settings) { settings.loadLocalModelOnStartup = true; });
    EXPECT_EQ(RecognitionModelsSettingsPageModel::unloadPolicyOptions().size(), 6u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        page_.setUnloadPolicy(c.policy);
        EXPECT_EQ(page_.selectedUnloadPolicyIndex(), c.entry);
        EXPECT_EQ(page_.showsLoadOnStartupRow(), c.startUpRow);
        EXPECT_TRUE(model().sonatraSettings().loadLocalModelOnStartup);
    }
}

TEST_F(RecognitionModelsSettingsPageModelTest, EachSwitchWritesOnlyItsOwnField) {
    struct Case {
        const char* label;
        std::function<void()> flip;
        std::function<void(keelbase::SonatraSettings&)> expected;
    };
    const Case cases[] = {
        {"start-up", [this] { page_.setLoadLocalModelOnStartup(true); }, [](auto& settings) { settings.loadLocalModelOnStartup = true; }},
        {"speech gating", [this] { page_.setVoiceActivityDetectionGatingEnabled(true); },
         [](auto& settings) { settings.voiceActivityDetectionGatingEnabled = true; }},
        {"voice focus", [this] { page_.setVoiceFocusEnabled(true); }, [](auto& settings) { settings.voiceFocusEnabled = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case starts from the defaults, so a switch flipped in an earlier round is off the
        // table. The expected value is that same start with one field changed, and comparing whole
        // settings catches a write to any other field.
        model().setSonatraSettings(keelbase::SonatraSettings::defaultSettings());
        auto expected = model().sonatraSettings();
        c.expected(expected);
        c.flip();
        EXPECT_EQ(model().sonatraSettings(), expected);
    }
}

TEST_F(RecognitionModelsSettingsPageModelTest, TheUnloadButtonShowsFromOneMegabyteAndEveryPressAsks) {
    EXPECT_FALSE(page_.showsUnloadButton());
    EXPECT_EQ(page_.loadedMemoryText(), "None");
    // The number decides whether the button shows, while the text comes ready-made from the model.
    // Both are set together because the page does not derive one from the other.
    model().update([](auto& live) {
        live.loadedLocalModelsMemoryMB = 1;
        live.loadedLocalModelsMemoryFormatted = "1 MB";
    });
    EXPECT_TRUE(page_.showsUnloadButton());
    EXPECT_EQ(page_.loadedMemoryText(), "1 MB");
    page_.unloadLocalModels();
    // The model still reports 1 MB after the first press, and the second press has to reach it as
    // well instead of being swallowed as a repeat.
    page_.unloadLocalModels();
    EXPECT_EQ(callCount("unloadLocalModels"), 2u);
}

}  // namespace
}  // namespace sonatrasettings
