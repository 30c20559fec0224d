/*
 * Feeds scripted summaries to the model behind the console's step feed and checks which rows it
 * shows. The feed starts from a seeded row, and the identity of a summary decides what follows: a
 * new one moves the current row up, ends it and drops the row above, while the current one changes
 * the row in place. So at most two rows are visible and the upper one is not live.
 */
#include <mireluneoverlays/console/AutomationConsoleStepFeedModel.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using mireluneoverlays::AutomationConsoleProgressState;
using mireluneoverlays::AutomationConsoleProgressSummary;
using mireluneoverlays::AutomationConsoleStepFeedModel;
using State = AutomationConsoleProgressState;

struct FeedCase {
    const char* name;
    std::vector<AutomationConsoleProgressSummary> summaries;
    // "<row> <text> live|done", rows named A, B, … in the order their steps were created.
    std::vector<std::string> visible;
};

TEST(AutomationConsoleStepFeedTest, SummariesMoveTheRowsUpOrChangeThemInPlace) {
    const std::vector<FeedCase> cases = {
        {"an initializing summary keeps the seeded row", {{"initializing", "Preparing", State::running}}, {"A Preparing live"}},
        {"another identity at once shows two rows", {{"turn-1", "Open Notes", State::running}}, {"A Starting… done", "B Open Notes live"}},
        {"a new identity drops the upper row",
         {{"turn-1", "Open Notes", State::running}, {"turn-2", "Type the text", State::running}},
         {"B Open Notes done", "C Type the text live"}},
        {"completing under the same identity changes the row in place",
         {{"turn-1", "Open Notes", State::running}, {"turn-1", "Opened Notes", State::complete}},
         {"A Starting… done", "B Opened Notes done"}},
        {"a working step that moves up reads Done",
         {{"turn-1", "Working…", State::running}, {"turn-2", "Click", State::running}},
         {"B Done done", "C Click live"}},
        {"a finished new step that reads Working… reads Done",
         {{"turn-1", "Click", State::running}, {"final-3", "Working…", State::complete}},
         {"B Click done", "C Done done"}},
        {"a live step keeps Working… while it runs", {{"turn-1", "Working…", State::running}}, {"A Starting… done", "B Working… live"}},
        {"idle is not live", {{"turn-1", "Waiting", State::idle}}, {"A Starting… done", "B Waiting done"}},
    };
    for (const FeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        AutomationConsoleStepFeedModel feed("Starting…");
        feed.seedIfNeeded();
        // Seeding twice must leave one row; the size check also guards the access to the active
        // step below.
        feed.seedIfNeeded();
        ASSERT_EQ(feed.visibleSteps().size(), 1u);
        std::map<base::UUID, char> names;
        const auto name = [&](const base::UUID& id) {
            // Letters are given at first sight and kept in the map after a row is dropped, so a
            // replaced row cannot pass for the old one even if its text is the same.
            if (!names.contains(id)) names.emplace(id, char('A' + names.size()));
            return names.at(id);
        };
        name(feed.active()->id);
        for (const auto& summary : c.summaries) {
            feed.applySummary(summary);
            // Naming after each summary is needed because a row can be gone by the end. In the
            // case with turn-1 and turn-2 the seeded row A is dropped; naming at the end would
            // call the remaining rows A and B instead of B and C.
            for (const auto& step : feed.visibleSteps()) name(step.id);
        }
        std::vector<std::string> visible;
        for (const auto& step : feed.visibleSteps()) visible.push_back(std::string(1, name(step.id)) + " " + step.text + (step.isLive ? " live" : " done"));
        EXPECT_EQ(visible, c.visible);
        if (feed.older()) {
            EXPECT_FALSE(feed.older()->isLive);
        }
    }
}

TEST(AutomationConsoleStepFeedTest, ApplyingSeedsAnUnseededFeedFirst) {
    AutomationConsoleStepFeedModel feed("Starting…");
    EXPECT_TRUE(feed.visibleSteps().empty());
    // The seeded row goes in before the summary is applied, so even the first summary counts as an
    // advance and finds an older row above it. Repeating it then changes nothing, and a new text
    // under the same identity is an update in place.
    EXPECT_EQ(feed.applySummary({"turn-1", "Open", State::running}), AutomationConsoleStepFeedModel::Change::advanced);
    EXPECT_TRUE(feed.didSeed());
    EXPECT_EQ(feed.older()->identity, "initializing");
    EXPECT_EQ(feed.applySummary({"turn-1", "Open", State::running}), AutomationConsoleStepFeedModel::Change::none);
    EXPECT_EQ(feed.applySummary({"turn-1", "Opened", State::running}), AutomationConsoleStepFeedModel::Change::updatedInPlace);
}

TEST(AutomationConsoleStepFeedTest, RowMetricsFollowThePanelFontSize) {
    struct Case {
        double panelFontSize, rowFont, icon, row, feed;
    };
    // The row font is one point below the panel size but at least 11, so 9 gives 11 and not 8. The
    // feed height is two rows plus a gap of 7: 2 x 18 + 7 = 43 and 2 x 29 + 7 = 65.
    for (const Case& c : {Case{13, 12, 13, 18, 43}, Case{21, 20, 21, 29, 65}, Case{9, 11, 13, 18, 43}}) {
        SCOPED_TRACE(c.panelFontSize);
        EXPECT_EQ(AutomationConsoleStepFeedModel::rowFontSize(c.panelFontSize), c.rowFont);
        EXPECT_EQ(AutomationConsoleStepFeedModel::iconSize(c.panelFontSize), c.icon);
        EXPECT_DOUBLE_EQ(AutomationConsoleStepFeedModel::rowHeight(c.panelFontSize), c.row);
        EXPECT_DOUBLE_EQ(AutomationConsoleStepFeedModel::feedHeight(c.panelFontSize), c.feed);
    }
}

}  // namespace
