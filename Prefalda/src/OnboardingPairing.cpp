#include <prefalda/OnboardingView.h>

#include <prefalda/PrefaldaModelProtocol.h>

#include "PrefaldaStrings.h"

#include <base/Error.h>
#include <platform/BluetoothCentral.h>

#include <QPointer>

namespace prefalda {

bool OnboardingView::isSiriRemotePaired() const {
    return model_.connectedDevice().has_value() || model_.connectedBluetoothDeviceID().has_value();
}

std::string OnboardingView::connectedSiriRemoteName() const {
    if (auto device = model_.connectedDevice()) return device->name;
    if (auto id = model_.connectedBluetoothDeviceID())
        for (const auto& found : model_.bluetoothDevices())
            if (found.id == *id) return found.name;
    return localized("Onboarding.DefaultRemoteName");
}

std::string OnboardingView::connectedSiriRemoteAddressText() const {
    const std::string label = localized("Onboarding.RemoteAddressLabel") + ": ";
    if (auto address = model_.packetLoggerRemoteAddress(); address && !address->empty()) return label + *address;
    if (auto id = model_.connectedBluetoothDeviceID()) return label + platform::bluetoothAddress(*id).value_or(id->uuidString());
    return localized("Onboarding.RemoteAddressUnavailable");
}

std::string OnboardingView::connectedSiriRemoteStatusText() const {
    return localized(model_.connectedDevice() ? "Onboarding.ConnectedSystemHIDStatus" : "Onboarding.ConnectedBLEStatus");
}

std::vector<OnboardingView::SummaryLine> OnboardingView::finishedSummary() const {
    return {
        {localized("Onboarding.PermissionsAccessibilityTitle"), isAccessibilityGranted_},
        {localized("Onboarding.PermissionsMicrophoneTitle"), microphoneStatus_ == PermissionStatus::granted},
        {localized("Onboarding.PermissionsSpeechRecognitionTitle"),
         speechAuthorizationStatus_ == platform::SpeechRecognizerAuthorizationStatus::authorized},
        {localized("Onboarding.StepPairSiriRemoteTitle"), isSiriRemotePaired()},
    };
}

void OnboardingView::installBluetoothProfileAction() {
    runInstall(&OnboardingView::isInstallingProfile_, &PrefaldaModelProtocol::installBluetoothProfile, nullptr);
}

void OnboardingView::installHelperAction() {
    runInstall(&OnboardingView::isInstallingHelper_, &PrefaldaModelProtocol::installPacketLoggerHelper, &OnboardingView::isHelperInstalled_);
}

void OnboardingView::installDriverAction() {
    runInstall(&OnboardingView::isInstallingDriver_, &PrefaldaModelProtocol::installAudioDriver, &OnboardingView::isAudioDriverInstalled_);
}

// The reinstall link starts the same action; a second start while the first runs is ignored, so
// two privileged installs of one component never overlap.
void OnboardingView::runInstall(bool OnboardingView::*isInstalling, Install install, bool OnboardingView::*installedOnSuccess) {
    if (this->*isInstalling) return;
    this->*isInstalling = true;
    errorMessage_.reset();
    changes_.notify();
    [](QPointer<OnboardingView> self, PrefaldaModelProtocol& model, Install install, bool OnboardingView::*isInstalling,
       bool OnboardingView::*installedOnSuccess) -> QCoro::Task<void> {
        std::optional<std::string> failure;
        try {
            co_await (model.*install)();
        } catch (const std::exception& error) {
            failure = error.what();
        }
        if (!self) co_return;
        if (failure) {
            self->errorMessage_ = failure;
        } else if (installedOnSuccess) {
            self.data()->*installedOnSuccess = true;
        }
        self.data()->*isInstalling = false;
        self->changes_.notify();
    }(QPointer<OnboardingView>(this), model_, install, isInstalling, installedOnSuccess);
}

}  // namespace prefalda
