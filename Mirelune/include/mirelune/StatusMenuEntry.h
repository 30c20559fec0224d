#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mirelune {

enum class StatusMenuAction {
    none,
    openSettings,
    openSiriRemoteSettings,
    installAvailableUpdate,
    selectAutomaticMicrophone,
    selectMicrophone,
    selectASRModel,
    unloadASRModels,
    toggleTappelin,
    triggerAIAutomation,
    quitApp,
};

// A key equivalent: one character and the stored modifier bits (keyvarn::ModifierFlags).
struct StatusMenuShortcut {
    std::string key;
    std::uint64_t modifierMask = 0;
    friend bool operator==(const StatusMenuShortcut&, const StatusMenuShortcut&) = default;
};

// One line of the status menu: a separator, an item, or a parent whose submenu carries its title.
struct StatusMenuEntry {
    bool isSeparator = false;
    std::string title;
    std::string image;
    std::string imageDescription;
    bool isEnabled = true;
    bool isOn = false;
    std::optional<StatusMenuShortcut> shortcut;
    StatusMenuAction action = StatusMenuAction::none;
    std::optional<std::string> representedObject;
    std::vector<StatusMenuEntry> submenu;

    static StatusMenuEntry separator() { return StatusMenuEntry{.isSeparator = true}; }
    friend bool operator==(const StatusMenuEntry&, const StatusMenuEntry&) = default;
};

}  // namespace mirelune
