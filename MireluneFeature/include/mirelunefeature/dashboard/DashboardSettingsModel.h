#pragma once

#include <mirelunefeature/dashboard/DashboardProperties.h>

#include <padquillsettings/PadquillSettingsModelProtocol.h>
#include <prefalda/PrefaldaModelProtocol.h>
#include <sonatrasettings/OverlaySettingsModelProtocol.h>

#include <platform/ui/Notifier.h>

#include <QMetaObject>

namespace mirelunefeature {

class MireluneDashboardModel;

namespace settingsmodel_detail {

// One page protocol with its own change signal, so a page hears only its members' changes.
template <class Protocol>
class WithOwnChanges : public Protocol {
public:
    platform::ui::Notifier& changes() final { return changes_; }

protected:
    platform::ui::Notifier changes_;
};

}  // namespace settingsmodel_detail

// The dashboard as the settings pages' model: every member of the General page, the
// remote-bindings page and the overlay page forwards to the dashboard member of the same name (a
// setter to the property's set_; a member two pages share forwards once), and each protocol
// signals when the dashboard's changed() names a member it exposes. The keyboard page's model is
// the dashboard's keyboard model, tappelinModel(). It keeps nothing but the dashboard and the
// three signals. Main thread.
class DashboardSettingsModel final : public settingsmodel_detail::WithOwnChanges<prefalda::PrefaldaModelProtocol>,
                                     public settingsmodel_detail::WithOwnChanges<padquillsettings::PadquillSettingsModelProtocol>,
                                     public settingsmodel_detail::WithOwnChanges<sonatrasettings::OverlaySettingsModelProtocol> {
public:
    explicit DashboardSettingsModel(MireluneDashboardModel& dashboard);
    ~DashboardSettingsModel() override;
    DashboardSettingsModel(const DashboardSettingsModel&) = delete;
    DashboardSettingsModel& operator=(const DashboardSettingsModel&) = delete;

    // Whether a change of `property` is one of the page protocol's members.
    static bool isPrefaldaMember(DashboardProperty property);
    static bool isPadquillMember(DashboardProperty property);
    static bool isOverlayMember(DashboardProperty property);

    std::optional<keelbase::RemoteDeviceInfo> connectedDevice() const override;
    bool isBluetoothProfileInstalled() const override;
    bool isAudioDriverInstalled() const override;
    std::string overlayStyle() const override;
    void setOverlayStyle(const std::string& style) override;
    std::vector<keelbase::BluetoothRemoteDevice> bluetoothDevices() const override;
    std::optional<base::UUID> connectedBluetoothDeviceID() const override;
    void startBluetoothScan() override;
    void stopBluetoothScan() override;
    void connectToBluetoothDevice(const keelbase::BluetoothRemoteDevice& device) override;
    void disconnectBluetoothDevice() override;
    std::unordered_set<keelbase::RemoteCommand> activePressedButtons() const override;
    std::vector<keelbase::SiriRemoteTouchPoint> activeTouches() const override;
    std::vector<keelbase::TranscriptionPrompt> transcriptionPrompts() const override;
    bool isBluetoothScanning() const override;
    bool overlayOnAllScreens() const override;
    void setOverlayOnAllScreens(bool onAllScreens) override;
    bool overlaySoundEffectsEnabled() const override;
    void setOverlaySoundEffectsEnabled(bool enabled) override;
    bool showOverlayPromptName() const override;
    void setShowOverlayPromptName(bool show) override;
    bool showOverlayMicrophoneName() const override;
    void setShowOverlayMicrophoneName(bool show) override;
    double transcriptionFontSize() const override;
    void setTranscriptionFontSize(double size) override;
    double panelFontSize() const override;
    void setPanelFontSize(double size) override;
    std::string overlayFontName() const override;
    void setOverlayFontName(const std::string& name) override;
    bool overlayLiquidGradientEnabled() const override;
    void setOverlayLiquidGradientEnabled(bool enabled) override;
    void checkForUpdates() override;
    bool voiceOperationHistoryEnabled() const override;
    void setVoiceOperationHistoryEnabled(bool enabled) override;
    int voiceOperationHistoryEntriesTotalCount() const override;
    void refreshVoiceOperationHistoryEntries() override;
    void clearAllVoiceOperationHistory() override;
    bool isPacketLoggerHelperInstalled() const override;
    QCoro::Task<void> installBluetoothProfile() override;
    QCoro::Task<void> installAudioDriver() override;
    QCoro::Task<void> installPacketLoggerHelper() override;
    void startPacketLoggerCapture() override;
    prefalda::PermissionStatus microphonePermissionStatus() const override;
    QCoro::Task<void> requestMicrophonePermission() override;
    std::optional<std::string> packetLoggerRemoteAddress() const override;
    bool isAudioCapturing() const override;
    float audioPeakLevel() const override;
    std::string audioStatusText() const override;
    int observedTransportPayloadCount() const override;
    int voicePayloadCandidateCount() const override;
    int decodedVoiceFrameCount() const override;
    int decodedVoiceSampleCount() const override;
    int queuedMicrophoneByteCount() const override;
    int decodeFailureCount() const override;
    std::optional<std::string> lastAudioErrorText() const override;
    std::string packetLoggerStatusText() const override;
    int packetLoggerParsedPacketCount() const override;
    int packetLoggerAcceptedPacketCount() const override;
    int packetLoggerAcceptedVoiceLikePacketCount() const override;
    int packetLoggerEmittedEventCount() const override;
    std::optional<std::string> packetLoggerLastAcceptedPayloadPreview() const override;

private:
    MireluneDashboardModel& dashboard_;
    QMetaObject::Connection connection_;
};

}  // namespace mirelunefeature
