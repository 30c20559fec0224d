#pragma once

#include <mirelune/StatusMenuEntry.h>

#include <keelbase/audio/AudioInputDevice.h>
#include <keelbase/automation/AIAutomationMethod.h>
#include <keelbase/automation/AutomationDependencyStatus.h>
#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>
#include <keyvarn/ShortcutKey.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class UserDefaults;
}

namespace mirelune {

class ShellDashboard;

// The status menu as it stands at one click, built from the dashboard's state of that moment.
namespace StatusMenuModel {

inline constexpr std::size_t maxMenuItemTitleLength = 30;

// A data title longer than 30 characters becomes its first 27 and "...".
std::string menuTitle(const std::string& title);

// The whole menu, in order. Methods whose readiness is not known yet are asked to check again
// (the answer shows in a later menu).
std::vector<StatusMenuEntry> build(ShellDashboard& model, const platform::UserDefaults& defaults);

StatusMenuEntry batteryMenuItem(std::optional<int> level);
// While the history's saves fail: a disabled line that says so, with the reason.
std::optional<StatusMenuEntry> historySaveFailureMenuItem(const std::optional<std::string>& reason);
// While the history cannot be opened: a disabled line that says so, with the reason.
std::optional<StatusMenuEntry> historyOpenFailureMenuItem(const std::optional<std::string>& reason);
StatusMenuEntry microphonePriorityMenuItem(const ShellDashboard& model);
StatusMenuEntry asrModelsMenuItem(const ShellDashboard& model);
StatusMenuEntry tappelinMenuItem(const ShellDashboard& model);
std::optional<StatusMenuEntry> aiAutomationMenuItem(ShellDashboard& model, const platform::UserDefaults& defaults);
StatusMenuEntry aiAutomationMethodMenuItem(keelbase::AIAutomationMethod method, const ShellDashboard& model);

std::string automaticMicrophoneTitle(const std::vector<keelbase::AudioInputDevice>& systemDevices);
std::vector<keelbase::TranscriptionProviderDescriptor> installedLocalASRProviders(const ShellDashboard& model);
bool canSelectASRProvider(const keelbase::TranscriptionProviderDescriptor& row, const ShellDashboard& model);
keelbase::AutomationDependencyStatus automationDependencyStatus(keelbase::AIAutomationMethod method, const ShellDashboard& model);
// A stored shortcut as a menu key equivalent; none without a shortcut or a one-character key.
std::optional<StatusMenuShortcut> menuShortcut(const std::optional<keyvarn::ShortcutKey>& shortcut);

}  // namespace StatusMenuModel

}  // namespace mirelune
