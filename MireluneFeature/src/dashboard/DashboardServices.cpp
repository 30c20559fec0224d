/*
 * Hands out the dashboard model's services and collaborators to the code that works beside it.
 * Services returned by reference are dereferenced without a check, so they must exist before their
 * accessor is called. Collaborators returned as pointers may be null, and callers test them first.
 * Ownership stays with the model, except that the model manager and the mirrors come as shared
 * pointers which a caller may copy to keep them alive.
 */
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunefeature/DashboardSystemActions.h>
#include <mirelunefeature/dashboard/DashboardSettingsBridge.h>
#include <mirelunefeature/dashboard/DashboardSystemInput.h>
#include <mirelunefeature/dashboard/DashboardVoicePipeline.h>
#include <mirelunefeature/dashboard/VoiceAutomationHandling.h>
#include <mirelunefeature/dashboard/VoiceOverlaySync.h>
#include <mirelunefeature/dashboard/VoiceResultHandling.h>

#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>
#include <pellucor/BluetoothRemoteDiscoveryService.h>
#include <pellucor/ConnectedRemoteHIDService.h>
#include <pellucor/PacketLoggerCaptureService.h>
#include <pellucor/SiriRemoteGestureController.h>
#include <pellucor/SiriRemoteMultitouchService.h>
#include <sonatra/engines/local/LocalTranscriptionEngineStore.h>
#include <sonatra/models/TranscriptionModelManager.h>
#include <sonatra/runtime/KeychainSonatraCredentialStore.h>
#include <sonatra/runtime/SonatraTranscriptionCoordinator.h>
#include <sonatra/runtime/TranscriptCleanupEngine.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>

namespace mirelunefeature {

// Tells whether the store exists without handing it out, so callers can test for it but not reach
// it through this method.
bool MireluneDashboardModel::hasLocalTranscriptionEngineStore() const { return localTranscriptionEngineStore_ != nullptr; }
// May be null, unlike the services below that are returned by reference.
mirelunestorage::VoiceOperationHistoryStore* MireluneDashboardModel::voiceOperationHistoryStore() const { return voiceOperationHistoryStore_.get(); }
pellucor::BluetoothRemoteDiscoveryService& MireluneDashboardModel::bluetoothDiscoveryService() const { return *bluetoothDiscoveryService_; }
pellucor::ConnectedRemoteHIDService& MireluneDashboardModel::connectedHIDService() const { return *connectedHIDService_; }
pellucor::SiriRemoteMultitouchService& MireluneDashboardModel::multitouchService() const { return *multitouchService_; }
pellucor::PacketLoggerCaptureService& MireluneDashboardModel::packetLoggerCaptureService() const { return *packetLoggerCaptureService_; }
sondrift::SiriRemoteAudioCaptureController& MireluneDashboardModel::audioCaptureController() const { return *audioCaptureController_; }
pellucor::SiriRemoteGestureController& MireluneDashboardModel::gestureController() const { return *gestureController_; }
sonatra::SonatraTranscriptionCoordinator& MireluneDashboardModel::voiceCoordinator() const { return *voiceCoordinator_; }
sonatra::TranscriptCleanupEngine& MireluneDashboardModel::transcriptCleanupEngine() const { return *transcriptCleanupEngine_; }
sonatra::KeychainSonatraCredentialStore& MireluneDashboardModel::sonatraCredentialStore() const { return *sonatraCredentialStore_; }
// A reference to the shared pointer itself: copying it shares ownership, while keeping just the
// reference does not extend the manager's life.
const std::shared_ptr<sonatra::TranscriptionModelManager>& MireluneDashboardModel::transcriptionModelManager() const {
    return transcriptionModelManager_;
}
mireluneoverlays::VoiceCaptureOverlayModel& MireluneDashboardModel::overlayModel() const { return *overlayModel_; }
const std::shared_ptr<DashboardMirrors>& MireluneDashboardModel::mirrors() const { return mirrors_; }
DashboardSystemActions& MireluneDashboardModel::systemActions() const { return *systemActions_; }
const DashboardEnvironment& MireluneDashboardModel::environment() const { return environment_; }
const base::CancellationToken& MireluneDashboardModel::delayedWorkLifetime() const { return delayedWorkLifetime_; }

DashboardVoicePipeline* MireluneDashboardModel::voicePipeline() const { return voicePipeline_; }
// Null is an expected answer: the model's own delivery code skips its work or returns false when
// there is no system input.
DashboardSystemInput* MireluneDashboardModel::systemInput() const { return systemInput_.get(); }
// Null is allowed here too; the routing code tests the bridge before it records a button press or
// a connection.
DashboardSettingsBridge* MireluneDashboardModel::settingsBridge() const { return settingsBridge_.get(); }
VoiceOverlaySync* MireluneDashboardModel::voiceOverlaySync() const { return voiceOverlaySync_; }
VoiceResultHandling* MireluneDashboardModel::voiceResultHandling() const { return voiceResultHandling_; }
VoiceAutomationHandling* MireluneDashboardModel::voiceAutomationHandling() const { return voiceAutomationHandling_.get(); }

// Dereferences seven parts, so all of them must be in place before the first call;
// DashboardSettingsModel makes that call in its constructor. The values are matched by position,
// so their order has to follow the members of DashboardCapabilities.
DashboardCapabilities MireluneDashboardModel::capabilities() const {
    return {*historyBrowser_, *localModels_, *providerCredentials_, *analytics_, *automationDependencies_, *installers_, *testRecording_};
}

const std::optional<DashboardTask>& MireluneDashboardModel::activeTypingTask() const { return activeTypingTask_; }
// Returned for writing, so a caller can store or reset the task in place, whereas activeTypingTask
// can only be read.
std::optional<DashboardTask>& MireluneDashboardModel::activeAIAutomationTask() { return activeAIAutomationTask_; }

}  // namespace mirelunefeature
