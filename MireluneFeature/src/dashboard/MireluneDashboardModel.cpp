#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunefeature/DashboardSystemActions.h>
#include <mirelunefeature/GhosttyTerminalSession.h>
#include <mirelunefeature/dashboard/DashboardSettingsBridge.h>
#include <mirelunefeature/dashboard/DashboardSystemInput.h>
#include <mirelunefeature/dashboard/DashboardTappelinModel.h>
#include <mirelunefeature/dashboard/DashboardVoicePipeline.h>
#include <mirelunefeature/settings/LocalModelDownloads.h>
// The voice request's seams.
#include <mirelunefeature/dashboard/VoiceAutomationHandling.h>
#include <mirelunefeature/dashboard/VoiceOverlaySync.h>
#include <mirelunefeature/dashboard/VoiceResultHandling.h>

#include "dashboard/delivery/DashboardResultDelivery.h"
#include "dashboard/keyboard/DashboardKeyboard.h"
#include "dashboard/overlays/DashboardOverlays.h"
#include "dashboard/processing/DashboardRequestProcessing.h"
#include "dashboard/promptshortcuts/DashboardPromptShortcuts.h"
#include "dashboard/voiceinput/DashboardVoiceInput.h"
#include "settings/DashboardAnalytics.h"
#include "settings/DashboardAutomationDependencies.h"
#include "settings/DashboardHistoryBrowser.h"
#include "settings/DashboardInstallers.h"
#include "settings/DamagedModelRemovingEngineFactory.h"
#include "settings/DashboardLocalModels.h"
#include "settings/DashboardProviderCredentials.h"
#include "settings/DashboardTestRecording.h"

#include <mireluneoverlays/DragLockChargeController.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mirelunestorage/SonatraSettingsPersistence.h>
#include <mirelunestorage/StorageKeys.h>
#include <mirelunestorage/StoragePaths.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>
#include <padquillsettings/SiriRemoteKeyBindingManager.h>
#include <pellucor/BluetoothRemoteDiscoveryService.h>
#include <pellucor/ConnectedRemoteHIDService.h>
#include <pellucor/PacketLoggerCaptureService.h>
#include <pellucor/SiriRemoteGestureController.h>
#include <pellucor/SiriRemoteMultitouchService.h>
#include <sonatra/engines/local/BundledLocalTranscriptionEngineFactory.h>
#include <sonatra/engines/local/LocalTranscriptionEngineStore.h>
#include <sonatra/engines/whisper/FoundationSonatraProcessRunner.h>
#include <sonatra/engines/whisper/WhisperCPPTranscriptionEngine.h>
#include <sonatra/models/HuggingFaceDownloadEndpoints.h>
#include <sonatra/models/HuggingFaceMLXModelDownloader.h>
#include <sonatra/models/TranscriptionModelManager.h>
#include <sonatra/runtime/KeychainSonatraCredentialStore.h>
#include <sonatra/runtime/SonatraTranscriptionCoordinator.h>
#include <sonatra/runtime/TranscriptCleanupEngine.h>
#include <sonatra/runtime/TranscriptionProviderRegistry.h>
#include <sonatra/transport/URLSessionSonatraHTTPClient.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>
#include <tappelin/TappelinNotifications.h>

#include <base/Localizer.h>
#include <base/NotificationCenter.h>
#include <platform/Scheduler.h>
#include <platform/StandardPaths.h>
#include <platform/UserDefaults.h>
#include <platform/Workspace.h>

#include <QPointer>

#include <algorithm>
#include <iostream>
#include <utility>

namespace mirelunefeature {

namespace {

using mirelunestorage::StorageKeys;

std::string dashboardText(std::string_view key) { return base::Localizer::string("MireluneFeature", key); }

void printLine(const std::string& line) { std::cout << line << std::endl; }

// A load after the dashboard has gone: nobody is left to tell.
QCoro::Task<void> nothingRemoved() { co_return; }

// Left to the process's end where the program never ends it (a test of the shared one).
MireluneDashboardModel* sharedDashboardInstance = nullptr;

}  // namespace

MireluneDashboardModel& MireluneDashboardModel::shared() {
    if (!sharedDashboardInstance) sharedDashboardInstance = new MireluneDashboardModel(DashboardEnvironment::live());
    return *sharedDashboardInstance;
}

void MireluneDashboardModel::endShared() { delete std::exchange(sharedDashboardInstance, nullptr); }

MireluneDashboardModel::MireluneDashboardModel(DashboardEnvironment environment)
    : environment_(std::move(environment)), defaults_(*environment_.defaults), scheduler_(*environment_.scheduler) {
    // Phase A: every stored value gets its initial value; nothing observes yet.
    voiceOperationHistoryStore_ =
        mirelunestorage::VoiceOperationHistoryStore::openKeepingFailure(mirelunestorage::StoragePaths::voiceOperationHistoryStoreURL(), defaults_);
    historyBrowser_ = makeHistoryBrowser();
    set_voiceOperationHistoryOpenFailure(voiceOperationHistoryStore_->openFailureReason());
    readStoredSettings();
    tappelinModel_ = std::make_unique<DashboardTappelinModel>(*this);
    keyboard_ = makeKeyboard();
    systemActions_ = std::make_unique<DashboardSystemActions>(DashboardSystemActions::Services{
        *environment_.syntheticInput, *environment_.workspace, *environment_.audioHardware, environment_.makeEventTap,
        *environment_.bindings, *mirrors_});
    createServices();
    standInVoicePipeline_ = environment_.makeVoicePipeline ? environment_.makeVoicePipeline(*this) : nullptr;
    standInVoiceOverlaySync_ = environment_.makeVoiceOverlaySync ? environment_.makeVoiceOverlaySync(*this) : nullptr;
    overlays_ = makeOverlays();
    voicePipeline_ = standInVoicePipeline_ ? standInVoicePipeline_.get() : overlays_.get();
    voiceOverlaySync_ = standInVoiceOverlaySync_ ? standInVoiceOverlaySync_.get() : overlays_.get();
    localModels_ = makeLocalModels();
    providerCredentials_ = makeProviderCredentials();
    analytics_ = makeAnalytics();
    automationDependencies_ = makeAutomationDependencies();
    installers_ = makeInstallers();
    testRecording_ = makeTestRecording();

    systemInput_ = environment_.makeSystemInput ? environment_.makeSystemInput(*this) : nullptr;
    voiceInput_ = makeVoiceInput();
    resultDelivery_ = makeResultDelivery();
    promptShortcuts_ = makePromptShortcuts();
    resultDelivery_->setSelectionRewrite(promptShortcuts_.get());
    settingsBridge_ = environment_.makeSettingsBridge ? environment_.makeSettingsBridge(*this) : nullptr;
    // The voice request's seams.
    standInResultHandling_ = environment_.makeVoiceResultHandling ? environment_.makeVoiceResultHandling(*this) : nullptr;
    voiceResultHandling_ = standInResultHandling_ ? standInResultHandling_.get() : resultDelivery_.get();
    voiceAutomationHandling_ = environment_.makeVoiceAutomationHandling ? environment_.makeVoiceAutomationHandling(*this) : nullptr;
    requestProcessing_ = makeRequestProcessing();

    // Phase B: wiring.
    voicePipeline_->configureOverlayModelHandlers();
    if (sonatraSettings().selectedTranscriptionProviderID == "breeze-asr" && !environment_.whisperLocator.executableURL()) {
        keelbase::SonatraSettings settings = sonatraSettings();
        settings.selectedTranscriptionProviderID = "openai-whisper-base";
        set_sonatraSettings(std::move(settings));
    }
    if (settingsBridge_) settingsBridge_->refreshLocalTranscriptionModelStates();
    installServiceHooks();
    installObservers();
    updateEngineStoreUnloadPolicy();
    refreshBluetoothProfileInstalled();  // settings bridge: the first answer of the profile check
}

MireluneDashboardModel::~MireluneDashboardModel() {
    delayedWorkLifetime_.cancel();
    // A script of the embedded terminal ends with the program, with all that it started: the run
    // that waits for it may hold the session past this end.
    if (const auto& terminal = activeGhosttyTerminalSession()) terminal->close();
    // The sources go first, so nothing delivers into what follows; each one's end drains its queue.
    bluetoothDiscoveryService_.reset();
    packetLoggerCaptureService_.reset();
    connectedHIDService_.reset();
    multitouchService_.reset();
    audioCaptureController_.reset();
    gestureController_.reset();
    for (const auto token : notificationTokens_) base::NotificationCenter::defaultCenter().removeObserver(token);
    if (activeTypingTask_) activeTypingTask_->cancel();
}

void MireluneDashboardModel::readStoredSettings() {
    voiceOperationHistoryEnabled_ = Observed<bool>(StorageKeys.voiceOperationHistoryEnabled.read(defaults_));
    voiceOperationHistoryRetention_ = Observed<keelbase::VoiceOperationHistoryRetention>(
        base::fromRawValue<keelbase::VoiceOperationHistoryRetention>(StorageKeys.voiceOperationHistoryRetention.read(defaults_))
            .value_or(keelbase::VoiceOperationHistoryRetention::never));
    sonatraSettings_ = Observed<keelbase::SonatraSettings>(mirelunestorage::SonatraSettingsPersistence::load(defaults_));

    isSimulateTypingEnabled_ = Observed<bool>(StorageKeys.simulateTyping.read(defaults_));
    const double typingSpeed = StorageKeys.simulateTypingSpeed.read(defaults_);
    simulateTypingSpeed_ = Observed<double>(typingSpeed > 0 ? typingSpeed : 1.0);

    bluetoothStatus_ = Observed<std::string>(dashboardText("Dashboard.IdleStatus"));
    hidStatus_ = Observed<std::string>(dashboardText("Dashboard.IdleStatus"));
    packetLoggerStatus_ = Observed<std::string>(dashboardText("Dashboard.PacketLoggerIdleStatus"));
}

void MireluneDashboardModel::createServices() {
    bluetoothDiscoveryService_ = std::make_unique<pellucor::BluetoothRemoteDiscoveryService>(environment_.makeBluetoothCentral);
    connectedHIDService_ = std::make_unique<pellucor::ConnectedRemoteHIDService>(std::nullopt, environment_.makeHidManager);
    multitouchService_ = std::make_unique<pellucor::SiriRemoteMultitouchService>(
        environment_.multitouchSource, environment_.accessibility, [](std::string_view line) { printLine(std::string(line)); });
    packetLoggerCaptureService_ = std::make_unique<pellucor::PacketLoggerCaptureService>(environment_.packetLoggerSystem);
    audioCaptureController_ = std::make_unique<sondrift::SiriRemoteAudioCaptureController>(
        environment_.audioRingFile, environment_.audioPluginInstallRoot, environment_.microphoneSource, environment_.audioHardware);
    gestureController_ = std::make_unique<pellucor::SiriRemoteGestureController>(pellucor::SiriRemoteGestureController::Seams{
        environment_.syntheticInput, environment_.accessibility, environment_.displays});
    voiceCoordinator_ = std::make_unique<sonatra::SonatraTranscriptionCoordinator>();
    transcriptCleanupEngine_ = std::make_unique<sonatra::TranscriptCleanupEngine>(defaults_);
    sonatraCredentialStore_ = std::make_shared<sonatra::KeychainSonatraCredentialStore>("com.mirelune.sonatra");
    transcriptionModelManager_ = std::make_shared<sonatra::TranscriptionModelManager>(
        sonatraModelsDirectory(), sonatra::TranscriptionProviderRegistry::localModelDescriptors(),
        std::make_shared<sonatra::URLSessionSonatraHTTPClient>(), std::make_shared<sonatra::HuggingFaceMLXModelDownloader>(defaults_),
        sonatra::EnginePackages::process().coreWhisper, defaults_);
    overlayModel_ = std::make_unique<mireluneoverlays::VoiceCaptureOverlayModel>();
}

void MireluneDashboardModel::installServiceHooks() {
    const QPointer<MireluneDashboardModel> self(this);
    padquillsettings::SiriRemoteKeyBindingManager* const bindings = environment_.bindings;
    gestureController_->setCursorSpeedProvider([bindings] {
        return bindings->cursorSpeed(bindings->activeAppBundleID().value_or(padquillsettings::SiriRemoteKeyBindingManager::globalProfileID));
    });
    gestureController_->setOnDragLockChargePhase([](keelbase::DragLockChargePhase phase) {
        platform::postToMainThread([phase] { mireluneoverlays::DragLockChargeController::shared().handle(phase); });
    });

    systemActions_->setupVolumeEventTap();

    const std::shared_ptr<DashboardMirrors> mirrors = mirrors_;
    pellucor::SiriRemoteGestureController* const gestures = gestureController_.get();
    multitouchService_->onTouchesChanged = [self, mirrors, gestures](const std::vector<keelbase::SiriRemoteTouchPoint>& touches) {
        const bool keyboardShown = mirrors->isTappelinActive();
        if (!keyboardShown) gestures->handleTouches(touches);
        platform::postToMainThread([self, touches, keyboardShown] {
            if (!self) return;
            if (keyboardShown) self->handleKeyboardTouches(touches);
            if (self->settingsBridge_) self->settingsBridge_->recordTrackpadTouches(!touches.empty());
            self->set_activeTouches(touches);
        });
    };

    audioCaptureController_->setOnSnapshotChanged([self](const sondrift::AudioCaptureDebugSnapshot& snapshot) {
        platform::postToMainThread([self, snapshot] {
            if (self) self->handleAudioCaptureSnapshot(snapshot);
        });
    });
    audioCaptureController_->setOnDecodedAudioFrame([self](const sondrift::DecodedVoiceAudio& audio) {
        platform::postToMainThread([self, audio] {
            if (self) self->handleDecodedVoiceAudio(audio);
        });
    });
    audioCaptureController_->refreshRoutes();

    // The select button is routed on the delivering thread, so a click never waits for the main
    // thread; everything else of the batch follows there, in post order.
    MireluneDashboardModel* const model = this;
    const auto transportEvents = [self, model](const std::vector<pellucor::PellucorEvent>& events) {
        model->routeSelectGestureEvents(events);
        platform::postToMainThread([self, events] {
            if (!self) return;
            self->handleTransportEvents(events);
            self->append(events);
        });
    };
    const auto rawPayload = [self](const std::vector<std::uint8_t>& bytes) {
        platform::postToMainThread([self, bytes] {
            if (self) self->appendRawPayload(bytes);
        });
    };
    bluetoothDiscoveryService_->onSnapshotChanged = [self](const pellucor::BluetoothRemoteDiscoverySnapshot& snapshot) {
        platform::postToMainThread([self, snapshot] {
            if (self) self->applyBluetoothSnapshot(snapshot);
        });
    };
    bluetoothDiscoveryService_->onTransportEvents = transportEvents;
    bluetoothDiscoveryService_->onRawPayload = rawPayload;
    bluetoothDiscoveryService_->onBatteryLevelChanged = [self](std::optional<int> level) {
        platform::postToMainThread([self, level] {
            if (self) self->set_siriRemoteBatteryLevel(level);
        });
    };
    connectedHIDService_->onSnapshotChanged = [self](const pellucor::ConnectedRemoteHIDSnapshot& snapshot) {
        platform::postToMainThread([self, snapshot] {
            if (self) self->applyHIDSnapshot(snapshot);
        });
    };
    connectedHIDService_->onTransportEvents = transportEvents;
    connectedHIDService_->onRawPayload = rawPayload;
    packetLoggerCaptureService_->onSnapshotChanged = [self](const pellucor::PacketLoggerCaptureSnapshot& snapshot) {
        platform::postToMainThread([self, snapshot] {
            if (self) self->applyPacketLoggerSnapshot(snapshot);
        });
    };
    packetLoggerCaptureService_->onTransportEvents = transportEvents;
    packetLoggerCaptureService_->onRawPayload = rawPayload;
}

void MireluneDashboardModel::installObservers() {
    const QPointer<MireluneDashboardModel> self(this);
    if (environment_.workspace) {
        environment_.workspace->addApplicationDidBecomeActiveObserver([self] {
            if (self && self->isHIDListening() && !self->multitouchService_->isListening()) self->multitouchService_->start();
        });
        environment_.workspace->addDidWakeObserver([self] {
            if (!self || !self->isHIDListening()) return;
            self->multitouchService_->stop();
            self->multitouchService_->start();
        });
    }
    bluetoothDiscoveryService_->startScanning();
    notificationTokens_.push_back(base::NotificationCenter::defaultCenter().addObserver(
        tappelin::TappelinNotifications::siriRemoteKeyboardWindowDidMove(),
        [self](const base::Notification&) {
            if (self) self->set_lastWindowMoveTime(self->scheduler_.uptime());
        },
        base::NotificationCenter::Delivery::mainThread));
    overlays_->installObservers();
}

void MireluneDashboardModel::configureDownloadSourceEnvironment(const platform::UserDefaults& defaults) {
    sonatra::HuggingFaceDownloadEndpoints::applyEndpointEnvironment(defaults);
}

void MireluneDashboardModel::loadIfNeeded() {
    if (hasLoaded()) return;
    set_hasLoaded(true);
    voiceInput_->startSelectedLocalModelStartupPreloadIfNeeded();
}

void MireluneDashboardModel::useConnectedRemote() {
    connectedHIDService_->startListening();
    multitouchService_->start();
}

void MireluneDashboardModel::stopConnectedRemote() {
    connectedHIDService_->stopListening();
    multitouchService_->stop();
}

void MireluneDashboardModel::startPacketLoggerCapture() { packetLoggerCaptureService_->startCapture(std::nullopt, std::nullopt); }

void MireluneDashboardModel::stopPacketLoggerCapture() { packetLoggerCaptureService_->stopCapture(); }

void MireluneDashboardModel::startBluetoothScan() { bluetoothDiscoveryService_->startScanning(); }

void MireluneDashboardModel::stopBluetoothScan() { bluetoothDiscoveryService_->stopScanning(); }

void MireluneDashboardModel::disconnectBluetoothDevice() { bluetoothDiscoveryService_->disconnect(); }

std::filesystem::path MireluneDashboardModel::sonatraModelsDirectory() {
    const auto directory = mirelunestorage::StoragePaths::applicationSupportRoot() / "Sonatra" / "Models";
    try {
        mirelunestorage::StoragePaths::ensureDirectoryExists(directory);
    } catch (const std::exception& error) {
        // The model manager reports the folder's problem when it first prepares it.
        printLine(std::string("Mirelune: Could not create the models folder: ") + error.what());
    }
    return directory;
}

const std::shared_ptr<sonatra::LocalTranscriptionEngineStore>& MireluneDashboardModel::localTranscriptionEngineStore() {
    if (!localTranscriptionEngineStore_) {
        const std::filesystem::path temporaryDirectory = platform::StandardPaths::privateTemporaryDirectory("Mirelune-Temp");
        // No transcription runs yet: what is there was left by a run that ended mid-transcription.
        sonatra::WhisperCPPTranscriptionEngine::removeAbandonedWorkingFolders(temporaryDirectory);
        auto engines = std::make_shared<sonatra::BundledLocalTranscriptionEngineFactory>(sonatra::WhisperCPPTranscriptionEngineFactory(
            environment_.whisperLocator, std::make_shared<sonatra::FoundationSonatraProcessRunner>(), temporaryDirectory));
        auto removal = [self = QPointer<MireluneDashboardModel>(this)](std::string modelID) {
            return self ? self->localModels_->removeDamagedLocalTranscriptionModel(std::move(modelID)) : nothingRemoved();
        };
        auto factory = std::make_shared<DamagedModelRemovingEngineFactory>(std::move(engines), std::move(removal));
        localTranscriptionEngineStore_ = std::make_shared<sonatra::LocalTranscriptionEngineStore>(
            sonatra::TranscriptionProviderRegistry::localModelDescriptors(), transcriptionModelManager_, std::move(factory),
            keelbase::LocalTranscriptionEngineUnloadPolicy::never());
    }
    return localTranscriptionEngineStore_;
}

void MireluneDashboardModel::showLoadedLocalModels() {
    const auto& store = localTranscriptionEngineStore();
    set_loadedLocalModelsMemoryBytes(store->loadedMemoryBytes());
    set_loadedLocalModelIDs(store->currentState().loadedModelIDs);
}

const std::shared_ptr<sonatra::SonatraHTTPClient>& MireluneDashboardModel::sonatraHTTPClient() {
    if (!sonatraHTTPClient_) sonatraHTTPClient_ = environment_.httpClient ? environment_.httpClient : std::make_shared<sonatra::URLSessionSonatraHTTPClient>();
    return sonatraHTTPClient_;
}

void MireluneDashboardModel::updateEngineStoreUnloadPolicy() {
    const keelbase::LocalTranscriptionEngineUnloadPolicy policy = sonatraSettings().localModelUnloadPolicy;
    platform::postToMainThread([self = QPointer<MireluneDashboardModel>(this), policy] {
        if (self) self->localTranscriptionEngineStore()->updateUnloadPolicy(policy);
    });
}

}  // namespace mirelunefeature
