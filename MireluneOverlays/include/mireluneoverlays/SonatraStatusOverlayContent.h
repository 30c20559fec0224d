#pragma once

#include <mireluneoverlays/NotchShape.h>
#include <mireluneoverlays/VoiceCaptureOverlayPresentation.h>

#include <keelbase/presentation/VoiceCaptureStage.h>

#include <platform/Geometry.h>
#include <platform/ui/Screen.h>

#include <optional>
#include <string>

namespace mireluneoverlays {

class VoiceCaptureOverlayModel;

// What fills a capture panel for a stage and style, and the texts and sizes its cards show: the
// view model of SonatraStatusOverlayContentView. It reads the model live at every question and
// keeps one state of its own, whether the console's result was copied. Main thread.
class SonatraStatusOverlayContent {
public:
    // The root view's copy of what to show.
    struct Inputs {
        keelbase::VoiceCaptureStage stage = keelbase::VoiceCaptureStage::idle();
        std::optional<std::string> resultSummary;
        std::optional<std::string> resultDetail;
        std::optional<std::string> progressDetail;
        std::optional<std::string> rawLiveTranscriptionText;
        bool isSiriOrbVisible = false;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };

    enum class StageContent { nothing, captureIndicator, idleIndicator, statusCard, confirmationCard, automationConsole };
    enum class Composition { console, compactPill, island, plain };
    enum class Backdrop { island, liquidGlass, material };

    SonatraStatusOverlayContent(const VoiceCaptureOverlayModel& model, platform::ui::Screen targetScreen, Inputs inputs);

    // New inputs; a change of stage forgets that the result was copied.
    void update(Inputs inputs);
    const Inputs& inputs() const { return inputs_; }
    const VoiceCaptureOverlayModel& model() const { return model_; }
    const platform::ui::Screen& targetScreen() const { return targetScreen_; }

    bool isDynamicIslandStyle() const;
    bool isSiriStyle() const;
    double currentNotchWidth() const;
    double currentNotchHeight() const;
    std::optional<std::string> promptNameText() const;
    bool isCompactPromptProcessing() const;

    // Asked in the capture stages only.
    VoiceCaptureOverlayPhase capturePhase() const;
    std::optional<std::string> captureStatusText() const;
    // What the capture indicator shows in a capture stage.
    VoiceCaptureOverlayPresentation capturePresentation() const;
    // What the Siri look shows when idle without a result.
    VoiceCaptureOverlayPresentation idlePresentation() const;

    std::optional<std::string> automationRunningDetail() const;
    std::string automationRunningSummary() const;
    // The status card's symbol: a check for a result, a cross for a cancelled one.
    const char* statusCardSymbol() const;
    std::string automationCommandText() const;
    std::optional<std::string> automationScriptText() const;
    std::string automationConfirmationText() const;

    double confirmationPromptMinimumWidth() const;
    double standardConfirmationCardWidth() const;
    double dynamicIslandConfirmationWidth() const;
    // The island confirmation card's height: 180 up to font size 13, 7 more per point, at most 320.
    double dynamicIslandConfirmationHeight() const;

    // The live text as the island shows it, and the island's capture size.
    std::optional<std::string> liveTranscriptionText() const;
    platform::Size captureOverlayContentSize() const;
    // The compact pill's and the island's size; zero in other cases.
    double targetWidth() const;
    double targetHeight() const;

    StageContent contentForStage() const;
    Composition composition() const;

    // The prompt pill: whether it draws, and whether it names the prompt.
    bool showsPromptHint(bool showsSpinner) const;
    bool promptHintShowsName() const;
    // The pill's capsule: liquid glass outside the island when enabled, else material.
    bool promptHintUsesLiquidGlass() const;
    Backdrop backdrop() const;
    // The island backdrop's outline: flared top, and a fully round lower edge when no taller than
    // the notch plus 2 points.
    NotchShape islandBackdropShape() const;

    bool didCopyTerminalResult() const { return didCopyTerminalResult_; }
    void setDidCopyTerminalResult(bool copied) { didCopyTerminalResult_ = copied; }

private:
    const VoiceCaptureOverlayModel& model_;
    platform::ui::Screen targetScreen_;
    Inputs inputs_;
    bool didCopyTerminalResult_ = false;
};

}  // namespace mireluneoverlays
