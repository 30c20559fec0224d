#pragma once

#include <sonatrasettings/SonatraSettingsNavigation.h>

#include <keelbase/presentation/SettingsDeepLink.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace mirelunesettings {

// The pages of the settings window, in their own order (the sidebar groups them differently).
enum class SettingsSection {
    general,
    siriRemote,
    tappelin,
    recognitionModels,
    dictation,
    polish,
    overlay,
    history,
    stats,
    aiProviders,
    aiAutomation,
    about,
};

// One group of the sidebar: its header (none for the first and the last) and its sections.
struct SettingsSectionGroup {
    std::optional<std::string> header;
    std::vector<SettingsSection> sections;
    friend bool operator==(const SettingsSectionGroup&, const SettingsSectionGroup&) = default;
};

// What the window knows of each section: fixed tables, no window system.
namespace SettingsSections {

const std::array<SettingsSection, 12>& allCases();
// The localised title, from the library that owns the page.
std::string title(SettingsSection section);
// The symbol name.
const char* icon(SettingsSection section);
// 1 to 5, the group's place in the sidebar.
int group(SettingsSection section);
// The voice AI page of the eight voice sections; none for the other four.
std::optional<sonatrasettings::SonatraSettingsNavigation::Section> sonatraSettingsSection(SettingsSection section);
SettingsSection section(keelbase::SettingsDeepLink deepLink);
// history and stats while the voice history is kept, else none.
std::vector<SettingsSection> visibleActivitySections(bool voiceOperationHistoryEnabled);
// The sidebar's groups in their order, the AI group before the activity group, which is left
// out while it has no sections.
std::vector<SettingsSectionGroup> sidebarGroups(bool voiceOperationHistoryEnabled);

}  // namespace SettingsSections

// The name under which showing a section is reported to usage analytics.
struct SettingsAnalyticsScreen {
    SettingsSection section;
    // "settings_" and the section in lower snake case.
    std::string screenName() const;
};

}  // namespace mirelunesettings
