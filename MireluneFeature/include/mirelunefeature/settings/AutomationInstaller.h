#pragma once

#include <keelbase/automation/AIAutomationMethod.h>
#include <keelbase/automation/AutomationDependencyStatus.h>
#include <keelbase/settings/SonatraSettings.h>
#include <keyvarn/ShortcutKey.h>

#include <base/Base64.h>

#include <optional>
#include <string>
#include <vector>

namespace mirelunefeature::bridge {

// What the installer runs in a terminal for a method's outside tool, by the tool's readiness,
// and the title its log lines use. Script automation has no installer.
struct AutomationInstallerRow {
    std::string title;
    std::vector<std::string> commands;
    friend bool operator==(const AutomationInstallerRow&, const AutomationInstallerRow&) = default;
};
std::optional<AutomationInstallerRow> automationInstallerRow(keelbase::AIAutomationMethod method, keelbase::AutomationDependencyReadiness readiness);

// The terminal's command: the lines run by sh one after another, then the user's shell, so the
// window stays open. The text is one argument: nothing in it is escaped or interpreted twice.
std::vector<std::string> installerTerminalCommand(const std::vector<std::string>& commands);

// Whether the method has a language model to use: its section's model, else the default prompt
// model, else the default automation model, with a provider and an id; a configuration of that
// provider counts unless it is notConfigured, and none counts as configured.
bool isAIAutomationMethodConfigured(keelbase::AIAutomationMethod method, const keelbase::SonatraSettings& settings);

// The stored toggle shortcut; none when nothing is stored or it does not decode.
std::optional<keyvarn::ShortcutKey> decodedToggleShortcut(const std::optional<base::Bytes>& stored);

}  // namespace mirelunefeature::bridge
