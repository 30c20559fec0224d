#include <mirelunefeature/dashboard/DashboardSettingsModel.h>

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

namespace mirelunefeature {

namespace {
using PadquillPart = settingsmodel_detail::WithOwnChanges<padquillsettings::PadquillSettingsModelProtocol>;
using OverlayPart = settingsmodel_detail::WithOwnChanges<sonatrasettings::OverlaySettingsModelProtocol>;
}  // namespace

DashboardSettingsModel::DashboardSettingsModel(MireluneDashboardModel& dashboard) : dashboard_(dashboard) {
    connection_ = QObject::connect(&dashboard, &MireluneDashboardModel::changed, &this->PadquillPart::changes_, [this](DashboardProperty property) {
        if (isPadquillMember(property)) this->PadquillPart::changes_.notify();
        if (isOverlayMember(property)) this->OverlayPart::changes_.notify();
    });
}

DashboardSettingsModel::~DashboardSettingsModel() { QObject::disconnect(connection_); }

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

}  // namespace mirelunefeature
