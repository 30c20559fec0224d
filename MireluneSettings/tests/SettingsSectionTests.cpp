/*
 * Pins the fixed tables behind the settings sidebar: each section's place, screen name, icon and
 * group, its voice page counterpart, the deep links that lead to it, and the sidebar groups with
 * and without history. The tests call SettingsSections directly, with no window or view model, and
 * share no state. The two that compare texts with the page libraries' own make the widget
 * application first.
 */
#include <mirelunesettings/SettingsSection.h>

#include <tappelinsettings/TappelinSettingsNavigation.h>

#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

#include <set>

namespace mirelunesettings {
namespace {

using S = SettingsSection;
using Voice = sonatrasettings::SonatraSettingsNavigation::Section;

TEST(SettingsSectionTest, EverySectionHasItsRow) {
    struct Case {
        S section;
        const char* screen;
        const char* icon;
        int group;
    };
    // The rows follow allCases(), not the sidebar: the groups run 1, 2, 4, 3, 5, since history and
    // stats come before the AI sections here but after them on screen. A new section needs its row
    // at the same index as in allCases().
    const Case cases[] = {
        {S::general, "settings_general", "gearshape", 1},
        {S::siriRemote, "settings_siri_remote", "appletvremote.gen4", 1},
        {S::tappelin, "settings_tappelin", "keyboard.macwindow", 1},
        {S::recognitionModels, "settings_recognition_models", "waveform.badge.mic", 2},
        {S::dictation, "settings_dictation", "mic.badge.plus", 2},
        {S::polish, "settings_polish", "text.badge.checkmark", 2},
        {S::overlay, "settings_overlay", "rectangle.inset.filled", 2},
        {S::history, "settings_history", "clock.arrow.circlepath", 4},
        {S::stats, "settings_stats", "chart.xyaxis.line", 4},
        {S::aiProviders, "settings_ai_providers", "sparkles", 3},
        {S::aiAutomation, "settings_ai_automation", "cursorarrow.motionlines", 3},
        {S::about, "settings_about", "info.circle", 5},
    };
    // Fatal, because the loop below indexes allCases() by this table's length and would read past
    // the end of a shorter list.
    ASSERT_EQ(SettingsSections::allCases().size(), std::size(cases));
    std::set<std::string> screens;
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const auto& c = cases[index];
        EXPECT_EQ(SettingsSections::allCases()[index], c.section) << "in the table's order";
        EXPECT_EQ(SettingsAnalyticsScreen{c.section}.screenName(), c.screen);
        EXPECT_STREQ(SettingsSections::icon(c.section), c.icon);
        EXPECT_EQ(SettingsSections::group(c.section), c.group);
        EXPECT_FALSE(SettingsSections::title(c.section).empty()) << c.screen;
        screens.insert(c.screen);
    }
    // A set drops repeats, so two equal names among the twelve would leave eleven.
    EXPECT_EQ(screens.size(), std::size(cases)) << "no two sections share a screen name";
}

TEST(SettingsSectionTest, TitlesComeFromThePagesLibraries) {
    platform::ui::testing::ensureWidgetApplication();
    EXPECT_EQ(SettingsSections::title(S::tappelin), tappelinsettings::TappelinSettingsNavigation::title());
    EXPECT_EQ(SettingsSections::title(S::aiProviders), sonatrasettings::SonatraSettingsNavigation::title(Voice::aiProviders));
}

TEST(SettingsSectionTest, TheEightVoiceSectionsMapInOrder) {
    std::vector<Voice> mapped;
    // A section without a voice counterpart gives an empty optional and is skipped. The eight that
    // remain must equal the voice library's own list, order included, so a section moved in only
    // one of the two lists fails here.
    for (const auto section : SettingsSections::allCases())
        if (const auto voice = SettingsSections::sonatraSettingsSection(section)) mapped.push_back(*voice);
    EXPECT_EQ(mapped, sonatrasettings::SonatraSettingsNavigation::allCases());
    for (const auto section : {S::general, S::siriRemote, S::tappelin, S::about})
        EXPECT_FALSE(SettingsSections::sonatraSettingsSection(section)) << SettingsAnalyticsScreen{section}.screenName();
    EXPECT_EQ(SettingsSections::sonatraSettingsSection(S::history), Voice::history);
    EXPECT_EQ(SettingsSections::sonatraSettingsSection(S::aiAutomation), Voice::aiAutomation);
}

TEST(SettingsSectionTest, DeepLinksReachOnlyTheFirstThree) {
    EXPECT_EQ(SettingsSections::section(keelbase::SettingsDeepLink::general), S::general);
    EXPECT_EQ(SettingsSections::section(keelbase::SettingsDeepLink::siriRemote), S::siriRemote);
    EXPECT_EQ(SettingsSections::section(keelbase::SettingsDeepLink::tappelin), S::tappelin);
}

TEST(SettingsSectionTest, SidebarGroupsPutAIBeforeActivity) {
    platform::ui::testing::ensureWidgetApplication();
    namespace Navigation = sonatrasettings::SonatraSettingsNavigation;
    const std::vector<SettingsSectionGroup> withoutHistory{
        {std::nullopt, {S::general, S::siriRemote, S::tappelin}},
        {Navigation::speechRecognitionGroupTitle(), {S::recognitionModels, S::dictation, S::polish, S::overlay}},
        {Navigation::aiGroupTitle(), {S::aiProviders, S::aiAutomation}},
        {std::nullopt, {S::about}},
    };
    EXPECT_EQ(SettingsSections::sidebarGroups(false), withoutHistory);
    auto withHistory = withoutHistory;
    // Index 3 is the place of the about group, so the activity group goes in before it: fourth of
    // five, right after AI at index 2.
    withHistory.insert(withHistory.begin() + 3, {Navigation::activityGroupTitle(), {S::history, S::stats}});
    EXPECT_EQ(SettingsSections::sidebarGroups(true), withHistory);
    EXPECT_TRUE(SettingsSections::visibleActivitySections(false).empty());
}

}  // namespace
}  // namespace mirelunesettings
