#pragma once

#include <string>

namespace sonatrasettings {

// The history pages' navigation texts, with English of their own where the table has none.
// Each is looked up once and kept for the process.
namespace VoiceHistorySettingsStrings::Navigation {

const std::string& activityGroupTitle();  // "Activity" without an entry
const std::string& historyTitle();        // "History"
const std::string& statsTitle();          // "Stats"

}  // namespace VoiceHistorySettingsStrings::Navigation

}  // namespace sonatrasettings
