#include <mireluneoverlays/SonatraStatusOverlayContent.h>
#include <mireluneoverlays/VoiceCaptureOverlayLayout.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

#include <platform/ui/testing/FakeTextMeasurer.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace mireluneoverlays;
using Content = SonatraStatusOverlayContent;
using keelbase::VoiceCapturePurpose;
using keelbase::VoiceCaptureStage;

const base::UUID contentRequest = base::UUID::random();

VoiceCaptureStage recordingStage() { return VoiceCaptureStage::recording(contentRequest, VoiceCapturePurpose::transcription()); }
VoiceCaptureStage promptStage(std::optional<std::string> promptID) {
    return VoiceCaptureStage::processing(contentRequest, VoiceCapturePurpose::promptPostProcessing(std::move(promptID)));
}

// A 1512-wide screen with a 200 × 32 notch.
platform::ui::Screen notchedScreen(double visibleWidth = 1512) { return {{{0, 0}, {1512, 982}}, {{0, 0}, {visibleWidth, 950}}, 32, 656, 656, 2}; }

class SonatraStatusOverlayContentTest : public ::testing::Test {
protected:
    SonatraStatusOverlayContentTest() {
        VoiceCaptureOverlayStrings strings = VoiceCaptureOverlayStrings::empty();
        strings.holdMicStatus = "Hold";
        strings.transcribingStatus = "Transcribing";
        strings.initializingModelsStatus = "Initializing";
        strings.preparingStatus = "Preparing";
        strings.runningSummaryFallback = "Working";
        strings.confirmButton = "Confirm";
        strings.cancelButton = "Cancel";
        model.set_strings(strings);
    }
    Content content(VoiceCaptureStage stage, Content::Inputs inputs = {}, platform::ui::Screen screen = notchedScreen()) {
        inputs.stage = std::move(stage);
        return Content(model, std::move(screen), std::move(inputs));
    }

    platform::ui::testing::FakeTextMeasurer measurer{7};
    VoiceCaptureOverlayModel model;
};

TEST_F(SonatraStatusOverlayContentTest, CapturePhaseAndStatusTextByStageAndCaptureFlags) {
    struct Case {
        const char* name;
        VoiceCaptureStage stage;
        bool capturing, finishing, initializing;
        VoiceCaptureOverlayPhase phase;
        std::optional<std::string> status;
    };
    const Case cases[] = {
        {"armed", recordingStage(), false, false, false, VoiceCaptureOverlayPhase::armed, "Hold"},
        {"listening", recordingStage(), true, false, false, VoiceCaptureOverlayPhase::listening, std::nullopt},
        {"collection finishing wins", recordingStage(), true, true, false, VoiceCaptureOverlayPhase::transcribing, "Transcribing"},
        {"transcribing", VoiceCaptureStage::transcribing(contentRequest, VoiceCapturePurpose::transcription()), false, false, false,
         VoiceCaptureOverlayPhase::transcribing, "Transcribing"},
        {"models initializing", VoiceCaptureStage::transcribing(contentRequest, VoiceCapturePurpose::transcription()), false, false, true,
         VoiceCaptureOverlayPhase::transcribing, "Initializing"},
        {"processing", promptStage(std::nullopt), false, false, false, VoiceCaptureOverlayPhase::processing, "Preparing"},
    };
    for (const Case& c : cases) {
        model.set_isSonatraCapturing(c.capturing);
        model.set_isSonatraAudioCollectionFinishing(c.finishing);
        model.set_isLocalModelInitializing(c.initializing);
        const Content subject = content(c.stage);
        EXPECT_EQ(subject.capturePhase(), c.phase) << c.name;
        EXPECT_EQ(subject.captureStatusText(), c.status) << c.name;
    }
    EXPECT_EQ(content(VoiceCaptureStage::idle()).captureStatusText(), std::nullopt);
}

TEST_F(SonatraStatusOverlayContentTest, AutomationTextsTrimAndFallBackInOrder) {
    const Content subject = content(VoiceCaptureStage::automationRunning(contentRequest), {.resultSummary = "  Result  ", .progressDetail = " \n "});
    EXPECT_EQ(subject.automationRunningDetail(), std::nullopt);
    EXPECT_EQ(subject.automationRunningSummary(), "Result");
    model.set_automationTaskTitle(std::string("   "));
    model.set_postProcessedTranscriptText(std::string(" rewritten "));
    EXPECT_EQ(subject.automationRunningSummary(), "rewritten");
    model.set_cleanedTranscriptText(std::string("cleaned"));
    EXPECT_EQ(subject.automationRunningSummary(), "cleaned");
    EXPECT_EQ(subject.automationCommandText(), "cleaned");
    model.set_automationCommandText(std::string("  ls -la \n"));
    EXPECT_EQ(subject.automationCommandText(), "ls -la");

    model.set_automationScriptText(std::string("  \n"));
    EXPECT_EQ(subject.automationScriptText(), std::nullopt);
    model.set_automationScriptText(std::string("  echo hi\n"));
    EXPECT_EQ(subject.automationScriptText(), "  echo hi\n");  // as stored

    const Content bare = content(VoiceCaptureStage::automationRunning(contentRequest), {.progressDetail = " step 1 "});
    VoiceCaptureOverlayModel empty;
    EXPECT_EQ(Content(empty, notchedScreen(), {}).automationRunningSummary(), VoiceCaptureOverlayStrings::empty().runningSummaryFallback);
    EXPECT_EQ(bare.automationRunningDetail(), "step 1");
}

TEST_F(SonatraStatusOverlayContentTest, ConfirmationTextAndIslandConfirmationWidth) {
    measurer.setWidth("Confirm", 100);
    measurer.setWidth("Cancel", 50);
    const Content subject = content(VoiceCaptureStage::awaitingAutomationConfirmation(contentRequest));
    // No summary, no rewritten text: empty text, p held at 150, b = 100 + 34.
    EXPECT_EQ(subject.automationConfirmationText(), "");
    EXPECT_EQ(subject.confirmationPromptMinimumWidth(), 0);
    EXPECT_EQ(subject.dynamicIslandConfirmationWidth(), 150 + 134 + 44);
    EXPECT_EQ(content(VoiceCaptureStage::idle(), {}, notchedScreen(400)).dynamicIslandConfirmationWidth(), 320);

    model.set_postProcessedTranscriptText(std::string("rewritten"));
    EXPECT_EQ(subject.automationConfirmationText(), "rewritten");
    measurer.setWidth("Open the long list of every file", 400);
    model.set_pendingAutomationSummary(VoiceCaptureOverlayAutomationSummary{"Open the long list of every file"});
    EXPECT_EQ(subject.confirmationPromptMinimumWidth(), 260);
    EXPECT_EQ(subject.dynamicIslandConfirmationWidth(), 260 + 134 + 44);
    EXPECT_EQ(content(VoiceCaptureStage::idle(), {}, notchedScreen(460)).dynamicIslandConfirmationWidth(), 460 - 96);

    struct Height {
        double panelFontSize, height;
    };
    for (const Height h : {Height{8, 180}, Height{13, 180}, Height{16, 201}, Height{30, 299}, Height{33, 320}, Height{40, 320}}) {
        model.set_panelFontSize(h.panelFontSize);
        EXPECT_EQ(subject.dynamicIslandConfirmationHeight(), h.height) << h.panelFontSize;
    }
}

TEST_F(SonatraStatusOverlayContentTest, IslandLiveTextAndTargetSizes) {
    model.set_overlayStyle("dynamicIsland");
    const std::string long1500 = std::string(300, 'x') + std::string(1200, 'y');
    const Content live = content(recordingStage(), {.rawLiveTranscriptionText = long1500});
    const auto text = live.liveTranscriptionText();
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->starts_with("…"));
    EXPECT_FALSE(text->substr(std::string("…").size()).starts_with("…"));
    EXPECT_EQ(text->find('x'), std::string::npos);
    EXPECT_EQ(content(recordingStage(), {.rawLiveTranscriptionText = " \n\t "}).liveTranscriptionText(), std::nullopt);

    const auto islandCapture =
        VoiceCaptureOverlayLayout::contentSize(std::nullopt, std::nullopt, model.transcriptionFontSize(), 200, 32, true, 460);
    struct Case {
        const char* name;
        VoiceCaptureStage stage;
        std::optional<std::string> detail;
        double width, height;
    };
    const Case cases[] = {
        {"capture", recordingStage(), std::nullopt, islandCapture.width, islandCapture.height},
        {"failed draws the empty island at the capture size", VoiceCaptureStage::failed(contentRequest, "x"), std::nullopt,
         islandCapture.width, islandCapture.height},
        {"result", VoiceCaptureStage::idle(), std::nullopt, 280, 120},
        {"result with detail", VoiceCaptureStage::idle(), "detail", 340, 190},
    };
    for (const Case& c : cases) {
        const Content subject = content(c.stage, {.resultDetail = c.detail});
        EXPECT_EQ(subject.targetWidth(), c.width) << c.name;
        EXPECT_EQ(subject.targetHeight(), c.height) << c.name;
    }
    EXPECT_EQ(islandCapture, (platform::Size{320, 32}));  // the notch plus its two 60-point ears
}

TEST_F(SonatraStatusOverlayContentTest, StageDispatchByStageAndStyle) {
    using SC = Content::StageContent;
    using C = Content::Composition;
    model.set_activeSelectedTextPromptProcessingID(std::string("p1"));
    model.set_showPromptName(true);
    model.set_promptNameResolver([](const VoiceCaptureStage&) { return std::optional<std::string>("Polish"); });
    struct Case {
        const char* name;
        std::string style;
        VoiceCaptureStage stage;
        std::optional<std::string> summary;
        SC content;
        C composition;
    };
    const Case cases[] = {
        {"capture", "top", recordingStage(), std::nullopt, SC::captureIndicator, C::plain},
        {"the selected-text prompt", "top", promptStage("p1"), std::nullopt, SC::captureIndicator, C::compactPill},
        {"another prompt", "top", promptStage("p2"), std::nullopt, SC::captureIndicator, C::plain},
        {"a prompt without id", "dynamicIsland", promptStage(std::nullopt), std::nullopt, SC::captureIndicator, C::island},
        {"confirmation", "bottom", VoiceCaptureStage::awaitingAutomationConfirmation(contentRequest), std::nullopt, SC::confirmationCard, C::plain},
        {"running", "dynamicIsland", VoiceCaptureStage::automationRunning(contentRequest), std::nullopt, SC::automationConsole, C::console},
        {"completed", "siri", VoiceCaptureStage::automationCompleted(contentRequest), std::nullopt, SC::automationConsole, C::console},
        {"failed", "top", VoiceCaptureStage::failed(std::nullopt, "x"), std::nullopt, SC::nothing, C::plain},
        {"failed, island: the empty island", "dynamicIsland", VoiceCaptureStage::failed(std::nullopt, "x"), std::nullopt, SC::nothing, C::island},
        {"a result", "top", VoiceCaptureStage::idle(), "Done", SC::statusCard, C::plain},
        {"idle siri", "siri", VoiceCaptureStage::idle(), std::nullopt, SC::idleIndicator, C::plain},
        {"idle, unknown style reads as siri", "Fancy", VoiceCaptureStage::idle(), std::nullopt, SC::idleIndicator, C::plain},
        {"idle top", "top", VoiceCaptureStage::idle(), std::nullopt, SC::nothing, C::plain},
    };
    for (const Case& c : cases) {
        model.set_overlayStyle(c.style);
        const Content subject = content(c.stage, {.resultSummary = c.summary});
        EXPECT_EQ(subject.contentForStage(), c.content) << c.name;
        EXPECT_EQ(subject.composition(), c.composition) << c.name;
    }
    model.set_overlayStyle("top");
    const Content compact = content(promptStage("p1"));
    EXPECT_EQ(compact.capturePresentation().promptName, std::nullopt);
    EXPECT_EQ(content(promptStage("p2")).capturePresentation().promptName, "Polish");
    EXPECT_EQ(compact.targetWidth(), VoiceCaptureOverlayLayout::promptHintWidth("Polish", 13, true));
    EXPECT_EQ(compact.targetHeight(), 25);
}

TEST_F(SonatraStatusOverlayContentTest, AStageChangeForgetsTheCopiedResult) {
    Content subject = content(VoiceCaptureStage::automationCompleted(contentRequest));
    subject.setDidCopyTerminalResult(true);
    subject.update({.stage = VoiceCaptureStage::automationCompleted(contentRequest), .progressDetail = "more"});
    EXPECT_TRUE(subject.didCopyTerminalResult());
    subject.update({.stage = VoiceCaptureStage::idle()});
    EXPECT_FALSE(subject.didCopyTerminalResult());
}

TEST_F(SonatraStatusOverlayContentTest, PromptPillAndBackdropRules) {
    using B = Content::Backdrop;
    model.set_activeSelectedTextPromptProcessingID(std::string("p1"));
    model.set_showPromptName(true);
    model.set_promptNameResolver([](const VoiceCaptureStage&) { return std::optional<std::string>("Polish"); });
    model.set_overlayStyle("top");
    const Content other = content(recordingStage());
    EXPECT_FALSE(other.showsPromptHint(false));
    EXPECT_TRUE(other.showsPromptHint(true));
    EXPECT_FALSE(other.promptHintShowsName());  // the spinner alone
    const Content compact = content(promptStage("p1"));
    EXPECT_TRUE(compact.showsPromptHint(false));
    EXPECT_TRUE(compact.promptHintShowsName());
    EXPECT_TRUE(compact.promptHintUsesLiquidGlass());
    EXPECT_EQ(compact.backdrop(), B::liquidGlass);
    model.set_overlayLiquidGradientEnabled(false);
    EXPECT_FALSE(compact.promptHintUsesLiquidGlass());
    EXPECT_EQ(compact.backdrop(), B::material);
    model.set_overlayLiquidGradientEnabled(true);
    model.set_overlayStyle("dynamicIsland");
    EXPECT_FALSE(compact.promptHintUsesLiquidGlass());  // the island's pill is always material
    EXPECT_EQ(compact.backdrop(), B::island);

    // Bottom corners: half the height up to the notch plus 2 points, else 20.
    model.set_showPromptName(false);
    const Content bare = content(recordingStage());
    EXPECT_EQ(bare.islandBackdropShape().topCornerRadius, 10);
    EXPECT_EQ(bare.islandBackdropShape().bottomCornerRadius, 16);
    const Content result = content(VoiceCaptureStage::idle(), {.resultSummary = "Done"});
    EXPECT_EQ(result.islandBackdropShape().bottomCornerRadius, 20);
}

TEST_F(SonatraStatusOverlayContentTest, TheStatusCardShowsACancelledResultAsCancelled) {
    const Content done = content(VoiceCaptureStage::idle(), {.resultSummary = "Done"});
    EXPECT_EQ(done.contentForStage(), Content::StageContent::statusCard);
    EXPECT_STREQ(done.statusCardSymbol(), "checkmark.circle.fill");
    model.set_resultIsCancellation(true);
    const Content cancelled = content(VoiceCaptureStage::idle(), {.resultSummary = "Speech test cancelled"});
    EXPECT_EQ(cancelled.contentForStage(), Content::StageContent::statusCard);
    EXPECT_STREQ(cancelled.statusCardSymbol(), "xmark.circle.fill");
}

TEST_F(SonatraStatusOverlayContentTest, AScreenWithoutANotchGivesTheFallback) {
    const platform::ui::Screen plain{{{0, 0}, {1920, 1080}}, {{0, 0}, {1920, 1050}}, 30, std::nullopt, 800};
    const Content subject = content(VoiceCaptureStage::idle(), {}, plain);
    EXPECT_EQ(subject.currentNotchWidth(), 150);
    EXPECT_EQ(subject.currentNotchHeight(), 32);
}

}  // namespace
