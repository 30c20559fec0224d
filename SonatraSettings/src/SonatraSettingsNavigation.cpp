/*
 * Supplies the settings navigation with the title and icon of each section, the order of the
 * sections and the three groups they fall into. One constant table holds the title key and icon
 * per section, and title and icon both index it by the numeric value of the enum. Texts are looked
 * up on first use and kept in function statics, so callers get references that stay valid, and a
 * later change of language does not alter them.
 */
#include <sonatrasettings/SonatraSettingsNavigation.h>
#include <sonatrasettings/VoiceHistorySettingsStrings.h>

#include "SonatraSettingsStrings.h"

#include <array>

namespace sonatrasettings::SonatraSettingsNavigation {
namespace {

struct SectionRow {
    Section section;
    const char* titleKey;  // null: the title comes from VoiceHistorySettingsStrings
    const char* icon;
};

// The row order must match the numeric values of Section, since that value is used as an index
// with no check: a section of value 4 reads the fifth row, here history. allCases takes its order
// from the rows too.
constexpr std::array<SectionRow, 8> sectionRows = {{
    {Section::recognitionModels, "Navigation.RecognitionModelsTitle", "waveform.badge.mic"},
    {Section::dictation, "Navigation.DictationTitle", "mic.badge.plus"},
    {Section::polish, "Navigation.RewriteTitle", "text.badge.checkmark"},
    {Section::overlay, "Navigation.OverlayTitle", "rectangle.inset.filled"},
    {Section::history, nullptr, "clock.arrow.circlepath"},
    {Section::stats, nullptr, "chart.xyaxis.line"},
    {Section::aiProviders, "Navigation.AIProvidersTitle", "sparkles"},
    {Section::aiAutomation, "Navigation.AIAutomationTitle", "cursorarrow.motionlines"},
}};

const SectionRow& rowOf(Section section) { return sectionRows[static_cast<std::size_t>(section)]; }

std::string sectionTitle(const SectionRow& row) {
    // These two rows have a null titleKey, and a string_view cannot be built from a null pointer,
    // so they must return before the last line. A further row with a null key needs its own case
    // here.
    if (row.section == Section::history) return VoiceHistorySettingsStrings::Navigation::historyTitle();
    if (row.section == Section::stats) return VoiceHistorySettingsStrings::Navigation::statsTitle();
    return localized(row.titleKey);
}

}  // namespace

const std::string& title(Section section) {
    // All the titles are looked up together on the first call, and C++ runs this initialization
    // once even when threads race for it.
    static const std::array<std::string, sectionRows.size()> titles = [] {
        std::array<std::string, sectionRows.size()> all;
        for (std::size_t i = 0; i < sectionRows.size(); ++i) all[i] = sectionTitle(sectionRows[i]);
        return all;
    }();
    return titles[static_cast<std::size_t>(section)];
}

const char* icon(Section section) { return rowOf(section).icon; }

const std::vector<Section>& allCases() {
    static const std::vector<Section> cases = [] {
        std::vector<Section> all;
        for (const auto& row : sectionRows) all.push_back(row.section);
        return all;
    }();
    return cases;
}

// The groups are written out by hand and not derived from the table: 4 + 2 + 2 sections cover its
// eight rows once each. A new section has to join a group as well as sectionRows.
const std::vector<Section>& speechRecognitionSections() {
    static const std::vector<Section> sections = {Section::recognitionModels, Section::dictation, Section::polish, Section::overlay};
    return sections;
}

const std::vector<Section>& activitySections() {
    static const std::vector<Section> sections = {Section::history, Section::stats};
    return sections;
}

const std::vector<Section>& aiSections() {
    static const std::vector<Section> sections = {Section::aiProviders, Section::aiAutomation};
    return sections;
}

const std::string& speechRecognitionGroupTitle() {
    static const std::string text = localized("Navigation.SpeechRecognitionGroupTitle");
    return text;
}

const std::string& activityGroupTitle() { return VoiceHistorySettingsStrings::Navigation::activityGroupTitle(); }

const std::string& aiGroupTitle() {
    static const std::string text = localized("Navigation.AIGroupTitle");
    return text;
}

const std::string& debuggerTitle() {
    static const std::string text = localized("Toolbar.RecognitionDebuggerTitle");
    return text;
}

const std::string& debuggerHelp() {
    static const std::string text = localized("Toolbar.RecognitionDebuggerHelp");
    return text;
}

}  // namespace sonatrasettings::SonatraSettingsNavigation
