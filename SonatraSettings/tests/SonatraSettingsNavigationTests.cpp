/*
 * Checks the order, grouping, titles and icons of the settings sections, and when their texts are
 * read. Titles come from a string table through the Localizer and are kept from their first read
 * in a process, which decides how the tests are built. TableFolder swaps in another table for the
 * length of a scope. The test for missing entries needs a process of its own, while the test for a
 * later table change reads the titles first on purpose.
 */
#include <sonatrasettings/SonatraSettingsNavigation.h>
#include <sonatrasettings/VoiceHistorySettingsStrings.h>

#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/Testing.h>

#include <base/Localizer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace sonatrasettings {
namespace {

namespace Navigation = SonatraSettingsNavigation;
using Section = Navigation::Section;

// A resources folder whose table holds `contents`; the Localizer reads it from then on.
class TableFolder {
public:
    // The order matters: the folder and its table exist before the environment variable points
    // there, and the reset comes last so that the next lookup finds them. The stream is a
    // temporary, closed at the end of its statement, so the contents are on disk by then.
    explicit TableFolder(const std::string& contents) {
        std::filesystem::create_directories(folder_.path() / "SonatraSettings");
        std::ofstream(folder_.path() / "SonatraSettings" / "Localizable.json") << contents;
        environment_.emplace("MIRELUNE_RESOURCES_DIR", folder_.path().string());
        base::Localizer::resetForTesting();
    }
    // The body runs before the members go. They are then destroyed in reverse order, the
    // environment setting before the folder it names.
    ~TableFolder() { base::Localizer::resetForTesting(); }

private:
    platform::testing::TemporaryDirectory folder_;
    // Optional so that the variable is set in the constructor body, after the table is written,
    // and not during member initialisation.
    std::optional<platform::testing::ScopedEnvironment> environment_;
};

TEST(SonatraSettingsNavigation, EightSectionsInOrderEachInExactlyOneGroup) {
    const std::vector<Section> expected = {Section::recognitionModels, Section::dictation, Section::polish,      Section::overlay,
                                           Section::history,           Section::stats,     Section::aiProviders, Section::aiAutomation};
    EXPECT_EQ(Navigation::allCases(), expected);
    std::vector<Section> grouped;
    // The groups are joined in display order and compared with the full list, so a section that is
    // missing, repeated or moved to another place makes the test fail.
    for (const auto* group : {&Navigation::speechRecognitionSections(), &Navigation::activitySections(), &Navigation::aiSections()})
        grouped.insert(grouped.end(), group->begin(), group->end());
    EXPECT_EQ(grouped, expected) << "the groups hold every case once, in order";
}

TEST(SonatraSettingsNavigation, TitlesAndSymbolsComeFromTheTable) {
    struct Case {
        Section section;
        const char* title;
        const char* icon;
    };
    const Case cases[] = {
        {Section::recognitionModels, "Recognition Models", "waveform.badge.mic"},
        {Section::dictation, "Dictation", "mic.badge.plus"},
        {Section::polish, "Rewrite", "text.badge.checkmark"},
        {Section::overlay, "Overlay", "rectangle.inset.filled"},
        {Section::history, "History", "clock.arrow.circlepath"},
        {Section::stats, "Stats", "chart.xyaxis.line"},
        {Section::aiProviders, "AI Providers", "sparkles"},
        {Section::aiAutomation, "AI Automation", "cursorarrow.motionlines"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Navigation::title(c.section), c.title);
        // The icon is a C string, so its characters are compared and not its address.
        EXPECT_STREQ(Navigation::icon(c.section), c.icon);
    }
    EXPECT_EQ(Navigation::speechRecognitionGroupTitle(), "Speech Recognition");
    EXPECT_EQ(Navigation::activityGroupTitle(), "Activity");
    EXPECT_EQ(Navigation::aiGroupTitle(), "AI");
    EXPECT_EQ(Navigation::debuggerTitle(), "Recognition Debugger");
    EXPECT_STREQ(Navigation::debuggerIcon, "ladybug");
}

// The texts are kept from their first read in a process: this one reads them first in its own.
struct NavigationTextsFirstRead : ::testing::Test {};

// In a shared process an earlier test could already have read the real titles, and the empty table
// would then change nothing.
MIRELUNE_OWN_PROCESS_TEST_F(SonatraSettingsNavigation, NavigationTextsFirstRead,
                            WithoutEntriesTheHistoryTextsFallBackToEnglishAndTheOthersShowTheirKeys) {
    TableFolder empty("{}");
    // The history, stats and activity texts bring an English fallback along; the four checked at
    // the end have none, so their lookup key is what appears.
    EXPECT_EQ(Navigation::title(Section::history), "History");
    EXPECT_EQ(Navigation::title(Section::stats), "Stats");
    EXPECT_EQ(Navigation::activityGroupTitle(), "Activity");
    EXPECT_EQ(VoiceHistorySettingsStrings::Navigation::historyTitle(), "History");
    EXPECT_EQ(Navigation::title(Section::polish), "Navigation.RewriteTitle");
    EXPECT_EQ(Navigation::title(Section::aiProviders), "Navigation.AIProvidersTitle");
    EXPECT_EQ(Navigation::speechRecognitionGroupTitle(), "Navigation.SpeechRecognitionGroupTitle");
    EXPECT_EQ(Navigation::debuggerHelp(), "Toolbar.RecognitionDebuggerHelp");
}

TEST(SonatraSettingsNavigation, ATableChangedAfterTheFirstReadChangesNoTitle) {
    // These three reads must come before the German table is put in place, since they are what
    // fixes the texts. Reversed, "Einblendung" could become the kept title and the test would
    // prove nothing.
    const std::string overlay = Navigation::title(Section::overlay);
    const std::string history = Navigation::title(Section::history);
    const std::string group = Navigation::aiGroupTitle();
    TableFolder german(R"({"Navigation.OverlayTitle": "Einblendung", "Navigation.HistoryTitle": "Verlauf", "Navigation.AIGroupTitle": "KI"})");
    EXPECT_EQ(Navigation::title(Section::overlay), overlay);
    EXPECT_EQ(Navigation::title(Section::history), history);
    EXPECT_EQ(Navigation::aiGroupTitle(), group);
}

}  // namespace
}  // namespace sonatrasettings
