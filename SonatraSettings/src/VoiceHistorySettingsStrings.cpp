/*
 * Looks up three navigation texts in the SonatraSettings table, passing an English text along with
 * each key. Each result is kept in a static from its first use, so the returned references stay
 * valid.
 */
#include <sonatrasettings/VoiceHistorySettingsStrings.h>

#include <base/Localizer.h>

namespace sonatrasettings::VoiceHistorySettingsStrings::Navigation {

const std::string& activityGroupTitle() {
    static const std::string text = base::Localizer::string("SonatraSettings", "Navigation.ActivityGroupTitle", "Activity");
    return text;
}

const std::string& historyTitle() {
    static const std::string text = base::Localizer::string("SonatraSettings", "Navigation.HistoryTitle", "History");
    return text;
}

const std::string& statsTitle() {
    static const std::string text = base::Localizer::string("SonatraSettings", "Navigation.StatsTitle", "Stats");
    return text;
}

}  // namespace sonatrasettings::VoiceHistorySettingsStrings::Navigation
