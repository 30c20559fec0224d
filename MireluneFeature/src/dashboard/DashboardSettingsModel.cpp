/*
 * Presents the dashboard model to the settings pages through three protocols, each with its own
 * change notifier, plus a separate notifier for the history. Calls go down to the dashboard or to
 * one of its capability objects, and results come back without being stored here. Changes travel
 * the other way: the constructor listens to the dashboard's changed signal and the is...Member
 * methods decide which notifiers a property concerns. A getter and its property's place in those
 * lists therefore belong together, since a page reads again when its notifier fires. Overlay and
 * general page settings are generated from macro lists.
 */
#include <mirelunefeature/dashboard/DashboardSettingsModel.h>

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "settings/DashboardAutomationDependencies.h"
#include "settings/DashboardHistoryBrowser.h"
#include "settings/DashboardInstallers.h"
#include "settings/DashboardLocalModels.h"
#include "settings/DashboardProviderCredentials.h"
#include "settings/DashboardTestRecording.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>

namespace mirelunefeature {

namespace {
using PrefaldaPart = settingsmodel_detail::WithOwnChanges<prefalda::PrefaldaModelProtocol>;
using PadquillPart = settingsmodel_detail::WithOwnChanges<padquillsettings::PadquillSettingsModelProtocol>;
using SonatraPart = settingsmodel_detail::WithOwnChanges<sonatrasettings::SonatraSettingsContainerModel>;

// The properties the voice AI protocol's getters read beside the history's (isHistoryMember), the
// derived ones through what they are derived from (the remote's connection from the HID devices
// and the Bluetooth link, the memory size from the loaded models, the test recording's presence
// and playback from its frames and its timer task).
constexpr std::array sonatraSettingsProperties = {
    DashboardProperty::sonatraSettings,
    DashboardProperty::storedCredentialReads,
    DashboardProperty::sonatraExecutionState,
    DashboardProperty::sonatraAutomationResultSummary,
    DashboardProperty::isLocalModelInitializing,
    DashboardProperty::localTranscriptionModelStates,
    DashboardProperty::loadedLocalModelIDs,
    DashboardProperty::loadedLocalModelsMemoryBytes,
    DashboardProperty::latestDebugInfo,
    DashboardProperty::latestCapturedAudioFrames,
    DashboardProperty::audioCaptureDebug,
    DashboardProperty::siriRemoteBatteryLevel,
    DashboardProperty::hidDevices,
    DashboardProperty::connectedBluetoothDeviceID,
    DashboardProperty::bluetoothDevices,
    DashboardProperty::isTestRecording,
    DashboardProperty::testRecordingAmplitudes,
    DashboardProperty::testRecordingFrames,
    DashboardProperty::testRecordingPlaybackProgress,
    DashboardProperty::playbackTimerTask,
    DashboardProperty::computerUseAutomationStatus,
    DashboardProperty::browserUseAutomationStatus,
    DashboardProperty::cuaDriverStatus,
};
}  // namespace

// Keeps a reference to the dashboard and takes its capabilities once, here. The dashboard must
// therefore have its parts ready before this object is made and must outlive it.
DashboardSettingsModel::DashboardSettingsModel(MireluneDashboardModel& dashboard)
    : dashboard_(dashboard), capabilities_(dashboard.capabilities()) {
    // The three base parts each have a member named changes_, so every use has to name the part it
    // means. The one passed to connect is the context object, and Qt also drops the connection if
    // that object is destroyed.
    connection_ = QObject::connect(&dashboard, &MireluneDashboardModel::changed, &this->PadquillPart::changes_, [this](DashboardProperty property) {
        // Separate tests rather than a chain, because one property can concern several parts. A
        // change of hidDevices notifies the Prefalda, Padquill and Sonatra parts, while a change
        // of voiceOperationHistoryEntries notifies Prefalda, Sonatra and the history.
        if (isPrefaldaMember(property)) this->PrefaldaPart::changes_.notify();
        if (isPadquillMember(property)) this->PadquillPart::changes_.notify();
        if (isSonatraSettingsMember(property)) this->SonatraPart::changes_.notify();
        if (isHistoryMember(property)) historyChanges_.notify();
    });
}

// The lambda holds this object's address. Disconnecting in the destructor body, before the members
// and base parts are destroyed, keeps a late signal from reaching notifiers that are already gone.
DashboardSettingsModel::~DashboardSettingsModel() { QObject::disconnect(connection_); }

bool DashboardSettingsModel::isPrefaldaMember(DashboardProperty property) {
    // Asks the dashboard for the diagnostics properties, so the list is kept next to
    // captureDiagnostics and is not repeated in the switch below.
    if (MireluneDashboardModel::changesCaptureDiagnostics(property)) return true;
    using P = DashboardProperty;
    // Covers what the remaining getters of this protocol depend on. A property missing here falls
    // to the default, and its change would then not notify the Prefalda part.
    switch (property) {
    case P::activePressedButtons:
    case P::activeTouches:
    case P::bluetoothDevices:
    case P::bluetoothProfileInstalled:
    case P::bluetoothScanObstacle:
    case P::connectedBluetoothDeviceID:
    case P::hidDevices:
    case P::overlayStyle:
    case P::packetLoggerRemoteAddress:
    case P::siriRemoteBatteryLevel:
    case P::voiceOperationHistoryEnabled:
    case P::voiceOperationHistoryEntries:
    case P::voiceOperationHistoryEntriesTotalCount: return true;
    default: return false;
    }
}

bool DashboardSettingsModel::isPadquillMember(DashboardProperty property) {
    using P = DashboardProperty;
    // Overlaps with the Prefalda list on purpose of notification alone: activeTouches fires both
    // parts, while isBluetoothScanning is found here and not there.
    switch (property) {
    case P::activePressedButtons:
    case P::activeTouches:
    case P::bluetoothDevices:
    case P::bluetoothProfileInstalled:
    case P::connectedBluetoothDeviceID:
    case P::hidDevices:
    case P::isBluetoothScanning:
    case P::siriRemoteBatteryLevel:
    case P::sonatraSettings: return true;
    default: return false;
    }
}

bool DashboardSettingsModel::isOverlayMember(DashboardProperty property) {
    switch (property) {
// Expands every row of the overlay list into a case label that falls through to the shared return
// below. The setter column is not used. A row added to the list is covered here without an edit to
// this switch.
#define MIRELUNE_SETTINGS_MODEL_OVERLAY_CASE(name, setter) case DashboardProperty::name:
    SONATRASETTINGS_OVERLAY_APPEARANCE(MIRELUNE_SETTINGS_MODEL_OVERLAY_CASE)
#undef MIRELUNE_SETTINGS_MODEL_OVERLAY_CASE
        return true;
    default: return false;
    }
}

// The recordings' size through their bytes.
bool DashboardSettingsModel::isHistoryMember(DashboardProperty property) {
    using P = DashboardProperty;
    // The entries and their total count also appear in isPrefaldaMember, so the two lists have to
    // be kept in step when either getter changes what it reads.
    switch (property) {
    case P::voiceOperationHistoryEntries:
    case P::voiceOperationHistoryEntriesTotalCount:
    case P::voiceOperationHistoryAudioSizeBytes:
    case P::voiceOperationHistoryRetention:
    case P::playingVoiceOperationHistoryEntryID:
    case P::retryingVoiceOperationHistoryEntryIDs:
    case P::voiceOperationHistoryRetryUnavailableReasons:
    case P::voiceOperationHistorySaveFailure:
    case P::voiceOperationHistoryOpenFailure: return true;
    default: return false;
    }
}

bool DashboardSettingsModel::isSonatraSettingsMember(DashboardProperty property) {
    // Takes in the history and overlay properties whole, so whenever historyChanges_ fires the
    // Sonatra part has been notified just before it.
    return std::ranges::find(sonatraSettingsProperties, property) != sonatraSettingsProperties.end() || isHistoryMember(property) ||
           isOverlayMember(property);
}

// This forwarder and those that follow store nothing, so every call answers with the state of that
// moment. What a page shows stays current because it reads again after a notification, not because
// a value is pushed to it.
std::optional<keelbase::RemoteDeviceInfo> DashboardSettingsModel::connectedDevice() const { return dashboard_.connectedDevice(); }
// Installation state is asked of the installers, while its change is announced by the dashboard
// property bluetoothProfileInstalled, which both isPrefaldaMember and isPadquillMember list.
bool DashboardSettingsModel::isBluetoothProfileInstalled() const { return capabilities_.installers.isBluetoothProfileInstalled(); }
bool DashboardSettingsModel::isAudioDriverInstalled() const { return capabilities_.installers.isAudioDriverInstalled(); }
std::string DashboardSettingsModel::overlayStyle() const { return dashboard_.overlayStyle(); }
std::vector<keelbase::BluetoothRemoteDevice> DashboardSettingsModel::bluetoothDevices() const { return dashboard_.bluetoothDevices(); }
std::optional<base::UUID> DashboardSettingsModel::connectedBluetoothDeviceID() const { return dashboard_.connectedBluetoothDeviceID(); }
std::optional<keelbase::BluetoothScanObstacle> DashboardSettingsModel::bluetoothScanObstacle() const { return dashboard_.bluetoothScanObstacle(); }
void DashboardSettingsModel::startBluetoothScan() { dashboard_.startBluetoothScan(); }
void DashboardSettingsModel::stopBluetoothScan() { dashboard_.stopBluetoothScan(); }
void DashboardSettingsModel::connectToBluetoothDevice(const keelbase::BluetoothRemoteDevice& device) { dashboard_.connectToBluetoothDevice(device); }
void DashboardSettingsModel::disconnectBluetoothDevice() { dashboard_.disconnectBluetoothDevice(); }
// Copied into a local first so that begin and end belong to the same container; calling the
// dashboard getter once for each could take them from two different temporaries. The local also
// lives until the returned set has been built.
std::unordered_set<keelbase::RemoteCommand> DashboardSettingsModel::activePressedButtons() const { const auto values = dashboard_.activePressedButtons(); return {values.begin(), values.end()}; }
std::vector<keelbase::SiriRemoteTouchPoint> DashboardSettingsModel::activeTouches() const { return dashboard_.activeTouches(); }
std::vector<keelbase::TranscriptionPrompt> DashboardSettingsModel::transcriptionPrompts() const { return dashboard_.transcriptionPrompts(); }
bool DashboardSettingsModel::isBluetoothScanning() const { return dashboard_.isBluetoothScanning(); }
void DashboardSettingsModel::checkForUpdates() { capabilities_.installers.checkForUpdates(); }
// Asked for separately from the entries, so the size of the entries list should not be taken for
// the total.
std::int64_t DashboardSettingsModel::voiceOperationHistoryEntriesTotalCount() const { return capabilities_.historyBrowser.voiceOperationHistoryEntriesTotalCount(); }
void DashboardSettingsModel::refreshVoiceOperationHistoryEntries() { capabilities_.historyBrowser.refreshVoiceOperationHistoryEntries(); }
void DashboardSettingsModel::clearAllVoiceOperationHistory() { capabilities_.historyBrowser.clearAllVoiceOperationHistory(); }
bool DashboardSettingsModel::isPacketLoggerHelperInstalled() const { return capabilities_.installers.isPacketLoggerHelperInstalled(); }
// Not a coroutine itself: it passes on the task made by the installers, and the caller awaits that
// one directly. Failures and completion therefore come from the installers' task with nothing
// added here.
QCoro::Task<void> DashboardSettingsModel::installBluetoothProfile() { return capabilities_.installers.installBluetoothProfile(); }
QCoro::Task<void> DashboardSettingsModel::installAudioDriver() { return capabilities_.installers.installAudioDriver(); }
QCoro::Task<void> DashboardSettingsModel::installPacketLoggerHelper() { return capabilities_.installers.installPacketLoggerHelper(); }
void DashboardSettingsModel::startPacketLoggerCapture() { dashboard_.startPacketLoggerCapture(); }
prefalda::PermissionStatus DashboardSettingsModel::microphonePermissionStatus() const { return capabilities_.installers.microphonePermissionStatus(); }
QCoro::Task<void> DashboardSettingsModel::requestMicrophonePermission() { return capabilities_.installers.requestMicrophonePermission(); }
std::optional<std::string> DashboardSettingsModel::packetLoggerRemoteAddress() const { return dashboard_.packetLoggerRemoteAddress(); }
// Put together anew on each call from the capture snapshot and the packet logger properties, so
// the returned value does not follow later changes.
prefalda::CaptureDiagnostics DashboardSettingsModel::captureDiagnostics() const { return dashboard_.captureDiagnostics(); }
bool DashboardSettingsModel::isAudioCapturing() const { return dashboard_.isAudioCapturing(); }

// Returns a reference to the dashboard's own settings. It stays tied to the dashboard, so a caller
// that needs the values from before a write has to copy them first.
const keelbase::SonatraSettings& DashboardSettingsModel::sonatraSettings() const { return dashboard_.sonatraSettings(); }
// Replaces the whole settings value, so a caller changing one field starts from the current
// settings and alters a copy. When the dashboard reports sonatraSettings as changed, the
// constructor's connection notifies the Padquill and Sonatra parts.
void DashboardSettingsModel::setSonatraSettings(const keelbase::SonatraSettings& settings) { dashboard_.set_sonatraSettings(settings); }
keelbase::SonatraExecutionState DashboardSettingsModel::sonatraExecutionState() const { return dashboard_.sonatraExecutionState(); }
std::optional<std::string> DashboardSettingsModel::sonatraAutomationResultSummary() const { return dashboard_.sonatraAutomationResultSummary(); }
std::vector<keelbase::VoiceOperationHistoryEntry> DashboardSettingsModel::voiceOperationHistoryEntries() const { return capabilities_.historyBrowser.voiceOperationHistoryEntries(); }
// The text has no property of its own; voiceOperationHistoryAudioSizeBytes stands for it in
// isHistoryMember.
std::string DashboardSettingsModel::voiceOperationHistoryAudioSizeFormatted() const { return dashboard_.voiceOperationHistoryAudioSizeFormatted(); }
keelbase::VoiceOperationHistoryRetention DashboardSettingsModel::voiceOperationHistoryRetention() const { return dashboard_.voiceOperationHistoryRetention(); }
void DashboardSettingsModel::setVoiceOperationHistoryRetention(keelbase::VoiceOperationHistoryRetention retention) { dashboard_.set_voiceOperationHistoryRetention(retention); }
std::optional<base::UUID> DashboardSettingsModel::playingVoiceOperationHistoryEntryID() const { return capabilities_.historyBrowser.playingVoiceOperationHistoryEntryID(); }
void DashboardSettingsModel::loadMoreVoiceOperationHistoryEntries() { capabilities_.historyBrowser.loadMoreVoiceOperationHistoryEntries(); }
// The set is converted to an unordered one for the protocol. Binding the result to a name first
// makes begin and end come from one container, whether the browser returns a reference or a value.
std::unordered_set<base::UUID> DashboardSettingsModel::retryingVoiceOperationHistoryEntryIDs() const { const auto& ids = capabilities_.historyBrowser.retryingVoiceOperationHistoryEntryIDs(); return {ids.begin(), ids.end()}; }
std::map<base::UUID, std::string> DashboardSettingsModel::voiceOperationHistoryRetryUnavailableReasons() const { return capabilities_.historyBrowser.voiceOperationHistoryRetryUnavailableReasons(); }
std::optional<std::string> DashboardSettingsModel::voiceOperationHistorySaveFailure() const { return capabilities_.historyBrowser.voiceOperationHistorySaveFailure(); }
std::optional<std::string> DashboardSettingsModel::voiceOperationHistoryOpenFailure() const { return capabilities_.historyBrowser.voiceOperationHistoryOpenFailure(); }
// The id is taken by value because the task may still be running after the caller's own id is
// gone. The plain calls below, which start no task, take it by reference.
QCoro::Task<void> DashboardSettingsModel::retryVoiceOperationHistoryEntry(base::UUID id) { return capabilities_.historyBrowser.retryVoiceOperationHistoryEntry(id); }
QCoro::Task<void> DashboardSettingsModel::retryVoiceOperationHistoryLLM(base::UUID id) { return capabilities_.historyBrowser.retryVoiceOperationHistoryLLM(id); }
void DashboardSettingsModel::deleteVoiceOperationHistoryEntry(const base::UUID& id) { capabilities_.historyBrowser.deleteVoiceOperationHistoryEntry(id); }
void DashboardSettingsModel::toggleVoiceOperationHistoryAudio(const base::UUID& id) { capabilities_.historyBrowser.toggleVoiceOperationHistoryAudio(id); }
void DashboardSettingsModel::stopVoiceOperationHistoryAudio() { capabilities_.historyBrowser.stopVoiceOperationHistoryAudio(); }
bool DashboardSettingsModel::isLocalModelInitializing() const { return dashboard_.isLocalModelInitializing(); }
// A reference into the local models' own map, so it should not be kept across a refresh, an
// installation or a deletion that may change the entries.
const std::map<std::string, keelbase::LocalTranscriptionModelState>& DashboardSettingsModel::localTranscriptionModelStates() const { return capabilities_.localModels.localTranscriptionModelStates(); }
void DashboardSettingsModel::refreshLocalTranscriptionModelStates() { capabilities_.localModels.refreshLocalTranscriptionModelStates(); }
std::vector<std::string> DashboardSettingsModel::loadedLocalModelIDs() const { return dashboard_.loadedLocalModelIDs(); }
// Derived from the size in bytes, so loadedLocalModelsMemoryBytes is the property whose change
// makes this figure and the formatted one out of date.
std::int64_t DashboardSettingsModel::loadedLocalModelsMemoryMB() const { return dashboard_.loadedLocalModelsMemoryMB(); }
std::string DashboardSettingsModel::loadedLocalModelsMemoryFormatted() const { return dashboard_.loadedLocalModelsMemoryFormatted(); }
// The id is owned by the call and moved onward, so the task does not depend on a string the caller
// may drop before it finishes. The other methods here that return a task and take strings do the
// same.
QCoro::Task<std::optional<keelbase::LocalModelMemoryAssessment>> DashboardSettingsModel::localTranscriptionModelMemoryAssessment(std::string modelID) { return capabilities_.localModels.localTranscriptionModelMemoryAssessment(std::move(modelID)); }
QCoro::Task<void> DashboardSettingsModel::unloadLocalModels() { return capabilities_.localModels.unloadLocalModels(); }
QCoro::Task<void> DashboardSettingsModel::loadLocalTranscriptionModelIntoMemory(std::string modelID) { return capabilities_.localModels.loadLocalTranscriptionModelIntoMemory(std::move(modelID)); }
QCoro::Task<void> DashboardSettingsModel::installLocalTranscriptionModel(std::string modelID) { return capabilities_.localModels.installLocalTranscriptionModel(std::move(modelID)); }
// Returns no task, so there is nothing to await; the id is needed only during the call and comes
// by reference.
void DashboardSettingsModel::cancelLocalTranscriptionModelInstall(const std::string& modelID) { capabilities_.localModels.cancelLocalTranscriptionModelInstall(modelID); }
QCoro::Task<void> DashboardSettingsModel::deleteLocalTranscriptionModel(std::string modelID) { return capabilities_.localModels.deleteLocalTranscriptionModel(std::move(modelID)); }
// The key comes first and the provider second. Both are strings, so swapped arguments would
// compile and the two values would change roles.
QCoro::Task<void> DashboardSettingsModel::saveTranscriptionProviderAPIKey(std::string key, std::string providerID) { return capabilities_.providerCredentials.saveTranscriptionProviderAPIKey(std::move(key), std::move(providerID)); }
QCoro::Task<void> DashboardSettingsModel::deleteTranscriptionProviderAPIKey(std::string providerID) { return capabilities_.providerCredentials.deleteTranscriptionProviderAPIKey(std::move(providerID)); }
// Three strings in the order value, provider, suffix. Provider and suffix together name the
// credential, and the same pair has to be used to read, test or delete it later.
QCoro::Task<void> DashboardSettingsModel::saveTranscriptionProviderCredential(std::string value, std::string providerID, std::string suffix) { return capabilities_.providerCredentials.saveTranscriptionProviderCredential(std::move(value), std::move(providerID), std::move(suffix)); }
QCoro::Task<void> DashboardSettingsModel::deleteTranscriptionProviderCredential(std::string providerID, std::string suffix) { return capabilities_.providerCredentials.deleteTranscriptionProviderCredential(std::move(providerID), std::move(suffix)); }
bool DashboardSettingsModel::hasStoredTranscriptionProviderCredential(const std::string& providerID, const std::string& suffix) const { return capabilities_.providerCredentials.hasStoredTranscriptionProviderCredential(providerID, suffix); }
std::optional<std::string> DashboardSettingsModel::storedTranscriptionProviderCredential(const std::string& providerID, const std::string& suffix) const { return capabilities_.providerCredentials.storedTranscriptionProviderCredential(providerID, suffix); }
// Gives the state as a type of its own, which can tell a page more than the yes or no of
// hasStoredTranscriptionProviderCredential.
sonatrasettings::StoredCredentialState DashboardSettingsModel::transcriptionProviderCredentialState(const std::string& providerID, const std::string& suffix) const { return capabilities_.providerCredentials.transcriptionProviderCredentialState(providerID, suffix); }
QCoro::Task<void> DashboardSettingsModel::validateTranscriptionProvider(std::string providerID) { return capabilities_.providerCredentials.validateTranscriptionProvider(std::move(providerID)); }
// AI provider keys are looked up by configuration, not by provider as the transcription
// credentials above are, so the two kinds of id must not be mixed.
bool DashboardSettingsModel::hasStoredAIProviderAPIKey(const std::string& configurationID) const { return capabilities_.providerCredentials.hasStoredAIProviderAPIKey(configurationID); }
std::optional<std::string> DashboardSettingsModel::storedAIProviderAPIKey(const std::string& configurationID) const { return capabilities_.providerCredentials.storedAIProviderAPIKey(configurationID); }
sonatrasettings::StoredCredentialState DashboardSettingsModel::aiProviderAPIKeyState(const std::string& configurationID) const { return capabilities_.providerCredentials.aiProviderAPIKeyState(configurationID); }
// Takes no id, so it is not limited to one provider or configuration. The pages learn of new reads
// through storedCredentialReads, which is among the Sonatra properties.
void DashboardSettingsModel::readStoredCredentialsAgain() { capabilities_.providerCredentials.readStoredCredentialsAgain(); }
QCoro::Task<void> DashboardSettingsModel::saveAIProviderAPIKey(std::string key, std::string configurationID) { return capabilities_.providerCredentials.saveAIProviderAPIKey(std::move(key), std::move(configurationID)); }
QCoro::Task<void> DashboardSettingsModel::deleteAIProviderAPIKey(std::string configurationID) { return capabilities_.providerCredentials.deleteAIProviderAPIKey(std::move(configurationID)); }
// The one saving method here whose task yields a string, so a caller has to await it to get that
// result. The header id is passed beside the configuration id and is needed again for deletion.
QCoro::Task<std::string> DashboardSettingsModel::saveAIProviderCustomHeaderSecret(std::string value, std::string configurationID, std::string headerID) { return capabilities_.providerCredentials.saveAIProviderCustomHeaderSecret(std::move(value), std::move(configurationID), std::move(headerID)); }
QCoro::Task<void> DashboardSettingsModel::deleteAIProviderCustomHeaderSecret(std::string configurationID, std::string headerID) { return capabilities_.providerCredentials.deleteAIProviderCustomHeaderSecret(std::move(configurationID), std::move(headerID)); }
// Takes a provider id, while refreshAIProviderModels below takes a configuration id. As both are
// strings the compiler cannot tell them apart, and the method name is the only guide; the two
// validation methods are split in the same way.
QCoro::Task<void> DashboardSettingsModel::refreshAIProviderModelsOfProvider(std::string providerID) { return capabilities_.providerCredentials.refreshAIProviderModelsOfProvider(std::move(providerID)); }
QCoro::Task<void> DashboardSettingsModel::refreshAIProviderModels(std::string configurationID) { return capabilities_.providerCredentials.refreshAIProviderModels(std::move(configurationID)); }
QCoro::Task<keelbase::AIProviderModelDiscoveryDebugResult> DashboardSettingsModel::debugAIProviderModelDiscovery(std::string configurationID) { return capabilities_.providerCredentials.debugAIProviderModelDiscovery(std::move(configurationID)); }
QCoro::Task<void> DashboardSettingsModel::validateAIProviderOfProvider(std::string providerID) { return capabilities_.providerCredentials.validateAIProviderOfProvider(std::move(providerID)); }
QCoro::Task<void> DashboardSettingsModel::validateAIProvider(std::string configurationID) { return capabilities_.providerCredentials.validateAIProvider(std::move(configurationID)); }
// The transcription test runs through the dashboard's voice capture and is separate from the test
// recording further down, which has its own capability, start and stop.
void DashboardSettingsModel::armSonatraTranscriptionTest() { dashboard_.armSonatraTranscriptionTest(); }
void DashboardSettingsModel::cancelSonatraTranscriptionTest() { dashboard_.cancelSonatraTranscriptionTest(); }
void DashboardSettingsModel::finishActiveVoiceCaptureIfPossible() { dashboard_.finishActiveVoiceCaptureIfPossible(); }
keelbase::SonatraDebugInfo DashboardSettingsModel::latestDebugInfo() const { return dashboard_.latestDebugInfo(); }
void DashboardSettingsModel::playLatestCapturedAudio() { dashboard_.playLatestCapturedAudio(); }
// Worked out from the captured audio, so latestCapturedAudioFrames stands for it in the property
// list.
double DashboardSettingsModel::latestCapturedAudioDuration() const { return dashboard_.latestCapturedAudioDuration(); }
std::optional<int> DashboardSettingsModel::siriRemoteBatteryLevel() const { return dashboard_.siriRemoteBatteryLevel(); }
// Depends on two links, which is why both hidDevices and connectedBluetoothDeviceID are listed for
// the Sonatra part: a change of either can alter the answer.
bool DashboardSettingsModel::isSiriRemoteConnected() const { return dashboard_.isSiriRemoteConnected(); }
bool DashboardSettingsModel::isTestRecording() const { return capabilities_.testRecording.isTestRecording(); }
std::vector<float> DashboardSettingsModel::testRecordingAmplitudes() const { return capabilities_.testRecording.testRecordingAmplitudes(); }
bool DashboardSettingsModel::hasTestRecording() const { return capabilities_.testRecording.hasTestRecording(); }
// Changes while playback runs and has its own property, so the Sonatra part can be notified many
// times during a single playback.
double DashboardSettingsModel::testRecordingPlaybackProgress() const { return capabilities_.testRecording.testRecordingPlaybackProgress(); }
// Follows the playback timer task and not the progress value, so a progress of zero does not by
// itself mean that nothing is playing.
bool DashboardSettingsModel::isTestRecordingPlaying() const { return capabilities_.testRecording.isTestRecordingPlaying(); }
void DashboardSettingsModel::startTestRecording() { capabilities_.testRecording.startTestRecording(); }
void DashboardSettingsModel::stopTestRecording() { capabilities_.testRecording.stopTestRecording(); }
void DashboardSettingsModel::playTestRecording() { capabilities_.testRecording.playTestRecording(); }
void DashboardSettingsModel::stopTestRecordingPlayback() { capabilities_.testRecording.stopTestRecordingPlayback(); }
// Comes from the capture snapshot, so the list is announced as a change of audioCaptureDebug;
// refreshAudioRoutes is the call that asks the dashboard to look again.
std::vector<keelbase::AudioInputDevice> DashboardSettingsModel::transcriptionInputDevices() const { return dashboard_.transcriptionInputDevices(); }
void DashboardSettingsModel::refreshAudioRoutes() { dashboard_.refreshAudioRoutes(); }
keelbase::AutomationDependencyStatus DashboardSettingsModel::computerUseAutomationStatus() const { return capabilities_.automationDependencies.computerUseAutomationStatus(); }
keelbase::AutomationDependencyStatus DashboardSettingsModel::browserUseAutomationStatus() const { return capabilities_.automationDependencies.browserUseAutomationStatus(); }
// Leaves the browser question to the capability's own overload. Use the second form where the
// caller has to decide whether a browser may be opened.
void DashboardSettingsModel::recheckAutomationDependencyStatus(keelbase::AIAutomationMethod method) { capabilities_.automationDependencies.recheckAutomationDependencyStatus(method); }
void DashboardSettingsModel::recheckAutomationDependencyStatus(keelbase::AIAutomationMethod method, bool openingBrowser) { capabilities_.automationDependencies.recheckAutomationDependencyStatus(method, openingBrowser); }
void DashboardSettingsModel::openAutomationInstaller(keelbase::AIAutomationMethod method) { capabilities_.automationDependencies.openAutomationInstaller(method); }
keelbase::CUADriverStatus DashboardSettingsModel::cuaDriverStatus() const { return capabilities_.automationDependencies.cuaDriverStatus(); }
void DashboardSettingsModel::recheckCUADriverStatus() { capabilities_.automationDependencies.recheckCUADriverStatus(); }
void DashboardSettingsModel::openCUADriverInstaller() { capabilities_.automationDependencies.openCUADriverInstaller(); }
// Both arguments are owned by the call and moved into the dashboard's task, so the prompt being
// edited on a page can change while the test is under way.
QCoro::Task<std::string> DashboardSettingsModel::testPrompt(keelbase::TranscriptionPrompt prompt, std::string input) { return dashboard_.testPrompt(std::move(prompt), std::move(input)); }
bool DashboardSettingsModel::isVoiceFocusAvailable() const { return dashboard_.isVoiceFocusAvailable(); }
QCoro::Task<keelbase::VoiceFocusModelStatus> DashboardSettingsModel::voiceFocusModelStatus() { return dashboard_.voiceFocusModelStatus(); }
QCoro::Task<keelbase::VADModelStatus> DashboardSettingsModel::vadModelStatus() { return dashboard_.vadModelStatus(); }

// A stored setting's dashboard property has the type of the setting's row.
#define MIRELUNE_SETTINGS_MODEL_SAME_TYPE(name)                                                                    \
    static_assert(std::is_same_v<std::remove_cvref_t<decltype(std::declval<const MireluneDashboardModel&>().name())>, \
                                 SONATRASETTINGS_SETTING_TYPE(name)>);

sonatrasettings::OverlayAppearance DashboardSettingsModel::overlayAppearance() const {
    sonatrasettings::OverlayAppearance appearance;
// For a row named gain this writes appearance.gain = dashboard_.gain(). Reading and
// isOverlayMember expand the same list, so a new overlay setting is both returned and announced
// without a second edit.
#define MIRELUNE_SETTINGS_MODEL_OVERLAY_READ(name, setter) appearance.name = dashboard_.name();
    SONATRASETTINGS_OVERLAY_APPEARANCE(MIRELUNE_SETTINGS_MODEL_OVERLAY_READ)
#undef MIRELUNE_SETTINGS_MODEL_OVERLAY_READ
    return appearance;
}

// Makes one setter for each row: (gain, setGain) yields setGain, which calls
// dashboard_.set_gain(value). The type check in front stops the build if the dashboard property
// and the row disagree, where a plain call could convert the value silently.
#define MIRELUNE_SETTINGS_MODEL_SETTER(name, setter)                                                                          \
    MIRELUNE_SETTINGS_MODEL_SAME_TYPE(name)                                                                                   \
    void DashboardSettingsModel::setter(sonatrasettings::SettingArgument<SONATRASETTINGS_SETTING_TYPE(name)> value) { \
        dashboard_.set_##name(value);                                                                                         \
    }
// Adds a getter that returns the value in the row's type, then reuses the setter macro. Both
// macros, and the type check they rely on, must therefore stay defined until the lists below have
// been expanded.
#define MIRELUNE_SETTINGS_MODEL_GETTER_AND_SETTER(name, setter)                                       \
    SONATRASETTINGS_SETTING_TYPE(name) DashboardSettingsModel::name() const { return dashboard_.name(); } \
    MIRELUNE_SETTINGS_MODEL_SETTER(name, setter)
// Overlay settings get setters alone, because they are read together through overlayAppearance.
// The general page's settings are read one by one, so their rows need a getter as well.
SONATRASETTINGS_OVERLAY_APPEARANCE(MIRELUNE_SETTINGS_MODEL_SETTER)
MIRELUNE_GENERAL_PAGE_STORED_SETTINGS(MIRELUNE_SETTINGS_MODEL_GETTER_AND_SETTER)
#undef MIRELUNE_SETTINGS_MODEL_GETTER_AND_SETTER
#undef MIRELUNE_SETTINGS_MODEL_SETTER
#undef MIRELUNE_SETTINGS_MODEL_SAME_TYPE

}  // namespace mirelunefeature
