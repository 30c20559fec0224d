#pragma once

#include <string>
#include <vector>

namespace sonatrasettings {

// The voice AI pages of the settings window's sidebar, their groups and the debugger entry of
// its toolbar. Every text is looked up once, at its first use, and kept for the process.
namespace SonatraSettingsNavigation {

enum class Section { recognitionModels, dictation, polish, overlay, history, stats, aiProviders, aiAutomation };

const std::string& title(Section section);
// The symbol name.
const char* icon(Section section);

const std::vector<Section>& allCases();
const std::vector<Section>& speechRecognitionSections();
const std::vector<Section>& activitySections();
const std::vector<Section>& aiSections();

const std::string& speechRecognitionGroupTitle();
const std::string& activityGroupTitle();
const std::string& aiGroupTitle();

const std::string& debuggerTitle();
const std::string& debuggerHelp();
inline constexpr const char* debuggerIcon = "ladybug";

}  // namespace SonatraSettingsNavigation

}  // namespace sonatrasettings
