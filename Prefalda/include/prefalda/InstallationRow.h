#pragma once

#include <QColor>

#include <functional>
#include <optional>
#include <string>

namespace prefalda {

// One optional component's card: its texts already looked up, its two flags, and its actions.
struct InstallationRow {
    enum class State { available, installing, installed, reinstalling };

    std::string symbol;
    QColor accentColor;
    bool isInstalled = false;
    std::string installedTitle;
    std::string notInstalledTitle;
    std::string installedBody;
    std::string notInstalledBody;
    std::string howToBody;
    std::string primaryButtonTitle;
    std::string installingButtonTitle;
    std::string reinstallButtonTitle;
    std::string installedDetail;
    bool isInstalling = false;
    std::function<void()> onInstall;

    State state() const;
    const std::string& title() const { return isInstalled ? installedTitle : notInstalledTitle; }
    const std::string& body() const { return isInstalled ? installedBody : notInstalledBody; }
    // The badge: "granted" on green while installed, else "optional" on the secondary colour.
    std::string statusBadgeText() const;
    // The install button's title; it is disabled while an install runs.
    const std::string& installButtonTitle() const { return isInstalling ? installingButtonTitle : primaryButtonTitle; }
    bool isInstallButtonEnabled() const { return !isInstalling; }
};

}  // namespace prefalda
