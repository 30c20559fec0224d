/*
 * Checks two building blocks of the provider page: how text is split into matched and unmatched
 * runs for search highlighting, and how an option row lays out its title, help text and trailing
 * control. The splitting cases are a plain table run through scoutlane::splitText and need no
 * window. The row test works on real widgets, so it sets up the widget application first and reads
 * geometry after the row has been shown.
 */
#include <sonatrasettings/aiproviders/SettingsOptionRow.h>

#include <scoutlane/TextSegment.h>

#include <platform/ui/TextMeasurer.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <set>

namespace sonatrasettings {
namespace {

// A segment without its ID, so that expected results can be written as plain lists and compared
// with ==.
struct TextRun {
    std::string text;
    bool isMatch;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Drops the segment IDs after checking that they are unique: a repeated ID would leave the set
// smaller than the list of runs.
std::vector<TextRun> runsOf(std::string_view text, const std::vector<std::string>& terms) {
    std::vector<TextRun> runs;
    std::set<long long> ids;
    for (const auto& segment : scoutlane::splitText(text, terms)) {
        runs.push_back({segment.text, segment.isMatch});
        ids.insert(segment.id);
    }
    EXPECT_EQ(ids.size(), runs.size()) << "ids tell the segments of one result apart";
    return runs;
}

// The highlighting the model names and the key rows share is Scoutlane's; these are the cases
// the page relies on.
TEST(SearchHighlightTest, SplitsTextIntoMatchedRuns) {
    struct Case {
        const char* label;
        std::string text;
        std::vector<std::string> terms;
        std::vector<TextRun> runs;
    };
    // Adjacent matches join, so aa found at 0 and 2 in aaaa gives one run. In abcdef, bcd takes
    // positions 1 to 3, and cde, which overlaps it, does not stretch the match to e. The term a2b
    // is no substring of alpha-2-beta, so its characters are matched in order, at 0, 6 and 8.
    const Case cases[] = {
        {"blank terms are no terms", "gpt-4o", {"", "  \n"}, {{"gpt-4o", false}}},
        {"an empty text", "", {"gpt"}, {{"", false}}},
        {"the text's own case", "ALPHA-one", {"alpha"}, {{"ALPHA", true}, {"-one", false}}},
        {"blanks around a term", "ALPHA-one", {"  alpha \n"}, {{"ALPHA", true}, {"-one", false}}},
        {"repeated occurrences merge", "aaaa", {"aa"}, {{"aaaa", true}}},
        {"an overlap adds nothing", "abcdef", {"bcd", "cde"}, {{"a", false}, {"bcd", true}, {"ef", false}}},
        {"fuzzy", "alpha-2-beta", {"a2b"},
         {{"a", true}, {"lpha-", false}, {"2", true}, {"-", false}, {"b", true}, {"eta", false}}},
        {"fuzzy skipped", "alpha", {"zq"}, {{"alpha", false}}},
        {"accents are not folded", "café", {"e"}, {{"café", false}}},
        {"a repeated term", "alpha", {"al", "al"}, {{"al", true}, {"pha", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(runsOf(c.text, c.terms), c.runs);
    }
}

TEST(SettingsOptionRowUiTest, TitleHelpAndTrailingControl) {
    platform::ui::testing::ensureWidgetApplication();
    // Created without a parent; the row adopts it, as the parentWidget() check shows, and so
    // deletes it too.
    auto* field = new QLineEdit;
    SettingsOptionRow plain("API Key", std::nullopt, field);
    EXPECT_EQ(plain.titleLabel()->text(), "API Key");
    EXPECT_EQ(plain.titleLabel()->font().pointSizeF(), platform::ui::qFont(platform::ui::FontSpec::system(13)).pointSizeF());
    EXPECT_EQ(plain.descriptionLabel(), nullptr);
    EXPECT_EQ(plain.content(), field);
    EXPECT_EQ(field->parentWidget(), &plain);
    EXPECT_EQ(plain.layout()->contentsMargins(), QMargins(20, 10, 20, 10));
    EXPECT_EQ(plain.layout()->spacing(), 16);

    SettingsOptionRow described("Model", std::string("Used for polishing"), new QLineEdit);
    ASSERT_NE(described.descriptionLabel(), nullptr);
    EXPECT_EQ(described.descriptionLabel()->text(), "Used for polishing");
    EXPECT_EQ(described.descriptionLabel()->font().pointSizeF(), platform::ui::qFont(platform::ui::FontSpec::system(11)).pointSizeF());

    plain.resize(500, plain.sizeHint().height());
    plain.show();
    QApplication::processEvents();
    // QRect::right() is the last pixel inside the rectangle. With a width of 500 and a right
    // margin of 20 that is 479, hence the extra 1.
    EXPECT_EQ(field->geometry().right(), 500 - 20 - 1) << "the control sits at the trailing edge";
    // One pixel of slack covers the rounding of a centre when the two heights differ by an odd
    // number.
    EXPECT_NEAR(field->geometry().center().y(), plain.titleLabel()->geometry().center().y(), 1) << "centred against the title";
}

}  // namespace
}  // namespace sonatrasettings
