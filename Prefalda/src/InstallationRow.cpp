#include <prefalda/EnhanceYourSetupSection.h>
#include <prefalda/InstallationRow.h>

#include "PermissionColors.h"
#include "PrefaldaStrings.h"


namespace prefalda {

InstallationRow::State InstallationRow::state() const {
    if (isInstalled) return isInstalling ? State::reinstalling : State::installed;
    return isInstalling ? State::installing : State::available;
}

std::string InstallationRow::statusBadgeText() const {
    return localized(isInstalled ? "Onboarding.PermissionsStatusGranted" : "Onboarding.OptionalWordFallback");
}

namespace {

// The keys of one card, in the order of InstallationRow's text fields.
struct InstallationRowKeys {
    const char* notInstalledSymbol;
    const char* installedTitle;
    const char* notInstalledTitle;
    const char* installedBody;
    const char* notInstalledBody;
    const char* howToBody;
    const char* primaryButtonTitle;
    const char* installingButtonTitle;
    const char* reinstallButtonTitle;
    const char* installedDetail;
};

constexpr InstallationRowKeys helperKeys{"hammer.circle.fill", "Onboarding.PacketLoggerInstalledTitle", "Onboarding.PacketLoggerRequiredTitle",
                                         "Onboarding.PacketLoggerInstalledBody", "Onboarding.PacketLoggerRequiredBody",
                                         "Onboarding.PacketLoggerBody", "Onboarding.InstallPacketLoggerButton",
                                         "Onboarding.InstallingHelperStatus", "Onboarding.ReinstallHelperButton",
                                         "Onboarding.PacketLoggerInstalledDetail"};
constexpr InstallationRowKeys driverKeys{"mic.circle.fill", "Onboarding.AudioDriverInstalledTitle", "Onboarding.AudioDriverRequiredTitle",
                                         "Onboarding.AudioDriverInstalledBody", "Onboarding.AudioDriverRequiredBody",
                                         "Onboarding.AudioDriverBody", "Onboarding.InstallAudioDriverButton",
                                         "Onboarding.InstallingAudioDriverStatus", "Onboarding.ReinstallAudioDriverButton",
                                         "Onboarding.AudioDriverInstalledDetail"};

InstallationRow installationRow(const InstallationRowKeys& keys, QColor accent, bool installed, bool installing,
                                std::function<void()> action) {
    return {installed ? "checkmark.shield.fill" : keys.notInstalledSymbol, accent, installed, localized(keys.installedTitle),
            localized(keys.notInstalledTitle), localized(keys.installedBody), localized(keys.notInstalledBody), localized(keys.howToBody),
            localized(keys.primaryButtonTitle), localized(keys.installingButtonTitle), localized(keys.reinstallButtonTitle),
            localized(keys.installedDetail), installing, std::move(action)};
}

}  // namespace

std::vector<InstallationRow> EnhanceYourSetupSection::rows() const {
    return {
        installationRow(helperKeys, permissioncolors::orange(), isHelperInstalled, isInstallingHelper, onInstallHelper),
        installationRow(driverKeys, permissioncolors::orange(), isAudioDriverInstalled, isInstallingDriver, onInstallDriver),
    };
}

}  // namespace prefalda
