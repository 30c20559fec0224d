#pragma once

#include <mirelunefeature/dashboard/DashboardKeyboardProperties.h>
#include <mirelunefeature/dashboard/DashboardOverlayProperties.h>
#include <mirelunefeature/dashboard/DashboardTask.h>
#include <mirelunefeature/dashboard/DashboardVoiceInputProperties.h>
#include <mirelunefeature/dashboard/TextInputInjection.h>
#include <mirelunefeature/dashboard/VoiceCaptureInputSource.h>
#include <mirelunefeature/settings/DashboardAutomationDependenciesProperties.h>
#include <mirelunefeature/settings/DashboardHistoryBrowserProperties.h>
#include <mirelunefeature/settings/DashboardInstallersProperties.h>
#include <mirelunefeature/settings/DashboardLocalModelsProperties.h>
#include <mirelunefeature/settings/DashboardProviderCredentialsProperties.h>
#include <mirelunefeature/settings/DashboardTestRecordingProperties.h>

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
class RealtimeTranscriptionCapture;
}  // namespace sonatra
// Voice request, input side.
namespace platform::ui {
class PlayingSound;
class Sound;
}
namespace mireluneoverlays {
class TerminalCompletionOverlayPanel;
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
using PressTimes = std::map<keelbase::RemoteCommand, platform::Duration>;
// The earliest time the scheduler's clock can tell: every elapsed-time test passes against it.
inline constexpr platform::Duration distantPast{std::numeric_limits<double>::lowest()};
}  // namespace dashboard

// The observable state of the dashboard, in declaration order: (kind, type, name, initial value),
// the kinds of MIRELUNE_OBSERVED_ACCESSORS. Initial values read from the settings replace these
// at creation without running any observer.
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
    X(stored, std::vector<keelbase::SiriRemoteTouchPoint>, activeTouches, {})                                        \
    X(stored, std::optional<int>, siriRemoteBatteryLevel, std::nullopt)                                              \
    X(watched, keelbase::SonatraExecutionState, sonatraExecutionState, keelbase::SonatraExecutionState::idle())      \
    X(stored, keelbase::SonatraDebugInfo, latestDebugInfo, {})                                                       \
    X(stored, std::optional<dashboard::Frames>, latestCapturedAudioFrames, std::nullopt)                             \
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
    X(watched, keelbase::VoiceOperationHistoryRetention, voiceOperationHistoryRetention,                             \
      keelbase::VoiceOperationHistoryRetention::never)                                                               \
    X(stored, std::shared_ptr<GhosttyTerminalSession>, activeGhosttyTerminalSession, nullptr)                        \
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
    X(watched, bool, isSimulateTypingEnabled, false)                                                                 \
    X(watched, double, simulateTypingSpeed, 1.0)                                                                     \
    X(stored, dashboard::OptionalTime, lastTranscriptionConfirmationTime, std::nullopt)                              \
    X(stored, dashboard::OptionalSource, activeVoiceCaptureInputSource, std::nullopt)                                \
    X(stored, bool, isSiriRemoteMicrophoneCaptureActive, false)                                                      \
    X(stored, dashboard::OptionalTask, pendingSiriRemoteMicrophoneFinishTask, std::nullopt)                          \
    X(stored, std::optional<keelbase::RemoteCommand>, activeRemoteTranscriptionCommand, std::nullopt)                \
    X(stored, dashboard::PressTimes, remoteTranscriptionPressStartedAt, {})        \
    X(stored, dashboard::Commands, consumedRemoteTranscriptionReleaseCommands, {})                                   \
    /* The automation's completion badge. */                                                                      \
    X(stored, std::optional<dashboard::ScreenPanel<mireluneoverlays::TerminalCompletionOverlayPanel>>, terminalCompletionPanel, std::nullopt) \
    X(stored, platform::Duration, lastWindowMoveTime, dashboard::distantPast)                                        \
    X(stored, bool, hasLoaded, false)                                                                                \
    X(stored, dashboard::Frames, sonatraCaptureFrames, {})                                                           \
    X(stored, dashboard::Frames, voiceFocusAcceptedFrames, {})                                                       \
    X(stored, std::shared_ptr<sonatra::RealtimeTranscriptionCapture>, activeRealtimeCapture, nullptr)                \
    X(stored, dashboard::OptionalTask, activeRealtimePartialTask, std::nullopt)                                      \
    X(stored, dashboard::OptionalUUID, activeSonatraRequestID, std::nullopt)                                        \
    X(stored, bool, isSonatraCapturing, false)                                                                       \
    X(stored, bool, isSonatraAudioCollectionFinishing, false)                                                        \
    X(stored, bool, isSystemMicrophoneVoiceCaptureActive, false)                                                     \
    X(stored, dashboard::OptionalUUID, activeCUAExecutionID, std::nullopt)

// One name per observable property, the dashboard's own, then the keyboard's, the overlays',
// the voice input's and the settings pages' (history, models, providers, automation tools, add-ons, microphone test), in declaration order;
// the changed() signal of the dashboard and of each of those objects carries it.
enum class DashboardProperty {
#define MIRELUNE_DASHBOARD_PROPERTY_CASE(kind, type, name, initial) name,
    MIRELUNE_DASHBOARD_PROPERTIES(MIRELUNE_DASHBOARD_PROPERTY_CASE)
    MIRELUNE_KEYBOARD_PROPERTIES(MIRELUNE_DASHBOARD_PROPERTY_CASE)
    MIRELUNE_OVERLAY_PROPERTIES(MIRELUNE_DASHBOARD_PROPERTY_CASE)
    MIRELUNE_VOICE_INPUT_PROPERTIES(MIRELUNE_DASHBOARD_PROPERTY_CASE)
    MIRELUNE_HISTORY_BROWSER_PROPERTIES(MIRELUNE_DASHBOARD_PROPERTY_CASE)
    MIRELUNE_LOCAL_MODELS_PROPERTIES(MIRELUNE_DASHBOARD_PROPERTY_CASE)
    MIRELUNE_PROVIDER_CREDENTIALS_PROPERTIES(MIRELUNE_DASHBOARD_PROPERTY_CASE)
    MIRELUNE_AUTOMATION_DEPENDENCIES_PROPERTIES(MIRELUNE_DASHBOARD_PROPERTY_CASE)
    MIRELUNE_INSTALLERS_PROPERTIES(MIRELUNE_DASHBOARD_PROPERTY_CASE)
    MIRELUNE_TEST_RECORDING_PROPERTIES(MIRELUNE_DASHBOARD_PROPERTY_CASE)
#undef MIRELUNE_DASHBOARD_PROPERTY_CASE
};

}  // namespace mirelunefeature
