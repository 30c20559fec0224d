/*
 * Exercises the font picker's logic without any widgets: filtering and sorting family names, the
 * open and closed state with its search text, and the row to scroll to. The filter and the sort
 * are static and work on lists given by the tests. The last test instead compares the real family
 * list with the output of fc-list.
 */
#include <sonatrasettings/overlay/FontPickerView.h>

#include "WidgetApplicationFirst.h"

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace sonatrasettings {
namespace {

using Families = std::vector<std::string>;

TEST(FontPickerViewTest, TheSearchKeepsFamiliesHoldingItsCharactersInOrder) {
    const Families families = {"System", "Arial", "Arial Black", "Courier New", "Helvetica", "Helvetica Neue", "Menlo", "Zapfino", "Élan"};
    struct Case {
        const char* search;
        Families expected;
    };
    // A family matches when the typed characters occur in it in the same order, with gaps allowed
    // and case ignored: \"hlv\" finds H-e-l-v in Helvetica. A lone space is searched for, not
    // trimmed, and a plain \"e\" does not match \"É\".
    const std::vector<Case> cases = {
        {"", families},
        {"sys", {"System"}},
        {"hlv", {"Helvetica", "Helvetica Neue"}},
        {"ARIAL", {"Arial", "Arial Black"}},
        {" ", {"Arial Black", "Courier New", "Helvetica Neue"}},
        {"qqq", {}},
        {"e", {"System", "Courier New", "Helvetica", "Helvetica Neue", "Menlo"}},
        {"é", {"Élan"}},
    };
    for (const auto& c : cases) EXPECT_EQ(FontPickerView::filteredFontFamilies(families, c.search), c.expected) << "'" << c.search << "'";
}

TEST(FontPickerViewTest, FamiliesSortByCodePointsWithSystemFirst) {
    const std::string decomposed = "E\xCC\x81lan";  // E and a combining acute: "Élan" once normalised
    struct Case {
        const char* name;
        Families installed, expected;
    };
    // Z (0x5A) sorts before a (0x61). Compared raw, the decomposed name would start with E (0x45)
    // and precede Zed; normalised it starts with É (0xC9) and follows it. The result still holds
    // the name's original bytes.
    const std::vector<Case> cases = {
        {"upper case before lower case", {"banana", "Zapfino", "apple", "Arial"}, {"System", "Arial", "Zapfino", "apple", "banana"}},
        {"System first whatever the sort says", {"Arial", "Abadi"}, {"System", "Abadi", "Arial"}},
        {"normalised before comparing", {"\xC3\x89tude", decomposed, "Zed"}, {"System", "Zed", decomposed, "\xC3\x89tude"}},
    };
    for (const auto& c : cases) EXPECT_EQ(FontPickerView::sortedFontFamilies(c.installed), c.expected) << c.name;
}

TEST(FontPickerViewTest, PickingWritesAndClosesAndAnyClosingClearsTheSearch) {
    std::string chosen = "Menlo";
    // The binding writes straight into chosen, which is declared first so that it outlives the
    // view.
    FontPickerView view("Font Family", platform::ui::Binding<std::string>::over(chosen));
    view.present();
    view.setSearchText("ar");
    view.pick("Arial");
    EXPECT_EQ(chosen, "Arial");
    EXPECT_FALSE(view.isPresented());
    EXPECT_EQ(view.searchText(), "");
    view.present();
    view.setSearchText("x");
    // Closing without a pick must clear the search too.
    view.setPresented(false);
    EXPECT_EQ(view.searchText(), "");

    const Families families = {"System", "Arial", "Menlo"};
    struct Case {
        std::string selection;
        std::optional<std::size_t> row;
    };
    // chosen is changed directly, so the view has to read its binding on each call. A selection
    // missing from the list gives no row instead of falling back to row 0.
    for (const auto& c : std::vector<Case>{{"Arial", 1}, {"System", 0}, {"Gone", std::nullopt}, {"", std::nullopt}}) {
        chosen = c.selection;
        EXPECT_EQ(view.rowToCentre(families), c.row) << c.selection;
    }
}

TEST(FontFamiliesIntegrationTest, ListsSystemThenEveryFamilyFontconfigKnows) {
    testing::WidgetApplicationFirst application;
    const auto result = platform::testing::runCommand("fc-list : family");
    ASSERT_EQ(result.exitStatus, 0) << result.output;
    const auto& families = FontPickerView::fontFamilies();
    ASSERT_FALSE(families.empty());
    EXPECT_EQ(families.front(), "System");
    const std::set<std::string> listed(families.begin() + 1, families.end());
    std::istringstream lines(result.output);
    std::size_t checked = 0;
    for (std::string line; std::getline(lines, line);) {
        // fc-list separates a font's alternative family names with commas, and the first one is
        // checked. Without a comma, find gives npos and substr keeps the whole line.
        const std::string first = line.substr(0, line.find(','));
        if (first.empty()) continue;
        EXPECT_TRUE(listed.contains(first)) << first;
        ++checked;
    }
    // Guards against the loop passing merely because there was nothing to compare.
    EXPECT_GT(checked, 0u);
    EXPECT_TRUE(listed.contains("DejaVu Sans"));
    EXPECT_EQ(&families, &FontPickerView::fontFamilies()) << "built once";
}

}  // namespace
}  // namespace sonatrasettings
