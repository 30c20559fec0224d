#include "DashboardTestSupport.h"

#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>
#include <keelbase/automation/AutomationScriptDecoder.h>

#include <base/ByteCountFormatter.h>
#include <platform/testing/ManualScheduler.h>

namespace mirelunefeature {
namespace {

using testing::DashboardHarness;
using testing::DashboardSpy;

class DashboardStateTest : public ::testing::Test {
protected:
    DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
};

TEST_F(DashboardStateTest, OnlyARealChangeSignalsYetEveryAssignmentSavesAgain) {
    DashboardSpy spy(dashboard, *harness.defaults);
    dashboard.set_overlayOnAllScreens(false);
    EXPECT_EQ(spy.signals[DashboardProperty::overlayOnAllScreens], 0);
    EXPECT_EQ(spy.writes["Mirelune_OverlayOnAllScreens"], 1);

    dashboard.set_overlayOnAllScreens(true);
    EXPECT_EQ(spy.signals[DashboardProperty::overlayOnAllScreens], 1);
    EXPECT_EQ(spy.writes["Mirelune_OverlayOnAllScreens"], 2);
    EXPECT_EQ(harness.defaults->boolValue("Mirelune_OverlayOnAllScreens"), true);

    dashboard.set_activePressedButtons({keelbase::RemoteCommand::select});
    dashboard.modify_activePressedButtons([](dashboard::Commands& pressed) { pressed.insert(keelbase::RemoteCommand::select); });
    EXPECT_EQ(spy.signals[DashboardProperty::activePressedButtons], 2);

    dashboard.set_keyboardTrackpadSpeed(5.0);
    EXPECT_EQ(dashboard.keyboardTrackpadSpeed(), 2.0);
    EXPECT_EQ(harness.defaults->doubleValue("Mirelune_KeyboardTrackpadSpeed"), 2.0);
    EXPECT_EQ(spy.writes["Mirelune_KeyboardTrackpadSpeed"], 1);
    dashboard.set_keyboardTrackpadSpeed(0);
    EXPECT_EQ(dashboard.keyboardTrackpadSpeed(), 0.1);
}

TEST_F(DashboardStateTest, TheOverlayStyleForgetsTheSiriOriginForEveryOtherStyle) {
    struct Case {
        const char* style;
        bool keepsOrigin;
    };
    for (const Case& c : {Case{"top", false}, Case{"siri", true}, Case{"dynamicIsland", false}, Case{"no such style", false}}) {
        SCOPED_TRACE(c.style);
        harness.defaults->setDouble("Mirelune_SiriOverlayOriginX", 120);
        harness.defaults->setDouble("Mirelune_SiriOverlayOriginY", 80);
        dashboard.set_overlayStyle(c.style);
        EXPECT_EQ(harness.defaults->string("Mirelune_OverlayStyle"), c.style);
        EXPECT_EQ(harness.defaults->contains("Mirelune_SiriOverlayOriginX"), c.keepsOrigin);
        EXPECT_EQ(harness.defaults->contains("Mirelune_SiriOverlayOriginY"), c.keepsOrigin);
    }
}

TEST_F(DashboardStateTest, TurningTheHistoryOffStopsItsPlayback) {
    dashboard.set_voiceOperationHistoryEnabled(true);
    EXPECT_EQ(harness.ports->count("stopVoiceOperationHistoryAudio"), 0u);
    dashboard.set_voiceOperationHistoryEnabled(false);
    EXPECT_EQ(harness.ports->count("stopVoiceOperationHistoryAudio"), 1u);
    EXPECT_EQ(harness.defaults->boolValue("Mirelune_VoiceOperationHistory_Enabled"), false);
}

TEST_F(DashboardStateTest, ANewRetentionPrunesTheRealStoreAndRefreshesTheHistory) {
    ASSERT_NE(dashboard.voiceOperationHistoryStore(), nullptr);
    mirelunestorage::VoiceOperationHistoryStore& store = *dashboard.voiceOperationHistoryStore();
    harness.scheduler.setNow(base::Date{800'000'000});
    const auto entry = [&](double ageInDays) {
        keelbase::VoiceOperationHistoryEntry made;
        made.id = base::UUID::random();
        made.createdAt = harness.scheduler.now().addingSeconds(-ageInDays * 86'400);
        made.originalTranscript = "hello";
        made.finalText = "Hello.";
        return made;
    };
    store.append(entry(2));
    store.append(entry(0.1));

    dashboard.set_voiceOperationHistoryRetention(keelbase::VoiceOperationHistoryRetention::never);
    EXPECT_EQ(harness.ports->count("refreshVoiceOperationHistoryEntries"), 0u);
    EXPECT_EQ(store.totalCount(), 2);

    dashboard.set_voiceOperationHistoryRetention(keelbase::VoiceOperationHistoryRetention::oneDay);
    EXPECT_EQ(store.totalCount(), 1);
    EXPECT_EQ(harness.defaults->string("Mirelune_VoiceOperationHistory_Retention"), "oneDay");
    EXPECT_EQ(harness.ports->count("refreshVoiceOperationHistoryEntries"), 1u);
}

TEST_F(DashboardStateTest, ClearingTheAutomationSummaryClearsBothDetails) {
    dashboard.set_sonatraAutomationResultDetail("detail");
    dashboard.set_sonatraAutomationProgressDetail("progress");
    dashboard.set_sonatraAutomationResultSummary("done");
    EXPECT_EQ(dashboard.sonatraAutomationResultDetail(), "detail");
    EXPECT_EQ(dashboard.sonatraAutomationProgressDetail(), "progress");
    dashboard.set_sonatraAutomationResultSummary(std::nullopt);
    EXPECT_EQ(dashboard.sonatraAutomationResultDetail(), std::nullopt);
    EXPECT_EQ(dashboard.sonatraAutomationProgressDetail(), std::nullopt);
}

TEST_F(DashboardStateTest, TheSelectSuppressionFollowsEveryStageAndBothPanels) {
    using Stage = keelbase::VoiceCaptureStage;
    const base::UUID request = base::UUID::random();
    const keelbase::VoiceCapturePurpose purpose = keelbase::VoiceCapturePurpose::transcription();
    struct Case {
        const char* name;
        Stage stage;
        bool suppressed;
    };
    const Case cases[] = {
        {"idle", Stage::idle(), false},
        {"recording", Stage::recording(request, purpose), true},
        {"transcribing", Stage::transcribing(request, purpose), true},
        {"processing", Stage::processing(request, purpose), true},
        {"awaiting confirmation", Stage::awaitingAutomationConfirmation(request), true},
        {"automation running", Stage::automationRunning(request), true},
        {"automation completed", Stage::automationCompleted(request), true},
        {"failed", Stage::failed(request, "no"), false},
    };
    for (const Case& c : cases) {
        for (const int panel : {0, 1, 2}) {
            SCOPED_TRACE(::testing::Message() << c.name << ", panel " << panel);
            dashboard.setTranscriptionResultPresentation(std::nullopt);
            dashboard.setSonatraErrorPresentation(std::nullopt);
            keelbase::SonatraExecutionState state = keelbase::SonatraExecutionState::idle();
            state.stage = c.stage;
            dashboard.set_sonatraExecutionState(state);
            if (panel == 1) dashboard.setTranscriptionResultPresentation(mireluneoverlays::TranscriptionResultPresentation("Hello.", std::nullopt, std::nullopt, std::nullopt, mireluneoverlays::TranscriptionResultPresentation::Mode::transcription, false));
            if (panel == 2) dashboard.setSonatraErrorPresentation(mireluneoverlays::SonatraErrorPresentation("Something failed"));
            EXPECT_EQ(dashboard.mirrors()->isSelectMouseRoutingSuppressed(), c.suppressed || panel != 0);
        }
    }
}

TEST_F(DashboardStateTest, TheMemoryOfTheLoadedModelsIsShownInDecimalMegabytesToTheNearest) {
    struct Case {
        std::uint64_t bytes;
        std::int64_t megabytes;
        std::string text;
    };
    const Case cases[] = {
        {0, 0, "0 MB"},
        {499'999, 0, "0 MB"},
        {500'000, 1, "1 MB"},
        {37'000'179, 37, "37 MB"},
        {77'691'713, 78, "78 MB"},
        {999'499'999, 999, "999 MB"},
        {999'500'000, 1000, "1.0 GB"},
        {4'630'000'000, 4630, "4.6 GB"},
    };
    for (const Case& c : cases) {
        dashboard.set_loadedLocalModelsMemoryBytes(c.bytes);
        EXPECT_EQ(dashboard.loadedLocalModelsMemoryMB(), c.megabytes) << c.bytes;
        EXPECT_EQ(dashboard.loadedLocalModelsMemoryFormatted(), c.text) << c.bytes;
    }
}

TEST_F(DashboardStateTest, TheHistorySizeIsAFileSizeText) {
    dashboard.set_voiceOperationHistoryAudioSizeBytes(1'500'000);
    EXPECT_EQ(dashboard.voiceOperationHistoryAudioSizeFormatted(), base::formatByteCount(1'500'000, base::ByteCountStyle::file));
    EXPECT_NE(dashboard.voiceOperationHistoryAudioSizeFormatted().find("MB"), std::string::npos);
}

TEST(DashboardDisplayMetadataTest, ScriptProposalsShowTheirDecodedCommandAndScript) {
    const auto proposal = [](keelbase::AIAutomationMethod method, std::string instruction) {
        sonatra::SonatraAutomationProposal made;
        made.method = method;
        made.recognizedText = "open the report";
        made.cleanedText = "Open the report.";
        made.proposedInstruction = std::move(instruction);
        return made;
    };
    using enum keelbase::AIAutomationMethod;
    const std::string blankScript = R"({"title":"T","command":"ls -la","script":"  \n \n"})";
    const std::string endsWithNewline = R"({"title":"T","command":"bash $SCRIPT","script":"echo hi\n"})";
    struct Case {
        const char* name;
        sonatra::SonatraAutomationProposal proposal;
        std::optional<std::string> command;  // absent: the confirmation text
        std::optional<std::string> script;
    };
    const Case cases[] = {
        {"blank script", proposal(scriptAutomation, blankScript), "ls -la", std::nullopt},
        // The decoder's script as it gives it: the dashboard trims nothing.
        {"script ending in a newline", proposal(scriptAutomation, endsWithNewline), "bash $SCRIPT",
         keelbase::AutomationScriptDecoder::structuredProposal(endsWithNewline)->script},
        {"computer use with a script", proposal(computerUse, endsWithNewline), std::nullopt, std::nullopt},
        {"browser use", proposal(browserUse, endsWithNewline), std::nullopt, std::nullopt},
        {"auto", proposal(auto_, endsWithNewline), std::nullopt, std::nullopt},
        {"script without a decoded proposal", proposal(scriptAutomation, "just do it"), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto metadata = MireluneDashboardModel::automationDisplayMetadata(c.proposal);
        EXPECT_EQ(metadata.command, c.command.value_or(c.proposal.confirmationDisplayText()));
        EXPECT_EQ(metadata.script, c.script);
        EXPECT_EQ(metadata.model, c.proposal.selectedModelProviderSummary());
    }
}

TEST(DashboardToolCandidatesTest, AutomationToolsAreTriedInTheUsersFoldersFirst) {
    platform::testing::ScopedHome home;
    const std::string root = home.path().string();
    EXPECT_EQ(MireluneDashboardModel::computerUseExecutableCandidates(root),
              (std::vector<std::string>{root + "/.npm-global/bin/open-computer-use", root + "/.local/bin/open-computer-use",
                                        "/opt/homebrew/bin/open-computer-use", "/usr/local/bin/open-computer-use"}));
    EXPECT_EQ(MireluneDashboardModel::browserUseExecutableCandidates(root),
              (std::vector<std::string>{root + "/.npm-global/bin/open-browser-use", root + "/.npm-global/bin/obu",
                                        root + "/.local/bin/open-browser-use", root + "/.local/bin/obu", "/opt/homebrew/bin/open-browser-use",
                                        "/opt/homebrew/bin/obu", "/usr/local/bin/open-browser-use", "/usr/local/bin/obu"}));
}

class DashboardTypingTest : public DashboardStateTest {};

TEST_F(DashboardTypingTest, ASecondTypingCancelsTheFirstAtItsNextKey) {
    dashboard.startSimulatedTyping("abc", false);
    harness.settle();
    dashboard.startSimulatedTyping("xy", false);
    harness.settle();
    harness.scheduler.advance(platform::Duration{1.0});
    harness.settle();
    EXPECT_EQ(harness.ports->callsStartingWith("type "), (std::vector<std::string>{"type a", "type x", "type y"}));
}

TEST_F(DashboardTypingTest, ReplacingASelectionClearsItByTheBranchThatApplies) {
    struct Case {
        const char* name;
        bool trusted;
        std::optional<TextInputInjection::TextTarget> target;
        bool writeSucceeds;
        std::vector<std::string> calls;
    };
    const TextInputInjection::TextTarget withElement{platform::AccessibilityElement{7}};
    const Case cases[] = {
        {"untrusted", false, withElement, true, {"type a"}},
        {"no target", true, std::nullopt, true, {"focusedTextTarget", "pasteTextReplacingSelection \"\"", "type a"}},
        {"no element", true, TextInputInjection::TextTarget{}, true, {"focusedTextTarget", "pasteTextReplacingSelection \"\"", "type a"}},
        {"write fails", true, withElement, false,
         {"focusedTextTarget", "setSelectedText \"\"", "pasteTextReplacingSelection \"\"", "type a"}},
        {"write succeeds", true, withElement, true, {"focusedTextTarget", "setSelectedText \"\"", "type a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.ports->clear();
        harness.accessibility->trusted = c.trusted;
        harness.ports->focusedTarget = c.target;
        harness.ports->selectedTextWriteSucceeds = c.writeSucceeds;
        dashboard.startSimulatedTyping("a", true);
        harness.settle();
        harness.scheduler.advance(platform::Duration{1.0});
        harness.settle();
        std::vector<std::string> calls = harness.ports->calls();
        std::erase_if(calls, [](const std::string& call) { return call.starts_with("sync"); });
        EXPECT_EQ(calls, c.calls);
    }
}

}  // namespace
}  // namespace mirelunefeature
