/*
 * Keeps the fixed facts of each settings section in one table and answers from it. The lookups
 * index the table by the section's numeric value, so the table and the enumeration must keep the
 * same order. Titles are the exception: they are fetched on each call from the navigation helpers
 * of the libraries concerned. The sidebar is put together by group number, and its activity group
 * is left out while voice history is off.
 */
#include <mirelunesettings/SettingsSection.h>

#include <padquillsettings/PadquillSettingsNavigation.h>
#include <prefalda/PrefaldaNavigation.h>
#include <tappelinsettings/TappelinSettingsNavigation.h>

#include <algorithm>

namespace mirelunesettings {
namespace {

using Voice = sonatrasettings::SonatraSettingsNavigation::Section;

struct SectionRow {
    SettingsSection section;
    const char* icon;
    // A key for sectionsOfGroup(), not a position: history and stats, with 4, stand in the table
    // before the AI sections, with 3, yet the sidebar puts the AI group first.
    int group;
    const char* screenName;
    // Filled for a section shown in the shared Sonatra container, empty for one that has a page of
    // its own.
    std::optional<Voice> voice;
};

// One row per section, in the sections' order.
constexpr std::array<SectionRow, 12> sectionRows{{
    {SettingsSection::general, prefalda::PrefaldaNavigation::generalIcon, 1, "settings_general", std::nullopt},
    {SettingsSection::siriRemote, padquillsettings::PadquillSettingsNavigation::icon, 1, "settings_siri_remote", std::nullopt},
    {SettingsSection::tappelin, tappelinsettings::TappelinSettingsNavigation::icon, 1, "settings_tappelin", std::nullopt},
    {SettingsSection::recognitionModels, "waveform.badge.mic", 2, "settings_recognition_models", Voice::recognitionModels},
    {SettingsSection::dictation, "mic.badge.plus", 2, "settings_dictation", Voice::dictation},
    {SettingsSection::polish, "text.badge.checkmark", 2, "settings_polish", Voice::polish},
    {SettingsSection::overlay, "rectangle.inset.filled", 2, "settings_overlay", Voice::overlay},
    {SettingsSection::history, "clock.arrow.circlepath", 4, "settings_history", Voice::history},
    {SettingsSection::stats, "chart.xyaxis.line", 4, "settings_stats", Voice::stats},
    {SettingsSection::aiProviders, "sparkles", 3, "settings_ai_providers", Voice::aiProviders},
    {SettingsSection::aiAutomation, "cursorarrow.motionlines", 3, "settings_ai_automation", Voice::aiAutomation},
    {SettingsSection::about, prefalda::PrefaldaNavigation::aboutIcon, 5, "settings_about", std::nullopt},
}};

// The index is not checked, so the section's value must lie between 0 and 11. A section added in
// the middle of the enumeration needs its row at the same place, or the later ones get a
// neighbour's facts.
const SectionRow& row(SettingsSection section) { return sectionRows[static_cast<std::size_t>(section)]; }

std::vector<SettingsSection> sectionsOfGroup(int group) {
    std::vector<SettingsSection> sections;
    for (const auto& entry : sectionRows)
        if (entry.group == group) sections.push_back(entry.section);
    return sections;
}

}  // namespace

namespace SettingsSections {

// Built from the table on the first call and kept from then on, so the returned reference stays
// valid.
const std::array<SettingsSection, 12>& allCases() {
    static const auto cases = [] {
        std::array<SettingsSection, 12> all{};
        std::transform(sectionRows.begin(), sectionRows.end(), all.begin(), [](const SectionRow& entry) { return entry.section; });
        return all;
    }();
    return cases;
}

std::string title(SettingsSection section) {
    // Voice sections are settled here, which leaves four for the switch; its default stands for
    // about.
    if (const auto voice = row(section).voice) return sonatrasettings::SonatraSettingsNavigation::title(*voice);
    switch (section) {
    case SettingsSection::general: return prefalda::PrefaldaNavigation::generalTitle();
    case SettingsSection::siriRemote: return padquillsettings::PadquillSettingsNavigation::title();
    case SettingsSection::tappelin: return tappelinsettings::TappelinSettingsNavigation::title();
    default: return prefalda::PrefaldaNavigation::aboutTitle();
    }
}

const char* icon(SettingsSection section) { return row(section).icon; }
int group(SettingsSection section) { return row(section).group; }
std::optional<Voice> sonatraSettingsSection(SettingsSection section) { return row(section).voice; }

SettingsSection section(keelbase::SettingsDeepLink deepLink) {
    switch (deepLink) {
    case keelbase::SettingsDeepLink::general: return SettingsSection::general;
    case keelbase::SettingsDeepLink::siriRemote: return SettingsSection::siriRemote;
    case keelbase::SettingsDeepLink::tappelin: return SettingsSection::tappelin;
    }
    // Reached for a value that is none of the enumerators, such as one made by a cast.
    return SettingsSection::general;
}

// An empty result makes sidebarGroups() drop the whole group, so no header stands over a bare
// list.
std::vector<SettingsSection> visibleActivitySections(bool voiceOperationHistoryEnabled) {
    return voiceOperationHistoryEnabled ? sectionsOfGroup(4) : std::vector<SettingsSection>{};
}

// With history on, this gives five groups of 3, 4, 2, 2 and 1 sections, twelve in all; with
// history off, four groups and ten sections. A group whose header is empty gets no header row in
// the sidebar.
std::vector<SettingsSectionGroup> sidebarGroups(bool voiceOperationHistoryEnabled) {
    namespace Navigation = sonatrasettings::SonatraSettingsNavigation;
    std::vector<SettingsSectionGroup> groups{
        {std::nullopt, sectionsOfGroup(1)},
        {Navigation::speechRecognitionGroupTitle(), sectionsOfGroup(2)},
        {Navigation::aiGroupTitle(), sectionsOfGroup(3)},
    };
    if (auto activity = visibleActivitySections(voiceOperationHistoryEnabled); !activity.empty())
        groups.push_back({Navigation::activityGroupTitle(), std::move(activity)});
    groups.push_back({std::nullopt, sectionsOfGroup(5)});
    return groups;
}

}  // namespace SettingsSections

std::string SettingsAnalyticsScreen::screenName() const { return row(section).screenName; }

}  // namespace mirelunesettings
