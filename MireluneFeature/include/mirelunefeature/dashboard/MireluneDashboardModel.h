#pragma once

#include <mirelunefeature/dashboard/DashboardEnvironment.h>
#include <mirelunefeature/dashboard/DashboardMirrors.h>
#include <mirelunefeature/dashboard/DashboardProperties.h>
#include <mirelunefeature/dashboard/Observed.h>
#include <mirelunefeature/dashboard/OverlayScreenTargeting.h>

#include <mireluneoverlays/SonatraErrorPresentation.h>
#include <padquillsettings/RemoteAction.h>
#include <mireluneoverlays/TranscriptionResultPresentation.h>
#include <pellucor/BluetoothRemoteDiscoverySnapshot.h>
#include <pellucor/ConnectedRemoteHIDSnapshot.h>
#include <pellucor/PacketLoggerCaptureSnapshot.h>
#include <pellucor/PellucorEvent.h>
#include <pellucor/RemoteButtonPhase.h>
#include <sondrift/DecodedVoiceAudio.h>
#include <tappelin/KeyItem.h>

#include <base/CancellationToken.h>
#include <platform/ui/Animation.h>
#include <platform/ui/Screen.h>

#include <QObject>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mireluneoverlays {
class VoiceCaptureOverlayModel;
}
namespace mirelunestorage {
class VoiceOperationHistoryStore;
}
namespace pellucor {
class BluetoothRemoteDiscoveryService;
class ConnectedRemoteHIDService;
class PacketLoggerCaptureService;
class SiriRemoteGestureController;
class SiriRemoteMultitouchService;
}  // namespace pellucor
namespace sondrift {
class SiriRemoteAudioCaptureController;
}
namespace sonatra {
class KeychainSonatraCredentialStore;
class LocalTranscriptionEngineStore;
class SonatraTranscriptionCoordinator;
class TranscriptCleanupEngine;
class TranscriptionModelManager;
}  // namespace sonatra
namespace keelbase {
struct AudioInputDevice;
}
namespace tappelin {
class TappelinModelProtocol;
}

namespace mirelunefeature {

class DashboardSettingsBridge;
class DashboardSystemActions;
class DashboardTappelinModel;
class DashboardSystemInput;
class DashboardVoicePipeline;

// The program's hub: it makes and owns every service, takes in what they report, keeps the live
// state that the menu, overlays, keyboard and settings pages show, and routes the remote's
// buttons. One instance per process (shared()), never destroyed; tests build their own over
// simulations. Main thread, except the members said to run anywhere.
//
// Each observable property has a read, an assignment (set_<name>: stores, runs its change
// observer, and signals changed(<name>) only when the value differs) and an in-place
// modification (modify_<name>: always signals, after the observer).
class MireluneDashboardModel final : public QObject {
    Q_OBJECT

public:
    // The process's dashboard, made on the first read over DashboardEnvironment::live().
    static MireluneDashboardModel& shared();

    explicit MireluneDashboardModel(DashboardEnvironment environment);
    // Only test dashboards end: every hook is cleared and the service queues drained first.
    ~MireluneDashboardModel() override;
    MireluneDashboardModel(const MireluneDashboardModel&) = delete;
    MireluneDashboardModel& operator=(const MireluneDashboardModel&) = delete;

#define MIRELUNE_DASHBOARD_ACCESSORS(kind, type, name, initial) \
    const type& name() const { return name##_.get(); }           \
    void set_##name(type value);                                  \
    template <class Change>                                       \
    void modify_##name(Change&& change) {                         \
        MIRELUNE_DASHBOARD_KEEP_##kind(type, name)                \
        change(name##_.mutableValue());                           \
        MIRELUNE_DASHBOARD_OBSERVE_##kind(name)                   \
        Q_EMIT changed(DashboardProperty::name);                  \
    }
#define MIRELUNE_DASHBOARD_KEEP_stored(type, name)
#define MIRELUNE_DASHBOARD_KEEP_unchecked(type, name)
#define MIRELUNE_DASHBOARD_KEEP_watched(type, name) const type previous = name##_.get();
#define MIRELUNE_DASHBOARD_OBSERVE_stored(name)
#define MIRELUNE_DASHBOARD_OBSERVE_unchecked(name)
#define MIRELUNE_DASHBOARD_OBSERVE_watched(name) didSet_##name(previous);
    MIRELUNE_DASHBOARD_PROPERTIES(MIRELUNE_DASHBOARD_ACCESSORS)
#undef MIRELUNE_DASHBOARD_ACCESSORS

    // Lifecycle, called by the program when its runtime services start.
    static void configureDownloadSourceEnvironment(const platform::UserDefaults& defaults);
    void loadIfNeeded();
    void useConnectedRemote();
    void stopConnectedRemote();
    void startPacketLoggerCapture();
    void stopPacketLoggerCapture();

    // The on-device engine store, made on the first read.
    const std::shared_ptr<sonatra::LocalTranscriptionEngineStore>& localTranscriptionEngineStore();
    bool hasLocalTranscriptionEngineStore() const { return localTranscriptionEngineStore_ != nullptr; }
    // $XDG_DATA_HOME/Mirelune/Sonatra/Models, created when missing.
    static std::filesystem::path sonatraModelsDirectory();
    const std::optional<DashboardTask>& selectedLocalModelStartupPreloadTask() const { return selectedLocalModelStartupPreloadTask_; }

    // Services and handles, made at creation and never replaced.
    mirelunestorage::VoiceOperationHistoryStore* voiceOperationHistoryStore() const { return voiceOperationHistoryStore_.get(); }
    static constexpr std::int64_t voiceOperationHistoryPageSize = 100;
    static constexpr double remoteTranscriptionHoldThreshold = 0.45;
    pellucor::BluetoothRemoteDiscoveryService& bluetoothDiscoveryService() const { return *bluetoothDiscoveryService_; }
    pellucor::ConnectedRemoteHIDService& connectedHIDService() const { return *connectedHIDService_; }
    pellucor::SiriRemoteMultitouchService& multitouchService() const { return *multitouchService_; }
    pellucor::PacketLoggerCaptureService& packetLoggerCaptureService() const { return *packetLoggerCaptureService_; }
    sondrift::SiriRemoteAudioCaptureController& audioCaptureController() const { return *audioCaptureController_; }
    pellucor::SiriRemoteGestureController& gestureController() const { return *gestureController_; }
    sonatra::SonatraTranscriptionCoordinator& voiceCoordinator() const { return *voiceCoordinator_; }
    sonatra::TranscriptCleanupEngine& transcriptCleanupEngine() const { return *transcriptCleanupEngine_; }
    sonatra::KeychainSonatraCredentialStore& sonatraCredentialStore() const { return *sonatraCredentialStore_; }
    const std::shared_ptr<sonatra::TranscriptionModelManager>& transcriptionModelManager() const { return transcriptionModelManager_; }
    mireluneoverlays::VoiceCaptureOverlayModel& overlayModel() const { return *overlayModel_; }
    // The two values read off the main thread, shared with the volume-key tap.
    const std::shared_ptr<DashboardMirrors>& mirrors() const { return mirrors_; }
    // The system actions, the volume-key tap and the output mute; its keyboard flag is the mirror.
    DashboardSystemActions& systemActions() const { return *systemActions_; }
    const DashboardEnvironment& environment() const { return environment_; }

    // The neighbour ports; null where this program is built without them.
    DashboardVoicePipeline* voicePipeline() const { return voicePipeline_.get(); }
    DashboardSystemInput* systemInput() const { return systemInput_.get(); }
    DashboardSettingsBridge* settingsBridge() const { return settingsBridge_.get(); }

    // The one writer of isTappelinActive: the observable value first, then its mirror, which
    // also hands the volume keys to the tap or back.
    void setTappelinActive(bool active);

    // The voice request's: the default output is silenced while a capture runs, when the voice
    // settings ask for it, and written back however the request ends (safe when nothing was muted).
    void muteSystemAudioForDictation();
    void restoreSystemAudioAfterDictation();

    // Derived state.
    std::int64_t loadedLocalModelsMemoryMB() const;
    std::string loadedLocalModelsMemoryFormatted() const;
    std::string voiceOperationHistoryAudioSizeFormatted() const;
    std::int64_t selectedOptionIndex() const;
    void setSelectedOptionIndex(std::int64_t index);
    const std::optional<mireluneoverlays::TranscriptionResultPresentation>& transcriptionResultPresentation() const;
    void setTranscriptionResultPresentation(std::optional<mireluneoverlays::TranscriptionResultPresentation> presentation);
    const std::optional<mireluneoverlays::SonatraErrorPresentation>& sonatraErrorPresentation() const;
    void setSonatraErrorPresentation(std::optional<mireluneoverlays::SonatraErrorPresentation> presentation);

    // Types `text` into the application in front, replacing the selection first when asked; a
    // second call cancels the first at its next key.
    void startSimulatedTyping(const std::string& text, bool isSelection);
    const std::optional<DashboardTask>& activeTypingTask() const { return activeTypingTask_; }

    // The executables an automation client tries, in order; `home` is the user's home folder.
    static std::vector<std::string> computerUseExecutableCandidates(const std::string& home);
    static std::vector<std::string> browserUseExecutableCandidates(const std::string& home);

    struct AutomationDisplayMetadata {
        std::string command;
        std::optional<std::string> script;
        std::optional<std::string> model;
        friend bool operator==(const AutomationDisplayMetadata&, const AutomationDisplayMetadata&) = default;
    };
    static AutomationDisplayMetadata automationDisplayMetadata(const sonatra::SonatraAutomationProposal& proposal);

    // Remote events. routeSelectGestureEvents runs on the delivering thread and touches only the
    // mirrors, the binding store and the gesture controller.
    void routeSelectGestureEvents(const std::vector<pellucor::PellucorEvent>& events);
    void handleTransportEvents(const std::vector<pellucor::PellucorEvent>& events);
    void append(const std::vector<pellucor::PellucorEvent>& events);
    // Puts `lines` before the log's first line, in their order, and keeps the first 80.
    void appendLiveEventLines(const std::vector<std::string>& lines);
    void clearLiveEventLog();
    void appendRawPayload(const std::vector<std::uint8_t>& bytes);
    // The first 24 bytes as upper-case hex pairs joined by spaces.
    static std::string format(const std::vector<std::uint8_t>& bytes);
    void applyBluetoothSnapshot(const pellucor::BluetoothRemoteDiscoverySnapshot& snapshot);
    void applyHIDSnapshot(const pellucor::ConnectedRemoteHIDSnapshot& snapshot);
    void applyPacketLoggerSnapshot(const pellucor::PacketLoggerCaptureSnapshot& snapshot);
    // The action bound to the button for the application in front, unless the voice request
    // takes the button; while the on-screen keyboard shows only the media buttons' bindings run.
    void executeActionBackground(keelbase::RemoteCommand command, pellucor::RemoteButtonPhase phase);
    void execute(const padquillsettings::RemoteAction& action, keelbase::RemoteCommand command, pellucor::RemoteButtonPhase phase);
    // Releases every button still held (the remote went away, or the menu opens).
    void cleanupActivePressedStates();
    void syncSelectMouseRoutingSuppression();
    void startBluetoothScan();
    void stopBluetoothScan();
    void disconnectBluetoothDevice();
    bool shouldRouteSiriRemoteMicrophoneToVoiceCapture() const;

    // Voice input.
    std::optional<keelbase::AudioInputDevice> selectedTranscriptionInputDevice() const;
    bool startSystemMicrophoneVoiceCaptureIfReady(bool requestRouteRefreshIfMissing);
    void handleDecodedVoiceAudio(const sondrift::DecodedVoiceAudio& audio);
    void handleAudioCaptureSnapshot(const sondrift::AudioCaptureDebugSnapshot& snapshot);
    void refreshAudioRoutes();
    void selectAudioRoute(const std::string& uid);

    // The on-screen keyboard: shown, placed and sized in overlay coordinates, and steered from
    // the remote's touch surface.
    void toggleTappelin();
    void activateTappelin();
    void deactivateTappelin();
    // One frame of the touch surface while the keyboard shows: moves the focus and the highlight,
    // or ends the touch (an empty frame), pressing the highlighted key on a tap.
    void handleKeyboardTouches(const std::vector<keelbase::SiriRemoteTouchPoint>& touches);
    void resizeKeyboard(bool increasing, double delta, bool animate);
    // Applies keyboardWidth about the panel's centre, keeps it on its screen and saves the frame.
    void updateKeyboardPanelFrame(bool animate);
    // Up, down, left and right move the panel; other commands leave it.
    void moveKeyboardPanel(keelbase::RemoteCommand direction, double moveAmount, bool animate);
    // The settings page's width, taken as given.
    void updateKeyboardWidth(double width);
    static constexpr double minKeyboardWidth = 350;
    // The widest panel whose height fits the visible frame of the screen under the pointer.
    double maxKeyboardWidth() const;
    double keyboardHeight() const;
    // The screens in overlay coordinates and the pointer on them.
    std::vector<platform::ui::Screen> currentScreens() const;
    std::optional<platform::Point> pointerLocationOnScreens(const std::vector<platform::ui::Screen>& screens) const;

    // The keyboard's keys: presses with the four sticky modifiers, the press feedback, the held
    // buttons' repeats and the battery reveal.
    static constexpr std::uint32_t keyEventTag = 0x4F52564B;  // 'ORVK', in every key event pressKey posts
    static constexpr std::uint64_t backgroundFadeDurationNanoseconds = 300'000'000;
    static constexpr std::uint64_t haloDecayDelayNanoseconds = 500'000'000;
    static constexpr std::uint64_t burstEffectDurationNanoseconds = 750'000'000;
    // A backspace repeat ends by itself this long after its start, should its release be lost.
    static constexpr double backspaceRepeatLimit = 10.0;
    void pressKey(const tappelin::KeyItem& key);
    // Presses highlightedKey, unless a transcription result was confirmed less than 0.5 s ago.
    void pressHighlightedKey();
    void registerKeyPressHighlight(std::uint16_t keyCode);
    void releaseKeyPressHighlight(std::uint16_t keyCode);
    static const std::set<std::uint16_t>& modifierToggleKeyCodes();
    void startResizeRepeating(bool increasing);
    void startBackspaceRepeating();
    void startDirectionRepeating(keelbase::RemoteCommand direction);
    void stopResizeRepeating();
    void stopBackspaceRepeating();
    void stopDirectionRepeating();
    void triggerBatterySequence();
    // The model the keyboard's view reads; it signals whenever one of its members changed.
    tappelin::TappelinModelProtocol& tappelinModel() const;
    // Cancelled when the dashboard goes: its delayed and repeating tasks end with it.
    const base::CancellationToken& delayedWorkLifetime() const { return delayedWorkLifetime_; }

    // The overlay panels: laid out again when a setting or the screens change, hidden, the result
    // withdrawn, and the screens they stand on.
    void updateOverlayPanels();
    // Animated in the siri style, only the live-text bubbles fade and go; otherwise the capture
    // panels are ordered out (and kept) and the bubbles go at once.
    void hideVoiceCaptureOverlayPanels(bool animated);
    void dismissTranscriptionResultOverlay();
    bool shouldShowSonatraStatusOverlay() const;
    OverlayScreenSources overlayScreenSources() const;
    std::vector<platform::ui::Screen> overlayTargetScreens() const;
    // The application the running request delivers into; forgotten when the result is withdrawn.
    const std::optional<TextInputInjection::TargetApplication>& voiceCaptureTextInjectionTarget() const {
        return voiceCaptureTextInjectionTarget_;
    }
    void setVoiceCaptureTextInjectionTarget(std::optional<TextInputInjection::TargetApplication> target) {
        voiceCaptureTextInjectionTarget_ = std::move(target);
    }

Q_SIGNALS:
    void changed(mirelunefeature::DashboardProperty property);

private:
    void createServices();
    void readStoredSettings();
    void installServiceHooks();
    void installObservers();
    void startSelectedLocalModelStartupPreloadIfNeeded();
    void scheduleSelectedLocalModelStartupPreloadIfNeeded(const keelbase::SonatraSettings& previousSettings);
    void startPreloadTask(bool afterDebounce);
    void updateEngineStoreUnloadPolicy();
    void handleButtonEvent(keelbase::RemoteCommand command, pellucor::RemoteButtonPhase phase, bool keyboardShown);
    void applyStartRule();
    void applyEndRule();

    void didSet_sonatraExecutionState(const keelbase::SonatraExecutionState& previous);
    void didSet_sonatraAutomationResultSummary(const std::optional<std::string>& previous);
    void didSet_voiceOperationHistoryEnabled(bool previous);
    void didSet_voiceOperationHistoryRetention(keelbase::VoiceOperationHistoryRetention previous);
    void didSet_sonatraSettings(const keelbase::SonatraSettings& previous);
    void didSet_isKeyboardAnimationsEnabled(bool previous);
    void didSet_isSimulateTypingEnabled(bool previous);
    void didSet_simulateTypingSpeed(double previous);
    void didSet_overlayStyle(const std::string& previous);
    void didSet_overlayOnAllScreens(bool previous);
    void didSet_overlaySoundEffectsEnabled(bool previous);
    void didSet_overlayGlassMode(const std::string& previous);
    void didSet_overlayLiquidGradientEnabled(bool previous);
    void didSet_showOverlayPromptName(bool previous);
    void didSet_showOverlayMicrophoneName(bool previous);
    void didSet_transcriptionFontSize(double previous);
    void didSet_panelFontSize(double previous);
    void didSet_overlayFontName(const std::string& previous);
    void didSet_keyboardTrackpadSpeed(double previous);

    // The on-screen keyboard's own steps.
    void makeKeyboardPanel();
    void placeKeyboardPanel(const std::vector<platform::ui::Screen>& screens);
    void applyKeyboardPanelFrame(platform::Rect frame, const platform::ui::Animation& animation);
    void chooseHighlightedKey();
    void restartGlowFadeTask();
    void cancelGlowFadeTask();
    void removeBurstLayer(const base::UUID& id);
    void clearKeyPressFeedback();
    void postDeleteKeyPress();
    void cancelKeyboardTasks();

    DashboardEnvironment environment_;
    platform::UserDefaults& defaults_;
    platform::Scheduler& scheduler_;

#define MIRELUNE_DASHBOARD_FIELD(kind, type, name, initial) Observed<type> name##_{initial};
    MIRELUNE_DASHBOARD_PROPERTIES(MIRELUNE_DASHBOARD_FIELD)
#undef MIRELUNE_DASHBOARD_FIELD

    std::unique_ptr<mirelunestorage::VoiceOperationHistoryStore> voiceOperationHistoryStore_;
    std::shared_ptr<DashboardMirrors> mirrors_ = std::make_shared<DashboardMirrors>();
    std::unique_ptr<DashboardSystemActions> systemActions_;
    std::unique_ptr<pellucor::BluetoothRemoteDiscoveryService> bluetoothDiscoveryService_;
    std::unique_ptr<pellucor::ConnectedRemoteHIDService> connectedHIDService_;
    std::unique_ptr<pellucor::SiriRemoteMultitouchService> multitouchService_;
    std::unique_ptr<pellucor::PacketLoggerCaptureService> packetLoggerCaptureService_;
    std::unique_ptr<sondrift::SiriRemoteAudioCaptureController> audioCaptureController_;
    std::unique_ptr<pellucor::SiriRemoteGestureController> gestureController_;
    std::unique_ptr<sonatra::SonatraTranscriptionCoordinator> voiceCoordinator_;
    std::unique_ptr<sonatra::TranscriptCleanupEngine> transcriptCleanupEngine_;
    std::unique_ptr<sonatra::KeychainSonatraCredentialStore> sonatraCredentialStore_;
    std::shared_ptr<sonatra::TranscriptionModelManager> transcriptionModelManager_;
    std::shared_ptr<sonatra::LocalTranscriptionEngineStore> localTranscriptionEngineStore_;
    std::unique_ptr<mireluneoverlays::VoiceCaptureOverlayModel> overlayModel_;
    std::unique_ptr<DashboardVoicePipeline> voicePipeline_;
    std::unique_ptr<DashboardSystemInput> systemInput_;
    std::unique_ptr<DashboardSettingsBridge> settingsBridge_;

    std::optional<DashboardTask> selectedLocalModelStartupPreloadTask_;
    std::optional<DashboardTask> activeTypingTask_;
    std::vector<std::uint64_t> notificationTokens_;

    // The on-screen keyboard's model for its view.
    std::unique_ptr<DashboardTappelinModel> tappelinModel_;
    base::CancellationToken delayedWorkLifetime_;

    // Overlays: the workspace's observers, the delivery target, and the live-text bubbles kept until their fade has ended.
    std::vector<std::uint64_t> workspaceNotificationTokens_;
    std::optional<TextInputInjection::TargetApplication> voiceCaptureTextInjectionTarget_;
    std::vector<dashboard::ScreenPanel<mireluneoverlays::VoiceCaptureSiriTextOverlayPanel>> fadingSiriTextOverlayPanels_;
};

}  // namespace mirelunefeature
