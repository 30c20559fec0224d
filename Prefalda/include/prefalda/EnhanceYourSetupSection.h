#pragma once

#include <prefalda/InstallationRow.h>

#include <functional>
#include <string>
#include <vector>

namespace prefalda {

// The pairing step's three optional components, fed from the assistant's flags and actions.
struct EnhanceYourSetupSection {
    bool isBluetoothProfileInstalled = false;
    bool isHelperInstalled = false;
    bool isAudioDriverInstalled = false;
    bool isInstallingProfile = false;
    bool isInstallingHelper = false;
    bool isInstallingDriver = false;
    std::function<void()> onInstallProfile;
    std::function<void()> onInstallHelper;
    std::function<void()> onInstallDriver;
    // The profile card's settings button; Linux has no settings page for profiles, so none.
    std::optional<std::string> profileSettingsURL;

    // The logging profile, the packet-logger helper and the audio plug-in, in that order.
    std::vector<InstallationRow> rows() const;
};

}  // namespace prefalda
