#include <mirelune/StatusMenuModel.h>

#include <mirelune/ShellDashboard.h>

#include <keelbase/settings/MireluneUpdateAvailabilityStore.h>
#include <keelbase/settings/SonatraDefaults.h>
#include <keyvarn/ModifierFlags.h>
#include <mirelunestorage/AppPrivacySettings.h>
#include <mirelunestorage/VoiceOperationHistoryOpenFailure.h>

#include <base/RawValues.h>
#include <base/Text.h>
#include <platform/Scheduler.h>
#include <platform/UserDefaults.h>
#include <platform/ui/Appearance.h>

#include <algorithm>

namespace mirelune::StatusMenuModel {

namespace {

using keelbase::AIAutomationMethod;
using keelbase::AutomationDependencyReadiness;

std::string batteryImage(int level) {
    if (level >= 90) return "battery.100";
    if (level >= 65) return "battery.75";
    if (level >= 40) return "battery.50";
    if (level >= 15) return "battery.25";
    return "battery.0";
}

std::vector<keelbase::AudioInputDevice> systemMicrophones(const ShellDashboard& model) {
    auto devices = model.transcriptionInputDevices();
    std::erase_if(devices, [](const auto& device) { return device.kind != keelbase::AudioInputRouteKind::systemMicrophone; });
    return devices;
}

const keelbase::AIAutomationSectionConfiguration& section(const keelbase::AIAutomationConfiguration& configuration,
                                                           AIAutomationMethod method) {
    switch (method) {
    case AIAutomationMethod::computerUse: return configuration.computerUse;
    case AIAutomationMethod::browserUse: return configuration.browserUse;
    default: return configuration.scriptAutomation;
    }
}

StatusMenuEntry parent(const std::string& title, const std::string& image, std::vector<StatusMenuEntry> submenu) {
    return {.title = title, .image = image, .submenu = std::move(submenu)};
}

StatusMenuEntry disabled(const std::string& title) { return {.title = title, .isEnabled = false}; }

}  // namespace

std::string menuTitle(const std::string& title) {
    if (base::graphemeCount(title) <= maxMenuItemTitleLength) return title;
    return base::graphemePrefix(title, maxMenuItemTitleLength - 3) + "...";
}

std::vector<StatusMenuEntry> build(ShellDashboard& model, const platform::UserDefaults& defaults) {
    using platform::ui::localized;
    std::vector<StatusMenuEntry> menu;
    menu.push_back({.title = localized("App.SettingsMenuTitle"),
                    .image = "gearshape",
                    .shortcut = StatusMenuShortcut{",", keyvarn::ModifierFlags::control},
                    .action = StatusMenuAction::openSettings});
    menu.push_back(StatusMenuEntry::separator());
    menu.push_back(batteryMenuItem(model.siriRemoteBatteryLevel()));
    if (auto failure = historyOpenFailureMenuItem(model.voiceOperationHistoryOpenFailure())) menu.push_back(std::move(*failure));
    if (auto failure = historySaveFailureMenuItem(model.voiceOperationHistorySaveFailure())) menu.push_back(std::move(*failure));
    if (const auto version = keelbase::MireluneUpdateAvailabilityStore::availableVersion(defaults)) {
        menu.push_back({.title = localized("StatusBar.UpdateToVersionFormat", {*version}),
                        .image = "arrow.down.circle.fill",
                        .imageDescription = localized("StatusBar.UpdateAvailableDescription"),
                        .action = StatusMenuAction::installAvailableUpdate});
    }
    menu.push_back(StatusMenuEntry::separator());
    menu.push_back(microphonePriorityMenuItem(model));
    menu.push_back(asrModelsMenuItem(model));
    menu.push_back(StatusMenuEntry::separator());
    menu.push_back(tappelinMenuItem(model));
    if (auto automation = aiAutomationMenuItem(model, defaults)) menu.push_back(std::move(*automation));
    menu.push_back(StatusMenuEntry::separator());
    menu.push_back({.title = localized("StatusBar.QuitMenuTitle"),
                    .shortcut = StatusMenuShortcut{"q", keyvarn::ModifierFlags::control},
                    .action = StatusMenuAction::quitApp});
    return menu;
}

std::optional<StatusMenuEntry> historySaveFailureMenuItem(const std::optional<std::string>& reason) {
    using platform::ui::localized;
    if (!reason) return std::nullopt;
    return StatusMenuEntry{.title = localized("StatusBar.HistoryNotSavedFormat", {*reason}),
                           .image = "exclamationmark.triangle.fill",
                           .imageDescription = localized("StatusBar.HistoryNotSavedDescription"),
                           .isEnabled = false};
}

std::optional<StatusMenuEntry> historyOpenFailureMenuItem(const std::optional<std::string>& reason) {
    using platform::ui::localized;
    if (!reason) return std::nullopt;
    return StatusMenuEntry{.title = mirelunestorage::voiceOperationHistoryOpenFailureText(*reason),
                           .image = "exclamationmark.triangle.fill",
                           .imageDescription = localized("StatusBar.HistoryNotOpenedDescription"),
                           .isEnabled = false};
}

StatusMenuEntry batteryMenuItem(std::optional<int> level) {
    using platform::ui::localized;
    StatusMenuEntry item{.imageDescription = localized("StatusBar.BatteryImageDescription"),
                         .action = StatusMenuAction::openSiriRemoteSettings};
    if (level) {
        item.title = localized("StatusBar.BatteryLevelFormat", {std::to_string(*level)});
        item.image = batteryImage(*level);
    } else {
        item.title = localized("StatusBar.BatteryUnknownTitle");
        item.image = "battery.0";
    }
    return item;
}

StatusMenuEntry microphonePriorityMenuItem(const ShellDashboard& model) {
    const auto devices = systemMicrophones(model);
    if (devices.empty()) return parent("Microphone Priority", "mic", {disabled("No microphone input found")});
    const auto selected = model.sonatraSettings().selectedTranscriptionInputDeviceID;
    std::vector<StatusMenuEntry> items{
        {.title = menuTitle(automaticMicrophoneTitle(devices)),
         .image = "mic.badge.plus",
         .isOn = !selected.has_value(),
         .action = StatusMenuAction::selectAutomaticMicrophone},
        StatusMenuEntry::separator(),
    };
    for (const auto& device : devices) {
        const bool on = selected == device.uid;
        items.push_back({.title = menuTitle(device.name),
                         .image = on ? "mic.fill" : "mic",
                         .isOn = on,
                         .action = StatusMenuAction::selectMicrophone,
                         .representedObject = device.uid});
    }
    return parent("Microphone Priority", "mic", std::move(items));
}

std::string automaticMicrophoneTitle(const std::vector<keelbase::AudioInputDevice>& systemDevices) {
    if (systemDevices.empty()) return "Auto-detect";
    const auto preferred = std::find_if(systemDevices.begin(), systemDevices.end(), [](const auto& device) { return device.isPreferred; });
    return "Auto-detect (" + (preferred != systemDevices.end() ? preferred->name : systemDevices.front().name) + ")";
}

StatusMenuEntry asrModelsMenuItem(const ShellDashboard& model) {
    const auto rows = installedLocalASRProviders(model);
    if (rows.empty()) return parent("ASR Models", "speaker.wave.2.bubble", {disabled("No installed ASR models")});
    const auto selected = model.sonatraSettings().selectedTranscriptionProviderID;
    const auto loaded = model.loadedLocalModelIDs();
    std::vector<StatusMenuEntry> items;
    for (const auto& row : rows) {
        const bool isLoaded = std::find(loaded.begin(), loaded.end(), row.backend.localModel()->id) != loaded.end();
        items.push_back({.title = menuTitle(row.name),
                         .image = isLoaded ? "memorychip" : "waveform",
                         .isOn = selected == row.id,
                         .action = StatusMenuAction::selectASRModel,
                         .representedObject = row.id});
    }
    if (!loaded.empty()) {
        items.push_back(StatusMenuEntry::separator());
        items.push_back({.title = menuTitle("Unload (" + model.loadedLocalModelsMemoryFormatted() + ")"),
                         .image = "memorychip",
                         .action = StatusMenuAction::unloadASRModels});
    }
    return parent("ASR Models", "speaker.wave.2.bubble", std::move(items));
}

std::vector<keelbase::TranscriptionProviderDescriptor> installedLocalASRProviders(const ShellDashboard& model) {
    std::vector<keelbase::TranscriptionProviderDescriptor> rows;
    for (const auto& row : keelbase::SonatraDefaults::transcriptionProviders()) {
        if (canSelectASRProvider(row, model)) rows.push_back(row);
    }
    return rows;
}

bool canSelectASRProvider(const keelbase::TranscriptionProviderDescriptor& row, const ShellDashboard& model) {
    const auto* local = row.backend.localModel();
    if (!local || local->artifactFormat == keelbase::LocalTranscriptionArtifactFormat::unknown) return false;
    const auto states = model.localTranscriptionModelStates();
    const auto state = states.find(local->id);
    return state != states.end() && state->second.isDownloaded;
}

std::optional<StatusMenuShortcut> menuShortcut(const std::optional<keyvarn::ShortcutKey>& shortcut) {
    if (!shortcut) return std::nullopt;
    const auto key = shortcut->menuItemKeyEquivalent();
    if (!key || key->empty()) return std::nullopt;
    return StatusMenuShortcut{*key, shortcut->menuItemModifierMask()};
}

StatusMenuEntry tappelinMenuItem(const ShellDashboard& model) {
    return {.title = platform::ui::localized("StatusBar.ToggleTappelinTitle"),
            .image = "keyboard",
            .isOn = model.isTappelinActive(),
            .shortcut = menuShortcut(model.tappelinToggleShortcut()),
            .action = StatusMenuAction::toggleTappelin};
}

keelbase::AutomationDependencyStatus automationDependencyStatus(AIAutomationMethod method, const ShellDashboard& model) {
    if (method == AIAutomationMethod::scriptAutomation) {
        keelbase::AutomationDependencyStatus ready;
        ready.readiness = AutomationDependencyReadiness::ready;
        ready.lastCheckedAt = platform::Scheduler::shared().now();
        return ready;
    }
    const auto live = method == AIAutomationMethod::computerUse ? model.computerUseAutomationStatus() : model.browserUseAutomationStatus();
    if (live.readiness != AutomationDependencyReadiness::unknown) return live;
    return section(model.sonatraSettings().automationConfiguration, method).dependencyStatus;
}

std::optional<StatusMenuEntry> aiAutomationMenuItem(ShellDashboard& model, const platform::UserDefaults& defaults) {
    if (!mirelunestorage::AppPrivacySettings::allowsAIAutomation(defaults)) return std::nullopt;
    const auto methods = keelbase::configurableMethods();
    for (const auto method : methods) {
        if (automationDependencyStatus(method, model).readiness == AutomationDependencyReadiness::unknown) {
            model.recheckAutomationDependencyStatus(method, false);
        }
    }
    std::vector<StatusMenuEntry> items;
    for (const auto method : methods) {
        if (!model.isAIAutomationMethodConfigured(method)) continue;
        const bool needsTools = method != AIAutomationMethod::scriptAutomation;
        if (needsTools && automationDependencyStatus(method, model).readiness != AutomationDependencyReadiness::ready) continue;
        items.push_back(aiAutomationMethodMenuItem(method, model));
    }
    if (items.empty()) return std::nullopt;
    return parent(platform::ui::localized("StatusBar.AIAutomationMenuTitle"), "sparkles", std::move(items));
}

StatusMenuEntry aiAutomationMethodMenuItem(AIAutomationMethod method, const ShellDashboard& model) {
    static constexpr struct {
        AIAutomationMethod method;
        const char* title;
        const char* image;
    } rows[] = {
        {AIAutomationMethod::computerUse, "Computer Use", "desktopcomputer"},
        {AIAutomationMethod::browserUse, "Browser Use", "globe"},
        {AIAutomationMethod::scriptAutomation, "Script Automation", "terminal"},
    };
    const auto row = std::find_if(std::begin(rows), std::end(rows), [&](const auto& candidate) { return candidate.method == method; });
    return {.title = row->title,
            .image = row->image,
            .shortcut = menuShortcut(section(model.sonatraSettings().automationConfiguration, method).shortcut),
            .action = StatusMenuAction::triggerAIAutomation,
            .representedObject = std::string(base::rawValue(method))};
}

}  // namespace mirelune::StatusMenuModel
