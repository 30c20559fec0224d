#include <mirelunefeature/dashboard/DashboardSettingsModel.h>

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

namespace mirelunefeature {

namespace {
using PrefaldaPart = settingsmodel_detail::WithOwnChanges<prefalda::PrefaldaModelProtocol>;
using PadquillPart = settingsmodel_detail::WithOwnChanges<padquillsettings::PadquillSettingsModelProtocol>;
using OverlayPart = settingsmodel_detail::WithOwnChanges<sonatrasettings::OverlaySettingsModelProtocol>;
}  // namespace

DashboardSettingsModel::DashboardSettingsModel(MireluneDashboardModel& dashboard) : dashboard_(dashboard) {
    connection_ = QObject::connect(&dashboard, &MireluneDashboardModel::changed, &this->PadquillPart::changes_, [this](DashboardProperty property) {
        if (isPrefaldaMember(property)) this->PrefaldaPart::changes_.notify();
        if (isPadquillMember(property)) this->PadquillPart::changes_.notify();
        if (isOverlayMember(property)) this->OverlayPart::changes_.notify();
    });
}

DashboardSettingsModel::~DashboardSettingsModel() { QObject::disconnect(connection_); }

bool DashboardSettingsModel::isPrefaldaMember(DashboardProperty property) {
    using P = DashboardProperty;
    switch (property) {
    case P::activePressedButtons:
    case P::activeTouches:
    case P::audioCaptureDebug:
    case P::bluetoothDevices:
    case P::bluetoothProfileInstalled:
    case P::connectedBluetoothDeviceID:
    case P::hidDevices:
    case P::overlayStyle:
    case P::packetLoggerAcceptedPacketCount:
    case P::packetLoggerAcceptedVoiceLikePacketCount:
    case P::packetLoggerEmittedEventCount:
    case P::packetLoggerLastAcceptedPayloadPreview:
    case P::packetLoggerParsedPacketCount:
    case P::packetLoggerRemoteAddress:
    case P::packetLoggerStatus:
    case P::siriRemoteBatteryLevel:
    case P::voiceOperationHistoryEnabled:
    case P::voiceOperationHistoryEntries:
    case P::voiceOperationHistoryEntriesTotalCount: return true;
    default: return false;
    }
}

bool DashboardSettingsModel::isPadquillMember(DashboardProperty property) {
    using P = DashboardProperty;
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
    using P = DashboardProperty;
    switch (property) {
    case P::overlayFontName:
    case P::overlayLiquidGradientEnabled:
    case P::overlayOnAllScreens:
    case P::overlaySoundEffectsEnabled:
    case P::overlayStyle:
    case P::panelFontSize:
    case P::showOverlayMicrophoneName:
    case P::showOverlayPromptName:
    case P::transcriptionFontSize: return true;
    default: return false;
    }
}

std::optional<keelbase::RemoteDeviceInfo> DashboardSettingsModel::connectedDevice() const { return dashboard_.connectedDevice(); }
bool DashboardSettingsModel::isBluetoothProfileInstalled() const { return dashboard_.isBluetoothProfileInstalled(); }
bool DashboardSettingsModel::isAudioDriverInstalled() const { return dashboard_.isAudioDriverInstalled(); }
std::string DashboardSettingsModel::overlayStyle() const { return dashboard_.overlayStyle(); }
void DashboardSettingsModel::setOverlayStyle(const std::string& style) { dashboard_.set_overlayStyle(style); }
std::vector<keelbase::BluetoothRemoteDevice> DashboardSettingsModel::bluetoothDevices() const { return dashboard_.bluetoothDevices(); }
std::optional<base::UUID> DashboardSettingsModel::connectedBluetoothDeviceID() const { return dashboard_.connectedBluetoothDeviceID(); }
void DashboardSettingsModel::startBluetoothScan() { dashboard_.startBluetoothScan(); }
void DashboardSettingsModel::stopBluetoothScan() { dashboard_.stopBluetoothScan(); }
void DashboardSettingsModel::connectToBluetoothDevice(const keelbase::BluetoothRemoteDevice& device) { dashboard_.connectToBluetoothDevice(device); }
void DashboardSettingsModel::disconnectBluetoothDevice() { dashboard_.disconnectBluetoothDevice(); }
std::unordered_set<keelbase::RemoteCommand> DashboardSettingsModel::activePressedButtons() const { const auto values = dashboard_.activePressedButtons(); return {values.begin(), values.end()}; }
std::vector<keelbase::SiriRemoteTouchPoint> DashboardSettingsModel::activeTouches() const { return dashboard_.activeTouches(); }
std::vector<keelbase::TranscriptionPrompt> DashboardSettingsModel::transcriptionPrompts() const { return dashboard_.transcriptionPrompts(); }
bool DashboardSettingsModel::isBluetoothScanning() const { return dashboard_.isBluetoothScanning(); }
bool DashboardSettingsModel::overlayOnAllScreens() const { return dashboard_.overlayOnAllScreens(); }
void DashboardSettingsModel::setOverlayOnAllScreens(bool onAllScreens) { dashboard_.set_overlayOnAllScreens(onAllScreens); }
bool DashboardSettingsModel::overlaySoundEffectsEnabled() const { return dashboard_.overlaySoundEffectsEnabled(); }
void DashboardSettingsModel::setOverlaySoundEffectsEnabled(bool enabled) { dashboard_.set_overlaySoundEffectsEnabled(enabled); }
bool DashboardSettingsModel::showOverlayPromptName() const { return dashboard_.showOverlayPromptName(); }
void DashboardSettingsModel::setShowOverlayPromptName(bool show) { dashboard_.set_showOverlayPromptName(show); }
bool DashboardSettingsModel::showOverlayMicrophoneName() const { return dashboard_.showOverlayMicrophoneName(); }
void DashboardSettingsModel::setShowOverlayMicrophoneName(bool show) { dashboard_.set_showOverlayMicrophoneName(show); }
double DashboardSettingsModel::transcriptionFontSize() const { return dashboard_.transcriptionFontSize(); }
void DashboardSettingsModel::setTranscriptionFontSize(double size) { dashboard_.set_transcriptionFontSize(size); }
double DashboardSettingsModel::panelFontSize() const { return dashboard_.panelFontSize(); }
void DashboardSettingsModel::setPanelFontSize(double size) { dashboard_.set_panelFontSize(size); }
std::string DashboardSettingsModel::overlayFontName() const { return dashboard_.overlayFontName(); }
void DashboardSettingsModel::setOverlayFontName(const std::string& name) { dashboard_.set_overlayFontName(name); }
bool DashboardSettingsModel::overlayLiquidGradientEnabled() const { return dashboard_.overlayLiquidGradientEnabled(); }
void DashboardSettingsModel::setOverlayLiquidGradientEnabled(bool enabled) { dashboard_.set_overlayLiquidGradientEnabled(enabled); }
void DashboardSettingsModel::checkForUpdates() { dashboard_.checkForUpdates(); }
bool DashboardSettingsModel::voiceOperationHistoryEnabled() const { return dashboard_.voiceOperationHistoryEnabled(); }
void DashboardSettingsModel::setVoiceOperationHistoryEnabled(bool enabled) { dashboard_.set_voiceOperationHistoryEnabled(enabled); }
int DashboardSettingsModel::voiceOperationHistoryEntriesTotalCount() const { return static_cast<int>(dashboard_.voiceOperationHistoryEntriesTotalCount()); }
void DashboardSettingsModel::refreshVoiceOperationHistoryEntries() { dashboard_.refreshVoiceOperationHistoryEntries(); }
void DashboardSettingsModel::clearAllVoiceOperationHistory() { dashboard_.clearAllVoiceOperationHistory(); }
bool DashboardSettingsModel::isPacketLoggerHelperInstalled() const { return dashboard_.isPacketLoggerHelperInstalled(); }
QCoro::Task<void> DashboardSettingsModel::installBluetoothProfile() { return dashboard_.installBluetoothProfile(); }
QCoro::Task<void> DashboardSettingsModel::installAudioDriver() { return dashboard_.installAudioDriver(); }
QCoro::Task<void> DashboardSettingsModel::installPacketLoggerHelper() { return dashboard_.installPacketLoggerHelper(); }
void DashboardSettingsModel::startPacketLoggerCapture() { dashboard_.startPacketLoggerCapture(); }
prefalda::PermissionStatus DashboardSettingsModel::microphonePermissionStatus() const { return dashboard_.microphonePermissionStatus(); }
QCoro::Task<void> DashboardSettingsModel::requestMicrophonePermission() { return dashboard_.requestMicrophonePermission(); }
std::optional<std::string> DashboardSettingsModel::packetLoggerRemoteAddress() const { return dashboard_.packetLoggerRemoteAddress(); }
bool DashboardSettingsModel::isAudioCapturing() const { return dashboard_.isAudioCapturing(); }
float DashboardSettingsModel::audioPeakLevel() const { return dashboard_.audioPeakLevel(); }
std::string DashboardSettingsModel::audioStatusText() const { return dashboard_.audioStatusText(); }
int DashboardSettingsModel::observedTransportPayloadCount() const { return static_cast<int>(dashboard_.observedTransportPayloadCount()); }
int DashboardSettingsModel::voicePayloadCandidateCount() const { return static_cast<int>(dashboard_.voicePayloadCandidateCount()); }
int DashboardSettingsModel::decodedVoiceFrameCount() const { return static_cast<int>(dashboard_.decodedVoiceFrameCount()); }
int DashboardSettingsModel::decodedVoiceSampleCount() const { return static_cast<int>(dashboard_.decodedVoiceSampleCount()); }
int DashboardSettingsModel::queuedMicrophoneByteCount() const { return static_cast<int>(dashboard_.queuedMicrophoneByteCount()); }
int DashboardSettingsModel::decodeFailureCount() const { return static_cast<int>(dashboard_.decodeFailureCount()); }
std::optional<std::string> DashboardSettingsModel::lastAudioErrorText() const { return dashboard_.lastAudioErrorText(); }
std::string DashboardSettingsModel::packetLoggerStatusText() const { return dashboard_.packetLoggerStatusText(); }
int DashboardSettingsModel::packetLoggerParsedPacketCount() const { return static_cast<int>(dashboard_.packetLoggerParsedPacketCount()); }
int DashboardSettingsModel::packetLoggerAcceptedPacketCount() const { return static_cast<int>(dashboard_.packetLoggerAcceptedPacketCount()); }
int DashboardSettingsModel::packetLoggerAcceptedVoiceLikePacketCount() const { return static_cast<int>(dashboard_.packetLoggerAcceptedVoiceLikePacketCount()); }
int DashboardSettingsModel::packetLoggerEmittedEventCount() const { return static_cast<int>(dashboard_.packetLoggerEmittedEventCount()); }
std::optional<std::string> DashboardSettingsModel::packetLoggerLastAcceptedPayloadPreview() const { return dashboard_.packetLoggerLastAcceptedPayloadPreview(); }

}  // namespace mirelunefeature
