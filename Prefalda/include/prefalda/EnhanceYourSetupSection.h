#pragma once

#include <prefalda/InstallationRow.h>

#include <functional>
#include <string>
#include <vector>

namespace prefalda {

// The pairing step's optional components, fed from the assistant's flags and actions. The
// Bluetooth logging profile is a configuration of another system that Linux has no form of, so
// it is not offered.
struct EnhanceYourSetupSection {
    bool isHelperInstalled = false;
    bool isAudioDriverInstalled = false;
    bool isInstallingHelper = false;
    bool isInstallingDriver = false;
    std::function<void()> onInstallHelper;
    std::function<void()> onInstallDriver;

    // The packet-logger helper and the audio plug-in, in that order.
    std::vector<InstallationRow> rows() const;
};

}  // namespace prefalda
