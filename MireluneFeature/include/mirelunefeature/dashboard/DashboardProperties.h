#pragma once

#include <mirelunefeature/dashboard/DashboardKeyboardProperties.h>
#include <mirelunefeature/dashboard/DashboardTask.h>
#include <mirelunefeature/dashboard/Observed.h>
#include <mirelunefeature/dashboard/TextInputInjection.h>
#include <mirelunefeature/dashboard/VoiceCaptureInputSource.h>

#include <keelbase/automation/AIAutomationMethod.h>
#include <keelbase/automation/AutomationDependencyStatus.h>
#include <keelbase/automation/CUADriverStatus.h>
#include <keelbase/history/VoiceOperationHistoryEntry.h>
#include <keelbase/history/VoiceOperationHistoryRetention.h>
#include <keelbase/models/LocalTranscriptionModelState.h>
#include <keelbase/remote/BluetoothRemoteDevice.h>
#include <keelbase/remote/BluetoothScanObstacle.h>
#include <keelbase/remote/RemoteCommand.h>
#include <keelbase/remote/SiriRemoteTouchPoint.h>
#include <keelbase/settings/SonatraDebugInfo.h>
#include <keelbase/settings/SonatraExecutionState.h>
#include <keelbase/settings/SonatraSettings.h>
#include <pellucor/ConnectedRemoteHIDDevice.h>
#include <sonatra/audio/PCMFrame.h>
#include <sonatra/automation/scripts/SonatraAutomationProposal.h>
#include <sondrift/AudioCaptureDebugSnapshot.h>

#include <base/UUID.h>
#include <platform/Clock.h>
#include <platform/Geometry.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sonatra {
class CantorelSpeakerIsolator;
class RealtimeTranscriptionCapture;
}  // namespace sonatra
// Voice request, input side.
namespace platform::ui {
class PlayingSound;
class Sound;
}
namespace mireluneoverlays {
class SonatraErrorOverlayPanel;
class TerminalCompletionOverlayPanel;
class TranscriptionResultOverlayPanel;
class VoiceCaptureOverlayPanel;
class VoiceCaptureSiriTextOverlayPanel;
}  // namespace mireluneoverlays
namespace platform::ui {
class WindowPort;
}

namespace mirelunefeature {

class GhosttyTerminalSession;

namespace dashboard {
using Text = std::string;
using OptionalText = std::optional<std::string>;
using OptionalUUID = std::optional<base::UUID>;
using OptionalTask = std::optional<DashboardTask>;
using OptionalSource = std::optional<VoiceCaptureInputSource>;
using OptionalPoint = std::optional<platform::Point>;
using OptionalTime = std::optional<platform::Duration>;  // a point of the scheduler's uptime
using Frames = std::vector<sonatra::PCMFrame>;
using Commands = std::set<keelbase::RemoteCommand>;
using EntryReasons = std::map<base::UUID, std::string>;
using ModelStates = std::map<std::string, keelbase::LocalTranscriptionModelState>;
using PressTimes = std::map<keelbase::RemoteCommand, platform::Duration>;
// One overlay panel on one screen with the window it drives; the panel goes first. Two are equal
// when they are the same panel.
template <class Panel>
struct ScreenPanel {
    std::shared_ptr<platform::ui::WindowPort> window;
    std::shared_ptr<Panel> panel;
    friend bool operator==(const ScreenPanel&, const ScreenPanel&) = default;
};
// Panels by the id of the screen they stand on (platform::ui::Screen::id).
template <class Panel>
using ScreenPanels = std::map<std::uint64_t, ScreenPanel<Panel>>;
// The earliest time the scheduler's clock can tell: every elapsed-time test passes against it.
inline constexpr platform::Duration distantPast{std::numeric_limits<double>::lowest()};
}  // namespace dashboard

// The observable state of the dashboard, in declaration order: (kind, type, name, initial value).
// Kinds: `stored` compares and has no change observer, `watched` compares and runs the
// dashboard's didSet_<name>(previous) after every assignment, `unchecked` never compares (every
// assignment signals). Initial values read from the settings replace these at creation without
// running any observer.
#define MIRELUNE_DASHBOARD_PROPERTIES(X)                                                                              \
    X(stored, dashboard::Text, bluetoothStatus, {})                                                                  \
    X(stored, std::vector<keelbase::BluetoothRemoteDevice>, bluetoothDevices, {})                                    \
    X(stored, dashboard::OptionalUUID, connectedBluetoothDeviceID, std::nullopt)                                    \
    X(stored, bool, isBluetoothScanning, false)                                                                      \
    X(stored, std::optional<keelbase::BluetoothScanObstacle>, bluetoothScanObstacle, std::nullopt)                   \
    X(stored, dashboard::Text, hidStatus, {})                                                                        \
    X(stored, std::vector<pellucor::ConnectedRemoteHIDDevice>, hidDevices, {})                                       \
    X(stored, bool, isHIDListening, false)                                                                           \
    X(stored, dashboard::Text, packetLoggerStatus, {})                                                               \
    X(stored, bool, isPacketLoggerCapturing, false)                                                                  \
    X(stored, dashboard::OptionalText, packetLoggerRemoteAddress, std::nullopt)                                     \
    X(stored, std::int64_t, packetLoggerParsedPacketCount, 0)                                                        \
    X(stored, std::int64_t, packetLoggerAcceptedPacketCount, 0)                                                      \
    X(stored, std::int64_t, packetLoggerAcceptedVoiceLikePacketCount, 0)                                             \
    X(stored, std::int64_t, packetLoggerEmittedEventCount, 0)                                                        \
    X(stored, dashboard::OptionalText, packetLoggerLastAcceptedPayloadPreview, std::nullopt)                        \
    X(stored, std::vector<std::string>, liveEventLog, {})                                                            \
    X(stored, dashboard::Commands, activePressedButtons, {})                                                         \
    X(stored, sondrift::AudioCaptureDebugSnapshot, audioCaptureDebug, sondrift::AudioCaptureDebugSnapshot::idle({})) \
    X(stored, std::vector<keelbase::SiriRemoteTouchPoint>, activeTouches, {})                                        \
    X(stored, std::optional<int>, siriRemoteBatteryLevel, std::nullopt)                                              \
    X(stored, keelbase::AutomationDependencyStatus, computerUseAutomationStatus, {})                                 \
    X(stored, keelbase::AutomationDependencyStatus, browserUseAutomationStatus, {})                                  \
    X(stored, keelbase::CUADriverStatus, cuaDriverStatus, {})                                                        \
    X(stored, bool, bluetoothProfileInstalled, false) /* settings bridge: the last profile check's answer */           \
    X(watched, keelbase::SonatraExecutionState, sonatraExecutionState, keelbase::SonatraExecutionState::idle())      \
    X(stored, keelbase::SonatraDebugInfo, latestDebugInfo, {})                                                       \
    X(stored, std::optional<dashboard::Frames>, latestCapturedAudioFrames, std::nullopt)                             \
    X(stored, double, testRecordingPlaybackProgress, 0)                                                              \
    X(stored, dashboard::OptionalTask, playbackTimerTask, std::nullopt)                                              \
    X(stored, bool, isTestRecording, false)                                                                          \
    X(stored, std::vector<float>, testRecordingAmplitudes, {})                                                       \
    X(stored, dashboard::Frames, testRecordingFrames, {})                                                            \
    X(stored, std::optional<sonatra::SonatraAutomationProposal>, pendingAIAutomationProposal, std::nullopt)          \
    X(watched, dashboard::OptionalText, sonatraAutomationResultSummary, std::nullopt)                               \
    X(stored, bool, sonatraAutomationResultIsCancellation, false)                                                   \
    X(stored, dashboard::OptionalText, sonatraAutomationResultDetail, std::nullopt)                                 \
    X(stored, dashboard::OptionalText, sonatraAutomationProgressDetail, std::nullopt)                               \
    X(stored, dashboard::OptionalText, sonatraAutomationTaskTitle, std::nullopt)                                    \
    X(stored, dashboard::OptionalText, sonatraAutomationCommandText, std::nullopt)                                  \
    X(stored, dashboard::OptionalText, sonatraAutomationScriptText, std::nullopt)                                   \
    X(stored, dashboard::OptionalText, sonatraAutomationModelSummary, std::nullopt)                                 \
    X(stored, dashboard::OptionalText, sonatraAutomationSuccessMessage, std::nullopt)                               \
    X(watched, bool, voiceOperationHistoryEnabled, true)                                                             \
    X(stored, std::vector<keelbase::VoiceOperationHistoryEntry>, voiceOperationHistoryEntries, {})                   \
    X(stored, std::int64_t, voiceOperationHistoryEntriesTotalCount, 0)                                               \
    X(stored, std::int64_t, voiceOperationHistoryAudioSizeBytes, 0)                                                  \
    X(stored, std::int64_t, voiceOperationHistoryPageOffset, 0)                                                      \
    X(watched, keelbase::VoiceOperationHistoryRetention, voiceOperationHistoryRetention,                             \
      keelbase::VoiceOperationHistoryRetention::never)                                                               \
    X(stored, dashboard::OptionalUUID, playingVoiceOperationHistoryEntryID, std::nullopt)                           \
    X(stored, std::set<base::UUID>, retryingVoiceOperationHistoryEntryIDs, {})                                       \
    X(stored, dashboard::EntryReasons, voiceOperationHistoryRetryUnavailableReasons, {})                          \
    X(stored, dashboard::OptionalText, voiceOperationHistorySaveFailure, std::nullopt)                              \
    X(stored, dashboard::OptionalText, voiceOperationHistoryOpenFailure, std::nullopt)                              \
    X(stored, std::shared_ptr<platform::ui::Sound>, activeVoiceOperationHistorySound, nullptr)                       \
    X(stored, dashboard::OptionalTask, voiceOperationHistoryPlaybackTask, std::nullopt)                              \
    X(stored, std::shared_ptr<GhosttyTerminalSession>, activeGhosttyTerminalSession, nullptr)                        \
    X(stored, dashboard::ModelStates, localTranscriptionModelStates, {})    \
    X(stored, std::vector<std::string>, loadedLocalModelIDs, {})                                                     \
    X(stored, std::uint64_t, loadedLocalModelsMemoryBytes, 0)                                                        \
    X(stored, bool, isLocalModelInitializing, false)                                                                 \
    X(stored, dashboard::OptionalText, selectedTextBeforeRewrite, std::nullopt)                                     \
    X(stored, dashboard::OptionalText, focusedFieldTextBeforeRewrite, std::nullopt)                                 \
    X(stored, bool, isSelectionBasedRewrite, false)                                                                  \
    X(stored, dashboard::OptionalText, rewriteSourceText, std::nullopt)                                             \
    X(stored, dashboard::OptionalText, activeSelectedTextPromptProcessingID, std::nullopt)                          \
    X(stored, bool, rawOutputCaptureArmed, false)                                                                    \
    X(watched, keelbase::SonatraSettings, sonatraSettings, {})                                                       \
    /* Keychain reads landed so far: what the settings pages know of the stored credentials. */                       \
    X(stored, std::uint64_t, storedCredentialReads, 0)                                                               \
    X(watched, bool, isSimulateTypingEnabled, false)                                                                 \
    X(watched, double, simulateTypingSpeed, 1.0)                                                                     \
    X(stored, dashboard::OptionalTime, lastTranscriptionConfirmationTime, std::nullopt)                              \
    X(stored, dashboard::OptionalSource, activeVoiceCaptureInputSource, std::nullopt)                                \
    X(stored, dashboard::OptionalSource, voiceCaptureOverlayInputSource, std::nullopt)                               \
    X(stored, keelbase::AIAutomationMethod, activeAIAutomationMethod, keelbase::AIAutomationMethod::auto_)           \
    X(stored, bool, isSiriRemoteMicrophoneCaptureActive, false)                                                      \
    X(stored, dashboard::OptionalTask, pendingSiriRemoteMicrophoneFinishTask, std::nullopt)                          \
    X(stored, std::optional<keelbase::RemoteCommand>, activeRemoteTranscriptionCommand, std::nullopt)                \
    X(stored, dashboard::PressTimes, remoteTranscriptionPressStartedAt, {})        \
    X(stored, dashboard::Commands, consumedRemoteTranscriptionReleaseCommands, {})                                   \
    X(watched, std::string, overlayStyle, "siri")                                                                    \
    X(watched, bool, overlayOnAllScreens, false)                                                                     \
    X(watched, bool, overlaySoundEffectsEnabled, true)                                                               \
    X(watched, std::string, overlayGlassMode, "ambient")                                                             \
    X(watched, bool, overlayLiquidGradientEnabled, true)                                                             \
    X(watched, bool, showOverlayPromptName, true)                                                                    \
    X(watched, bool, showOverlayMicrophoneName, false)                                                               \
    X(watched, double, transcriptionFontSize, 10)                                                                    \
    X(watched, double, panelFontSize, 13)                                                                            \
    X(watched, std::string, overlayFontName, "System")                                                               \
    /* The overlay panels per screen, and the one completion badge. */                                              \
    X(stored, dashboard::ScreenPanels<mireluneoverlays::VoiceCaptureOverlayPanel>, voiceCaptureOverlayPanels, {})   \
    X(stored, dashboard::ScreenPanels<mireluneoverlays::VoiceCaptureSiriTextOverlayPanel>, voiceCaptureSiriTextOverlayPanels, {}) \
    X(stored, dashboard::ScreenPanels<mireluneoverlays::TranscriptionResultOverlayPanel>, transcriptionResultPanels, {}) \
    X(stored, dashboard::ScreenPanels<mireluneoverlays::SonatraErrorOverlayPanel>, sonatraErrorPanels, {})          \
    X(stored, std::optional<dashboard::ScreenPanel<mireluneoverlays::TerminalCompletionOverlayPanel>>, terminalCompletionPanel, std::nullopt) \
    X(stored, platform::Duration, lastWindowMoveTime, dashboard::distantPast)                                        \
    X(stored, bool, hasLoaded, false)                                                                                \
    X(stored, dashboard::Frames, sonatraCaptureFrames, {})                                                           \
    X(stored, dashboard::Frames, voiceFocusAcceptedFrames, {})                                                       \
    X(stored, std::shared_ptr<sonatra::CantorelSpeakerIsolator>, voiceFocusIsolator, nullptr)                        \
    X(stored, std::int64_t, voiceFocusCumulativeMs, 0)                                                               \
    X(stored, std::int64_t, vadGatingCumulativeMs, 0)                                                                \
    X(stored, std::shared_ptr<sonatra::RealtimeTranscriptionCapture>, activeRealtimeCapture, nullptr)                \
    X(stored, dashboard::OptionalTask, activeRealtimePartialTask, std::nullopt)                                      \
    X(stored, dashboard::OptionalUUID, activeSonatraRequestID, std::nullopt)                                        \
    X(stored, bool, isSonatraCapturing, false)                                                                       \
    X(stored, bool, isSonatraAudioCollectionFinishing, false)                                                        \
    X(stored, bool, isSystemMicrophoneVoiceCaptureActive, false)                                                     \
    X(stored, dashboard::OptionalUUID, activeCUAExecutionID, std::nullopt)                                          \
    X(stored, bool, wasShowingSonatraOverlay, false)                                                                 \
    X(stored, float, voiceCaptureLivePeakLevel, 0)                                                                   \
    /* Voice request, input side. */                                                                                 \
    X(stored, std::shared_ptr<platform::ui::Sound>, activeCapturedAudioSound, nullptr)

// One name per observable property, the dashboard's then the keyboard's, in declaration order;
// the changed() signal of the dashboard and of its keyboard carries it.
enum class DashboardProperty {
#define MIRELUNE_DASHBOARD_PROPERTY_CASE(kind, type, name, initial) name,
    MIRELUNE_DASHBOARD_PROPERTIES(MIRELUNE_DASHBOARD_PROPERTY_CASE)
    MIRELUNE_KEYBOARD_PROPERTIES(MIRELUNE_DASHBOARD_PROPERTY_CASE)
#undef MIRELUNE_DASHBOARD_PROPERTY_CASE
};

// A row kept by the class that expands these over its table: a field (MIRELUNE_PROPERTY_FIELD),
// its read and modify_<name>, and set_<name>, which the class's source defines with
// MIRELUNE_PROPERTY_SETTER. The class has a changed(DashboardProperty) signal and, for each
// `watched` row, didSet_<name>(previous).
#define MIRELUNE_PROPERTY_FIELD(kind, type, name, initial) Observed<type> name##_{initial};
#define MIRELUNE_PROPERTY_ACCESSORS(kind, type, name, initial) \
    const type& name() const { return name##_.get(); }         \
    void set_##name(type value);                                \
    template <class Change>                                     \
    void modify_##name(Change&& change) {                       \
        MIRELUNE_PROPERTY_KEEP_##kind(type, name)               \
        change(name##_.mutableValue());                         \
        MIRELUNE_PROPERTY_OBSERVE_##kind(name)                  \
        Q_EMIT changed(DashboardProperty::name);                \
    }
#define MIRELUNE_PROPERTY_SETTER(Owner, kind, type, name)                                           \
    void Owner::set_##name(type value) {                                                            \
        MIRELUNE_PROPERTY_KEEP_##kind(type, name)                                                   \
        const bool isChange = name##_.assign(std::move(value), MIRELUNE_PROPERTY_COMPARES_##kind);  \
        MIRELUNE_PROPERTY_OBSERVE_##kind(name)                                                      \
        if (isChange) Q_EMIT changed(DashboardProperty::name);                                      \
    }
#define MIRELUNE_PROPERTY_KEEP_stored(type, name)
#define MIRELUNE_PROPERTY_KEEP_unchecked(type, name)
#define MIRELUNE_PROPERTY_KEEP_watched(type, name) const type previous = name##_.get();
#define MIRELUNE_PROPERTY_OBSERVE_stored(name)
#define MIRELUNE_PROPERTY_OBSERVE_unchecked(name)
#define MIRELUNE_PROPERTY_OBSERVE_watched(name) didSet_##name(previous);
#define MIRELUNE_PROPERTY_COMPARES_stored true
#define MIRELUNE_PROPERTY_COMPARES_watched true
#define MIRELUNE_PROPERTY_COMPARES_unchecked false

}  // namespace mirelunefeature
