#pragma once

#include <mirelunefeature/dashboard/DashboardCapabilities.h>
#include <mirelunefeature/dashboard/DashboardOverlayMembers.h>
#include <mirelunefeature/dashboard/DashboardPromptShortcutMembers.h>
#include <mirelunefeature/dashboard/DashboardProperties.h>
#include <mirelunefeature/dashboard/DashboardRemoteEventMembers.h>
#include <mirelunefeature/dashboard/DashboardRequestProcessingMembers.h>
#include <mirelunefeature/dashboard/DashboardResultDeliveryMembers.h>
#include <mirelunefeature/dashboard/DashboardServiceMembers.h>
#include <mirelunefeature/dashboard/Observed.h>
#include <mirelunefeature/dashboard/OverlayScreenTargeting.h>
#include <mirelunefeature/settings/DashboardAnalyticsMembers.h>
#include <mirelunefeature/settings/DashboardAutomationDependenciesProperties.h>
#include <mirelunefeature/settings/DashboardInstallersProperties.h>
#include <mirelunefeature/settings/DashboardTestRecordingProperties.h>

#include <mireluneoverlays/SonatraErrorPresentation.h>
#include <sondrift/DecodedVoiceAudio.h>
#include <tappelin/KeyItem.h>

// The voice request's processing side.
#include <keelbase/analytics/DictationAnalyticsEvent.h>
#include <keelbase/catalogue/TranscriptionPrompt.h>  // settings bridge
#include <keelbase/remote/RemoteDeviceInfo.h>  // settings bridge
#include <keyvarn/ShortcutKey.h>  // settings bridge
#include <prefalda/CaptureDiagnostics.h>
#include <sonatrasettings/StoredCredentialState.h>  // settings bridge
#include <keelbase/models/VADModelStatus.h>  // settings bridge
#include <keelbase/models/VoiceFocusModelStatus.h>  // settings bridge
#include <keelbase/presentation/VoiceCapturePurpose.h>
#include <sonatra/runtime/TranscriptionResult.h>

#include <QCoro/QCoroTask>

#include <QObject>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tappelinsettings {
class TappelinSettingsModelProtocol;
}
namespace sonatra {
class SonatraCredentialStore;
class LocalTranscriptionEngineStore;
class SonatraHTTPClient;
}  // namespace sonatra
namespace keelbase {
struct AIProviderModelDiscoveryDebugResult;  // settings bridge
struct AudioInputDevice;
}
namespace tappelin {
class TappelinModelProtocol;
}

namespace mirelunefeature {

class DashboardAnalytics;
class DashboardAutomationDependencies;
class DashboardInstallers;
class DashboardTestRecording;
class DashboardHistoryBrowser;  // settings bridge
class DashboardOverlays;
class DashboardPromptShortcuts;
class DashboardRequestProcessing;
class DashboardResultDelivery;
class DashboardKeyboard;
class DashboardTappelinModel;
class DashboardLocalModels;  // settings bridge
class DashboardProviderCredentials;  // settings bridge
class DashboardVoiceInput;

// The program's hub: it makes and owns every service, takes in what they report, keeps the live
// state that the menu, overlays, keyboard and settings pages show, and routes the remote's
// buttons. One instance per process (shared()), ended with the program (endShared()); tests build
// their own over simulations. Main thread, except the members said to run anywhere.
//
// Each observable property of its own has a read, an assignment and an in-place modification
// (MIRELUNE_OBSERVED_ACCESSORS); the keyboard's, the voice input's and the settings pages'
// objects' properties a read, an assignment and a modification, the overlays' a read and an
// assignment, which go to those objects, whose changes it signals as its own.
class MireluneDashboardModel final : public QObject, public DashboardKeyboardConstants {
    Q_OBJECT

public:
    // The process's dashboard, made on the first read over DashboardEnvironment::live().
    static MireluneDashboardModel& shared();
    // Ends the process's dashboard, if one was made, for the program's end: while the application
    // object still exists, so that its services stop and their threads are joined before Qt's
    // own teardown. Nothing may reach shared() afterwards.
    static void endShared();

    explicit MireluneDashboardModel(DashboardEnvironment environment);
    // Every hook is cleared and the service queues drained first.
    ~MireluneDashboardModel() override;
    MireluneDashboardModel(const MireluneDashboardModel&) = delete;
    MireluneDashboardModel& operator=(const MireluneDashboardModel&) = delete;

    MIRELUNE_DASHBOARD_PROPERTIES(MIRELUNE_OBSERVED_ACCESSORS)
    // The keyboard's and the voice input's, kept by them.
#define MIRELUNE_DASHBOARD_DELEGATED_ACCESSORS(kind, type, name, initial) \
    const type& name() const;                                            \
    void set_##name(type value);                                         \
    void modify_##name(const std::function<void(type&)>& change);
    MIRELUNE_KEYBOARD_PROPERTIES(MIRELUNE_DASHBOARD_DELEGATED_ACCESSORS)
    MIRELUNE_VOICE_INPUT_PROPERTIES(MIRELUNE_DASHBOARD_DELEGATED_ACCESSORS)
#undef MIRELUNE_DASHBOARD_DELEGATED_ACCESSORS
    // The overlays', kept by the overlays.
#define MIRELUNE_DASHBOARD_FORWARDED(kind, type, name, initial) \
    const type& name() const;                                    \
    void set_##name(type value);
    MIRELUNE_OVERLAY_PROPERTIES(MIRELUNE_DASHBOARD_FORWARDED)
#undef MIRELUNE_DASHBOARD_FORWARDED
    // The settings pages', kept by their objects: the history page's, the model pages', the
    // provider pages', the automation tools', the add-ons', the microphone test's.
    MIRELUNE_HISTORY_BROWSER_PROPERTIES(MIRELUNE_FORWARDED_PROPERTY_DECLARATION)
    MIRELUNE_LOCAL_MODELS_PROPERTIES(MIRELUNE_FORWARDED_PROPERTY_DECLARATION)
    MIRELUNE_PROVIDER_CREDENTIALS_PROPERTIES(MIRELUNE_FORWARDED_PROPERTY_DECLARATION)
    MIRELUNE_AUTOMATION_DEPENDENCIES_PROPERTIES(MIRELUNE_FORWARDED_PROPERTY_DECLARATION)
    MIRELUNE_INSTALLERS_PROPERTIES(MIRELUNE_FORWARDED_PROPERTY_DECLARATION)
    MIRELUNE_TEST_RECORDING_PROPERTIES(MIRELUNE_FORWARDED_PROPERTY_DECLARATION)

    // Lifecycle, called by the program when its runtime services start.
    static void configureDownloadSourceEnvironment(const platform::UserDefaults& defaults);
    void loadIfNeeded();
    void useConnectedRemote();
    void stopConnectedRemote();
    void startPacketLoggerCapture();
    void stopPacketLoggerCapture();

    // The on-device engine store, made on the first read.
    const std::shared_ptr<sonatra::LocalTranscriptionEngineStore>& localTranscriptionEngineStore();
    bool hasLocalTranscriptionEngineStore() const;
    // Shows what the store holds now: its loaded models and the memory their engines report.
    void showLoadedLocalModels();
    // $XDG_DATA_HOME/Mirelune/Sonatra/Models, created when missing.
    static std::filesystem::path sonatraModelsDirectory();

    // Services and handles, made at creation and never replaced, and the neighbour ports.
    MIRELUNE_DASHBOARD_SERVICE_MEMBERS(MIRELUNE_MEMBER_DECLARATION)
    // The settings-side capability objects, for the settings pages' model and the settings bridge.
    DashboardCapabilities capabilities() const;
    static constexpr std::int64_t voiceOperationHistoryPageSize = 100;
    static constexpr double remoteTranscriptionHoldThreshold = 0.45;

    // The voice request's: the default output is silenced while a capture runs, when the voice
    // settings ask for it, and written back however the request ends (safe when nothing was muted).
    void muteSystemAudioForDictation();
    void restoreSystemAudioAfterDictation();

    // Derived state.
    std::int64_t loadedLocalModelsMemoryMB() const;
    std::string loadedLocalModelsMemoryFormatted() const;
    std::string voiceOperationHistoryAudioSizeFormatted() const;
    // The settings pages' diagnostics in one value: the last capture snapshot's fields and the
    // packet logger's status and counters, as stored. It changes with every property that
    // changesCaptureDiagnostics() names; each of its fields is also read on its own.
    prefalda::CaptureDiagnostics captureDiagnostics() const;
    static bool changesCaptureDiagnostics(DashboardProperty property);
    // A reader of each capture field; the packet logger's counters are properties of the same
    // names, and its status text is read on its own below.
#define MIRELUNE_DIAGNOSTICS_READER_capture PREFALDA_CAPTURE_DIAGNOSTICS_READER
#define MIRELUNE_DIAGNOSTICS_READER_logger(source, type, name, initial)
#define MIRELUNE_DIAGNOSTICS_READER(source, type, name, initial) MIRELUNE_DIAGNOSTICS_READER_##source(source, type, name, initial)
    PREFALDA_CAPTURE_DIAGNOSTICS(MIRELUNE_DIAGNOSTICS_READER)
#undef MIRELUNE_DIAGNOSTICS_READER
#undef MIRELUNE_DIAGNOSTICS_READER_logger
#undef MIRELUNE_DIAGNOSTICS_READER_capture
    std::string packetLoggerStatusText() const;
    // The snapshot's routes in its order, the remote's included.
    std::vector<keelbase::AudioInputDevice> transcriptionInputDevices() const;
    // Asks the discovery service for the device's id, whether the scan still lists it or not.
    void connectToBluetoothDevice(const keelbase::BluetoothRemoteDevice& device);
    std::int64_t selectedOptionIndex() const;
    void setSelectedOptionIndex(std::int64_t index);
    const std::optional<mireluneoverlays::TranscriptionResultPresentation>& transcriptionResultPresentation() const;
    void setTranscriptionResultPresentation(std::optional<mireluneoverlays::TranscriptionResultPresentation> presentation);
    const std::optional<mireluneoverlays::SonatraErrorPresentation>& sonatraErrorPresentation() const;
    void setSonatraErrorPresentation(std::optional<mireluneoverlays::SonatraErrorPresentation> presentation);

    // Types `text` into the application in front, replacing the selection first when asked; a
    // second call cancels the first at its next key.
    void startSimulatedTyping(const std::string& text, bool isSelection);
    const std::optional<DashboardTask>& activeTypingTask() const;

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

    // Remote events.
    MIRELUNE_REMOTE_EVENT_MEMBERS(MIRELUNE_MEMBER_DECLARATION)
    // The first 24 bytes as upper-case hex pairs joined by spaces.
    static std::string format(const std::vector<std::uint8_t>& bytes);

    // The on-screen keyboard: shown, placed and sized in overlay coordinates, steered from the
    // remote's touch surface; its keys pressed with the four sticky modifiers, their press
    // feedback, the held buttons' repeats and the battery reveal.
    MIRELUNE_KEYBOARD_MEMBERS(MIRELUNE_KEYBOARD_MEMBER_DECLARATION)
    // The screens in overlay coordinates and the pointer on them.
    std::vector<platform::ui::Screen> currentScreens() const;
    std::optional<platform::Point> pointerLocationOnScreens(const std::vector<platform::ui::Screen>& screens) const;
    // The keyboard's model, also its settings page's; it signals whenever one of its members changed.
    tappelinsettings::TappelinSettingsModelProtocol& tappelinModel() const;

    // The overlay panels: their steps and the overlay seams' members.
    MIRELUNE_OVERLAY_MEMBERS(MIRELUNE_MEMBER_DECLARATION)
    MIRELUNE_OVERLAY_SEAM_MEMBERS(MIRELUNE_MEMBER_DECLARATION)
    // Voice request, processing side: the end of the collection, the processing task, the three
    // endings, the lockout.
    MIRELUNE_REQUEST_PROCESSING_MEMBERS(MIRELUNE_MEMBER_DECLARATION)
    // True when the request or its panels took the button.
    bool handleSonatraButtonLockout(keelbase::RemoteCommand command, pellucor::RemoteButtonPhase phase);
    // The user text of an error of the voice road (not yet redacted), and whether it belongs to
    // the speech-recognition stage.
    static std::string sonatraFailureMessage(const std::exception& error);
    static bool isASRStageError(const std::exception& error, bool asrSucceeded);
    // The frames' length in seconds, by the first frame's rate; none for no frames or no rate.
    static std::optional<double> voiceOperationSpeechDurationSeconds(const dashboard::Frames& frames);
    // One finished dictation for the usage analytics, sent only while collection is on.
    void recordDictationAnalytics(std::optional<double> durationSeconds, const std::string& asrModel,
                                  keelbase::DictationAnalyticsEvent::Source source, bool success,
                                  std::optional<std::string> failureReason, const std::optional<std::string>& outputText);
    // History of voice operations: the recording of `frames` saved as "<ID>.wav" while the history
    // is on (its name, none when nothing was written).
    std::optional<std::string> saveVoiceOperationHistoryAudio(const dashboard::Frames& frames, const base::UUID& id);
    // The recording written whatever the history switch says; none on any failure.
    std::optional<std::string> writeVoiceOperationRecording(const dashboard::Frames& frames, const base::UUID& id);
    // Appends the entry and reloads the page, only while the history is still on.
    void recordVoiceOperationHistoryEntry(const keelbase::VoiceOperationHistoryEntry& entry);
    // The shown name of the model and provider pair of a history entry.
    static std::optional<std::string> voiceOperationModelDisplayName(const std::optional<std::string>& modelID,
                                                                     const std::optional<std::string>& providerID,
                                                                     const keelbase::SonatraSettings& settings);
    // The main thread's one HTTP client, made on the first read.
    const std::shared_ptr<sonatra::SonatraHTTPClient>& sonatraHTTPClient();
    // Request state that nothing observes.
    std::optional<DashboardTask>& activeAIAutomationTask();
    const std::optional<TextInputInjection::TargetApplication>& voiceCaptureTextInjectionTarget() const;
    void setVoiceCaptureTextInjectionTarget(std::optional<TextInputInjection::TargetApplication> target);
    // Voice request, input side: the audio routes, triggers, arming, the speech test, collection,
    // drain, voice focus, realtime, preload.
    MIRELUNE_VOICE_INPUT_MEMBERS(MIRELUNE_VOICE_INPUT_MEMBER_DECLARATION)
    // Settings bridge: the microphone test.
    MIRELUNE_TEST_RECORDING_MEMBERS(MIRELUNE_MEMBER_DECLARATION)

    // Delivery and prompts: the delivery into the application in front, and the prompts'
    // shortcuts with the selection rewrite.
    MIRELUNE_RESULT_DELIVERY_SEAM_MEMBERS(MIRELUNE_MEMBER_DECLARATION)
    MIRELUNE_RESULT_DELIVERY_MEMBERS(MIRELUNE_MEMBER_DECLARATION)
    MIRELUNE_PROMPT_SHORTCUT_MEMBERS(MIRELUNE_MEMBER_DECLARATION)

    // Request state that nothing observes: the field a rewrite works on, and the auto-dismiss of
    // the summary that arming cancels.
    const std::optional<TextInputInjection::TextTarget>& textTargetBeforeRewrite() const;
    void setTextTargetBeforeRewrite(std::optional<TextInputInjection::TextTarget> target);
    std::optional<DashboardTask>& summaryAutoDismissTask();
    // Drops the console's eight automation texts, from its summary to its success message.
    void clearAutomationTexts();

    // Settings bridge: the usage counters and full privacy mode.
    MIRELUNE_ANALYTICS_MEMBERS(MIRELUNE_MEMBER_DECLARATION)

    // Settings bridge: the provider pages' secrets, checks and model lists.
    MIRELUNE_PROVIDER_CREDENTIALS_MEMBERS(MIRELUNE_MEMBER_DECLARATION)
    // The references read afresh on the keychain's thread, in a store of their own for one
    // request; a keychain failure is thrown.
    QCoro::Task<std::shared_ptr<const sonatra::SonatraCredentialStore>> readRequestCredentials(std::vector<std::string> references);

    // Settings bridge: the remote, the add-ons and their installers, the microphone permission,
    // the updater, the outside automation tools and the keyboard's toggle shortcut.
    std::vector<keelbase::TranscriptionPrompt> transcriptionPrompts() const;
    std::optional<keelbase::RemoteDeviceInfo> connectedDevice() const;
    bool isSiriRemoteConnected() const;
    MIRELUNE_INSTALLERS_MEMBERS(MIRELUNE_MEMBER_DECLARATION)
    MIRELUNE_AUTOMATION_DEPENDENCIES_MEMBERS(MIRELUNE_MEMBER_DECLARATION)
    std::optional<keyvarn::ShortcutKey> tappelinToggleShortcut() const;
    bool isAIAutomationMethodConfigured(keelbase::AIAutomationMethod method) const;

    // Settings bridge: the history page's paging, deletion, playback and retries.
    MIRELUNE_HISTORY_BROWSER_MEMBERS(MIRELUNE_MEMBER_DECLARATION)
    // Settings bridge: the on-device models' states, downloads, deletion, loading and memory check.
    MIRELUNE_LOCAL_MODELS_MEMBERS(MIRELUNE_MEMBER_DECLARATION)
    // True where the speaker-isolation package is installed (the environment's, else the
    // process's): never on Linux.
    bool isVoiceFocusAvailable() const;
    QCoro::Task<keelbase::VoiceFocusModelStatus> voiceFocusModelStatus();
    QCoro::Task<keelbase::VADModelStatus> vadModelStatus();
    // Settings bridge: the prompt page's test, the prompt's model (its override, else the default
    // prompt model) rewriting `input` as it stands; what fails is masked and thrown.
    QCoro::Task<std::string> testPrompt(keelbase::TranscriptionPrompt prompt, std::string input);

Q_SIGNALS:
    void changed(mirelunefeature::DashboardProperty property);

private:
    void createServices();
    void readStoredSettings();
    void installServiceHooks();
    void installObservers();
    void updateEngineStoreUnloadPolicy();
    void handleButtonEvent(keelbase::RemoteCommand command, pellucor::RemoteButtonPhase phase, bool keyboardShown);
    void applyStartRule();
    void applyEndRule();

    void didSet_sonatraExecutionState(const keelbase::SonatraExecutionState& previous);
    void didSet_sonatraAutomationResultSummary(const std::optional<std::string>& previous);
    void didSet_voiceOperationHistoryEnabled(bool previous);
    void didSet_voiceOperationHistoryRetention(keelbase::VoiceOperationHistoryRetention previous);
    void didSet_sonatraSettings(const keelbase::SonatraSettings& previous);
    void didSet_isSimulateTypingEnabled(bool previous);
    void didSet_simulateTypingSpeed(double previous);

    // The on-screen keyboard over the dashboard's seams.
    std::unique_ptr<DashboardKeyboard> makeKeyboard();

    DashboardEnvironment environment_;
    platform::UserDefaults& defaults_;
    platform::Scheduler& scheduler_;

    MIRELUNE_DASHBOARD_PROPERTIES(MIRELUNE_OBSERVED_FIELD)
    // The on-screen keyboard's view and settings model, and the keyboard, which keeps its own
    // state: both outlive the services below, which may still deliver into the keyboard as they end.
    std::unique_ptr<DashboardTappelinModel> tappelinModel_;
    std::unique_ptr<DashboardKeyboard> keyboard_;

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
    std::shared_ptr<sonatra::KeychainSonatraCredentialStore> sonatraCredentialStore_;  // shared with the providers of a request
    std::shared_ptr<sonatra::TranscriptionModelManager> transcriptionModelManager_;
    std::shared_ptr<sonatra::LocalTranscriptionEngineStore> localTranscriptionEngineStore_;
    std::unique_ptr<mireluneoverlays::VoiceCaptureOverlayModel> overlayModel_;
    std::unique_ptr<DashboardSystemInput> systemInput_;
    std::unique_ptr<DashboardSettingsBridge> settingsBridge_;

    std::optional<DashboardTask> activeTypingTask_;
    std::vector<std::uint64_t> notificationTokens_;

    base::CancellationToken delayedWorkLifetime_;

    // The overlay panels' own state and steps, and the overlay seams: the environment's
    // stand-ins, else the overlays themselves.
    std::unique_ptr<DashboardOverlays> makeOverlays();
    std::unique_ptr<DashboardOverlays> overlays_;
    std::unique_ptr<DashboardVoicePipeline> standInVoicePipeline_;
    std::unique_ptr<VoiceOverlaySync> standInVoiceOverlaySync_;
    DashboardVoicePipeline* voicePipeline_ = nullptr;
    VoiceOverlaySync* voiceOverlaySync_ = nullptr;
    // The voice request's input side: its own state and steps, over the dashboard's seams.
    std::unique_ptr<DashboardVoiceInput> makeVoiceInput();
    std::unique_ptr<DashboardVoiceInput> voiceInput_;
    // Voice request, processing side.
    // Where a finished text goes: the dashboard's own delivery, unless the environment made a stand-in.
    std::unique_ptr<DashboardResultDelivery> resultDelivery_;
    std::unique_ptr<VoiceResultHandling> standInResultHandling_;
    VoiceResultHandling* voiceResultHandling_ = nullptr;
    std::unique_ptr<VoiceAutomationHandling> voiceAutomationHandling_;
    std::shared_ptr<sonatra::SonatraHTTPClient> sonatraHTTPClient_;
    std::optional<DashboardTask> activeAIAutomationTask_;
    // The processing's own task and steps, over the seams above (and so declared after them).
    std::unique_ptr<DashboardRequestProcessing> makeRequestProcessing();
    std::unique_ptr<DashboardRequestProcessing> requestProcessing_;
    // Delivery and prompts.
    std::unique_ptr<DashboardResultDelivery> makeResultDelivery();
    // The prompts' shortcuts and the selection rewrite they start.
    std::unique_ptr<DashboardPromptShortcuts> makePromptShortcuts();
    std::unique_ptr<DashboardPromptShortcuts> promptShortcuts_;
    // Settings bridge.
    // The outside automation tools' installers and checks.
    std::unique_ptr<DashboardAutomationDependencies> makeAutomationDependencies();
    std::unique_ptr<DashboardAutomationDependencies> automationDependencies_;
    // The usage counters and full privacy mode.
    std::unique_ptr<DashboardAnalytics> makeAnalytics();
    std::unique_ptr<DashboardAnalytics> analytics_;
    // The history page's own state and steps.
    std::unique_ptr<DashboardHistoryBrowser> makeHistoryBrowser();
    std::unique_ptr<DashboardHistoryBrowser> historyBrowser_;
    // The model pages' own state and steps.
    std::unique_ptr<DashboardLocalModels> makeLocalModels();
    std::unique_ptr<DashboardLocalModels> localModels_;
    // The provider pages' secrets and checks.
    std::unique_ptr<DashboardProviderCredentials> makeProviderCredentials();
    std::unique_ptr<DashboardProviderCredentials> providerCredentials_;
    // The add-ons, their installers, the microphone permission and the updater.
    std::unique_ptr<DashboardInstallers> makeInstallers();
    std::unique_ptr<DashboardInstallers> installers_;
    // The microphone test's recording and playback.
    std::unique_ptr<DashboardTestRecording> makeTestRecording();
    std::unique_ptr<DashboardTestRecording> testRecording_;
};

}  // namespace mirelunefeature
