#pragma once

#include <mireluneoverlays/OverlayStrings.h>
#include <mireluneoverlays/SonatraErrorPresentation.h>
#include <mireluneoverlays/TranscriptionResultPresentation.h>
#include <mireluneoverlays/VoiceCaptureOverlayAutomationSummary.h>
#include <mireluneoverlays/VoiceCaptureOverlayComponent.h>
#include <mireluneoverlays/VoiceCaptureOverlayPresentation.h>
#include <mireluneoverlays/VoiceCaptureOverlayTerminalViewProvider.h>
#include <mireluneoverlays/VoiceOverlayVisualStyle.h>

#include <keelbase/presentation/VoiceCaptureStage.h>

#include <platform/Geometry.h>
#include <platform/ui/Appearance.h>

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mireluneoverlays {


// The stored state of the overlays, (type, name, initial value). A write of an equal value
// notifies nobody.
#define MIRELUNE_OVERLAY_MODEL_COMPARED(X)                                            \
    X(bool, shouldShow, false)                                                        \
    X(Stage, stage, Stage::idle())                                                    \
    X(OptionalText, resultSummary, std::nullopt)                                      \
    X(bool, resultIsCancellation, false)                                              \
    X(OptionalText, resultDetail, std::nullopt)                                       \
    X(OptionalText, progressDetail, std::nullopt)                                     \
    X(OptionalText, partialText, std::nullopt)                                        \
    X(OptionalPresentation, presentation, std::nullopt)                               \
    X(float, peakLevel, 0)                                                            \
    X(bool, isSonatraCapturing, false)                                                \
    X(bool, isSonatraAudioCollectionFinishing, false)                                 \
    X(bool, isLocalModelInitializing, false)                                          \
    X(std::string, overlayStyle, "siri")                                              \
    X(VoiceOverlayVisualStyle, resolvedStyle, VoiceOverlayVisualStyle::siri)          \
    X(std::string, glassMode, "ambient")                                              \
    X(ColorScheme, colorScheme, ColorScheme::dark)                                    \
    X(std::string, fontName, "System")                                                \
    X(double, panelFontSize, 13)                                                      \
    X(double, transcriptionFontSize, 13)                                              \
    X(bool, overlayLiquidGradientEnabled, true)                                       \
    X(OptionalText, microphoneName, std::nullopt)                                     \
    X(OptionalText, connectedRemoteName, std::nullopt)                                \
    X(bool, showPromptName, false)                                                    \
    X(bool, showMicrophoneName, false)                                                \
    X(OptionalAutomationSummary, pendingAutomationSummary, std::nullopt)              \
    X(OptionalText, automationTaskTitle, std::nullopt)                                \
    X(OptionalText, automationCommandText, std::nullopt)                              \
    X(OptionalText, automationModelSummary, std::nullopt)                             \
    X(OptionalText, automationScriptText, std::nullopt)                               \
    X(OptionalText, automationSuccessMessage, std::nullopt)                           \
    X(bool, isAutomationConsoleDetailsExpanded, false)                                \
    X(OptionalText, activeSelectedTextPromptProcessingID, std::nullopt)               \
    X(OptionalText, cleanedTranscriptText, std::nullopt)                              \
    X(OptionalText, postProcessedTranscriptText, std::nullopt)                        \
    X(OptionalText, activePromptPostProcessingPromptID, std::nullopt)                 \
    X(OptionalText, promptHintText, std::nullopt)                                     \
    X(OptionalErrorPresentation, sonatraErrorPresentation, std::nullopt)              \
    X(OptionalResultPresentation, transcriptionResultPresentation, std::nullopt)      \
    X(std::int64_t, selectedOptionIndex, 0)                                           \
    X(OptionalPoint, siriOverlayOrigin, std::nullopt)

// The stored state without equality, and the callbacks: every write notifies.
#define MIRELUNE_OVERLAY_MODEL_ALWAYS_NOTIFYING(X)                                                         \
    X(OptionalTerminalContent, terminalContent, std::nullopt)                                              \
    X(TerminalViewProviderReference, terminalViewProvider, nullptr)                                        \
    X(PromptNameResolver, promptNameResolver, [](const Stage&) { return std::optional<std::string>(); })   \
    X(VoiceCaptureOverlayStrings, strings, VoiceCaptureOverlayStrings::empty())                            \
    X(SonatraErrorOverlayStrings, sonatraErrorStrings, SonatraErrorOverlayStrings::empty())                \
    X(TranscriptionResultOverlayStrings, transcriptionResultStrings, TranscriptionResultOverlayStrings::empty()) \
    X(Callback, hideOverlayPanels, [] {})                                                                  \
    X(Callback, refreshSiriTextLayout, [] {})                                                              \
    X(Callback, dismissAutomationCompletion, [] {})                                                        \
    X(Callback, cancelAutomation, [] {})                                                                   \
    X(Callback, confirmAutomation, [] {})                                                                  \
    X(Callback, dismissSonatraErrorOverlay, [] {})                                                         \
    X(Callback, keepSonatraErrorOverlayVisible, [] {})                                                     \
    X(Callback, dismissTranscriptionResultOverlay, [] {})                                                  \
    X(TextCallback, copyTranscriptionResult, [](const std::string&) {})                                    \
    X(ConfirmResultCallback, confirmTranscriptionResult, [](const std::string&, const TranscriptionResultPresentation&) {}) \
    X(PointCallback, saveSiriOverlayOrigin, [](const platform::Point&) {})

// The one shared state of the overlays: the dashboard makes it, writes it and installs its
// callbacks; the overlays read it and answer through the callbacks. Each stored property has its
// own change signal (<name>Changed), and so has each derived member, sent when an input changes.
// Main thread.
class VoiceCaptureOverlayModel final : public QObject {
    Q_OBJECT

public:
    using OptionalText = std::optional<std::string>;
    using OptionalPresentation = std::optional<VoiceCaptureOverlayPresentation>;
    using OptionalAutomationSummary = std::optional<VoiceCaptureOverlayAutomationSummary>;
    using OptionalTerminalContent = std::optional<VoiceCaptureOverlayTerminalContent>;
    using OptionalErrorPresentation = std::optional<SonatraErrorPresentation>;
    using OptionalResultPresentation = std::optional<TranscriptionResultPresentation>;
    using OptionalPoint = std::optional<platform::Point>;
    using TerminalViewProviderReference = std::shared_ptr<VoiceCaptureOverlayTerminalViewProvider>;
    using PromptNameResolver = std::function<std::optional<std::string>(const keelbase::VoiceCaptureStage&)>;
    using Callback = std::function<void()>;
    using TextCallback = std::function<void(const std::string&)>;
    using ConfirmResultCallback = std::function<void(const std::string&, const TranscriptionResultPresentation&)>;
    using PointCallback = std::function<void(const platform::Point&)>;
    using ColorScheme = platform::ui::ColorScheme;
    using Stage = keelbase::VoiceCaptureStage;

#define MIRELUNE_OVERLAY_MODEL_ACCESSORS(type, name, initial) \
    const type& name() const { return name##_; } \
    void set_##name(type value);
    MIRELUNE_OVERLAY_MODEL_COMPARED(MIRELUNE_OVERLAY_MODEL_ACCESSORS)
    MIRELUNE_OVERLAY_MODEL_ALWAYS_NOTIFYING(MIRELUNE_OVERLAY_MODEL_ACCESSORS)
#undef MIRELUNE_OVERLAY_MODEL_ACCESSORS

    VoiceCaptureOverlayModel();

    // `overlayStyle` parsed; any other text reads as siri.
    VoiceOverlayVisualStyle resolvedVoiceOverlayStyle() const;
    // A new component for `resolvedStyle` (not `overlayStyle`) on every call.
    std::unique_ptr<VoiceCaptureOverlayComponent> resolvedOverlayComponent() const;
    // None while `showPromptName` is off (the resolver is then not asked).
    std::optional<std::string> voiceCaptureOverlayPromptName(const keelbase::VoiceCaptureStage& stage) const;
    bool isAutomationConsoleContentExpanded() const;
    bool hasPersistentAutomationTerminal() const;
    bool usesAutomationConsoleWindowChrome() const;

Q_SIGNALS:
#define MIRELUNE_OVERLAY_MODEL_SIGNAL(type, name, initial) void name##Changed();
    MIRELUNE_OVERLAY_MODEL_COMPARED(MIRELUNE_OVERLAY_MODEL_SIGNAL)
    MIRELUNE_OVERLAY_MODEL_ALWAYS_NOTIFYING(MIRELUNE_OVERLAY_MODEL_SIGNAL)
#undef MIRELUNE_OVERLAY_MODEL_SIGNAL
    void resolvedVoiceOverlayStyleChanged();
    void resolvedOverlayComponentChanged();
    void voiceCaptureOverlayPromptNameChanged();
    void isAutomationConsoleContentExpandedChanged();
    void hasPersistentAutomationTerminalChanged();
    void usesAutomationConsoleWindowChromeChanged();

private:
#define MIRELUNE_OVERLAY_MODEL_FIELD(type, name, initial) type name##_;
    MIRELUNE_OVERLAY_MODEL_COMPARED(MIRELUNE_OVERLAY_MODEL_FIELD)
    MIRELUNE_OVERLAY_MODEL_ALWAYS_NOTIFYING(MIRELUNE_OVERLAY_MODEL_FIELD)
#undef MIRELUNE_OVERLAY_MODEL_FIELD
};

}  // namespace mireluneoverlays
