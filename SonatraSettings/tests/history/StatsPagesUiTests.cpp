/*
 * Drives the statistics page with mouse clicks, scrolling and clock steps against a fake model and
 * checks what it shows. Each test plants entries relative to the manual scheduler's time, or sets
 * a failure in the model, and only then creates the page, which loads what its range needs. Later
 * steps act on the same page, and results are read from its sections and from the calls the model
 * recorded. Motion is reduced by default, and the word cloud test switches it back on.
 */
#include "../WidgetApplicationFirst.h"
#include "HistoryTestClock.h"

#include <sonatrasettings/history/StatsChartsSection.h>
#include <sonatrasettings/history/StatsModelRankingSection.h>
#include <sonatrasettings/history/StatsSettingsPage.h>
#include <sonatrasettings/history/StatsWordCloudSection.h>
#include <sonatrasettings/testing/FakeModelHarness.h>
#include <sonatrasettings/testing/GeneratedHistory.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/ui/Appearance.h>

#include <base/NumberFormatter.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

using historytests::calendarOf;
using historytests::wallClock;

const std::string statsPageZone = "America/New_York";

class StatsPagesUiTest : public ::testing::Test {
protected:
    // The settings made here are global, not part of the page, so they must be in force before a
    // test creates one, and the destructor has to undo them for the tests that follow.
    StatsPagesUiTest() {
        base::setNumberFormatLocale("en_US");
        platform::ui::setReduceMotionOverride(true);
    }
    ~StatsPagesUiTest() override {
        base::setNumberFormatLocale("");
        platform::ui::setReduceMotionOverride(std::nullopt);
    }
    testing::FakeSonatraSettingsModel& model() { return harness_.model(); }
    std::size_t calls(const char* name) { return model().callsNamed(name).size(); }
    // Events are processed once after showing, so that layout and geometry are settled before a
    // test clicks or measures. The caller owns the page, which goes away before the fixture's
    // model and scheduler do.
    std::unique_ptr<StatsSettingsPage> shownPage() {
        auto page = std::make_unique<StatsSettingsPage>(model(), calendar_);
        page->resize(900, 800);
        page->show();
        QApplication::processEvents();
        return page;
    }
    // Finds the button by its visible text, so a changed caption fails here by name. Events are
    // processed after the click so that its effects have arrived before the caller checks them.
    void clickDialogButton(StatsSettingsPage& page, const QString& text) {
        ASSERT_TRUE(page.resetDialog());
        for (auto* button : page.resetDialog()->buttons()) {
            if (button->text() == text) {
                QTest::mouseClick(button, Qt::LeftButton);
                QApplication::processEvents();
                return;
            }
        }
        FAIL() << "no button " << text.toStdString();
    }

    // First member, so the application is there before the others are built and until they are
    // gone.
    testing::WidgetApplicationFirst application_;
    const base::Calendar calendar_ = calendarOf(statsPageZone);
    // Wednesday 10:00.
    platform::testing::ManualScheduler scheduler_{wallClock(statsPageZone, "2026-11-11 10:00")};
    platform::testing::ScopedSharedScheduler sharedScheduler_{scheduler_};
    testing::FakeModelHarness harness_;
};

TEST_F(StatsPagesUiTest, EveryEntryOfTheRangeCountsAndTheRangesFollowThePicker) {
    // 250 entries of this week, 20 minutes apart, then 150 of last month.
    auto entries = testing::generatedHistoryEntries(250, scheduler_.now(), 1200);
    for (auto& older : testing::generatedHistoryEntries(150, wallClock(statsPageZone, "2026-10-20 12:00"), 600)) entries.push_back(older);
    harness_.plantHistoryEntries(entries);
    const auto page = shownPage();
    EXPECT_EQ(page->timeRange(), StatsTimeRange::week);
    EXPECT_EQ(calls("refreshVoiceOperationHistoryEntries"), 1u);
    EXPECT_EQ(page->timeFilteredEntries().size(), 250u);
    EXPECT_EQ(page->summary().dailyPoints.size(), 7u);
    // Three pages: the entries reach back past the week's start only in the third.
    EXPECT_EQ(calls("loadMoreVoiceOperationHistoryEntries"), 2u);
    std::int64_t counted = 0;
    // Each entry must fall into exactly one day of the chart, so the daily counts add up to the
    // entries listed.
    for (const auto& day : page->summary().dailyPoints) counted += day.entryCount;
    EXPECT_EQ(counted, 250);

    QTest::mouseClick(page->rangeButton(StatsTimeRange::today), Qt::LeftButton);
    EXPECT_EQ(page->timeRange(), StatsTimeRange::today);
    EXPECT_EQ(page->timeFilteredEntries().size(), 31u);  // 10:00 back to 00:00 every 20 minutes
    EXPECT_EQ(page->charts()->usageChart()->chartLayout().points.size(), 1u);

    QTest::mouseClick(page->rangeButton(StatsTimeRange::month), Qt::LeftButton);
    EXPECT_EQ(page->timeFilteredEntries().size(), 400u);
    // These 30 days contain 1 November, when New York's clocks go back. Days are calendar days, so
    // the 25-hour one neither adds a point nor drops one.
    EXPECT_EQ(page->summary().dailyPoints.size(), 30u);
    EXPECT_EQ(page->charts()->volumeChart()->chartLayout().points.size(), 30u);
}

TEST_F(StatsPagesUiTest, AnEmptyHistoryShowsZerosAndPlaceholders) {
    const auto page = shownPage();
    // Totals are zero without entries, but an average of nothing has no value, so those cards show
    // dashes.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Input / output Words", "0 / 0"}, {"Avg Duration", "--"}, {"Avg WPM", "--"}, {"Avg LLM Latency", "--"}};
    EXPECT_EQ(page->cards(), expected);
    EXPECT_TRUE(page->wordCloud()->topWords().empty());
    EXPECT_TRUE(page->ranking()->asrPanel()->points().empty());
    EXPECT_EQ(page->charts()->usageChart()->chartLayout().yUpperBound, 1);
}

// A history that cannot be opened has no figures to show: zeros would say it was never used. The
// page says why instead, until an opening succeeds.
TEST_F(StatsPagesUiTest, AHistoryThatCannotBeOpenedShowsWhyInsteadOfFigures) {
    model().update([](auto& live) { live.historyOpenFailure = "the disk is full"; });
    const auto page = shownPage();
    // Reads the four groups of figures afresh on each call, so the same check serves before and
    // after the failure is lifted.
    const auto figuresShown = [&] {
        return std::vector<bool>{page->showsCards(), page->wordCloud()->isVisibleTo(page.get()), page->ranking()->isVisibleTo(page.get()),
                                 page->charts()->isVisibleTo(page.get())};
    };
    EXPECT_TRUE(page->openFailureNotice()->isVisibleTo(page.get()));
    EXPECT_EQ(page->openFailureNotice()->text(), "The history cannot be opened: the disk is full");
    EXPECT_EQ(figuresShown(), std::vector<bool>(4, false));
    // Resetting stays on offer even though there are no figures to see.
    EXPECT_TRUE(page->resetButton()->isVisibleTo(page.get()));

    // The page hears of the change from the model and switches over without being rebuilt. The
    // history is now open and empty, so zeros are the right answer.
    model().update([](auto& live) { live.historyOpenFailure.reset(); });
    EXPECT_FALSE(page->openFailureNotice()->isVisibleTo(page.get()));
    EXPECT_EQ(figuresShown(), std::vector<bool>(4, true));
    EXPECT_EQ(page->cards()[0].second, "0 / 0");
}

TEST_F(StatsPagesUiTest, TheResetDialogCancelsOrClearsTheHistory) {
    harness_.plantHistoryEntries(testing::generatedHistoryEntries(12, scheduler_.now(), 600));
    const auto page = shownPage();
    QTest::mouseClick(page->resetButton(), Qt::LeftButton);
    // The click has returned while the dialog is still up, so it runs without a nested event loop;
    // otherwise the test would hang here.
    ASSERT_TRUE(page->resetDialog());
    EXPECT_EQ(page->resetDialog()->text(), "Reset statistics?");
    EXPECT_EQ(page->resetDialog()->windowModality(), Qt::WindowModal);
    clickDialogButton(*page, "Cancel");
    // Both the stored entries and the recorded calls are checked, since cancelling must not even
    // ask the model to clear.
    EXPECT_EQ(model().storedHistoryCount(), 12u);
    EXPECT_EQ(calls("clearAllVoiceOperationHistory"), 0u);

    QTest::mouseClick(page->resetButton(), Qt::LeftButton);
    clickDialogButton(*page, "Reset Statistics");
    EXPECT_EQ(calls("clearAllVoiceOperationHistory"), 1u);
    EXPECT_EQ(model().storedHistoryCount(), 0u);
    EXPECT_EQ(page->cards()[0].second, "0 / 0");

    // A page made anew starts at the week again.
    page->setTimeRange(StatsTimeRange::month);
    const auto again = shownPage();
    EXPECT_EQ(again->timeRange(), StatsTimeRange::week);
    EXPECT_TRUE(again->rangeButton(StatsTimeRange::week)->isChecked());
}

TEST_F(StatsPagesUiTest, RankingPanelsFadeAnEdgeOnlyWhileRowsLieBeyondIt) {
    std::vector<keelbase::VoiceOperationHistoryEntry> entries;
    // Twenty different models with one use each give twenty rows, more than the panel can show at
    // once. No LLM model is set, so the other panel stays empty.
    for (int model = 0; model < 20; ++model) {
        auto entry = historytests::entryAt(scheduler_.now().addingSeconds(-60.0 * model));
        entry.asrModelID = "whisper-" + std::to_string(model);
        entries.push_back(entry);
    }
    harness_.plantHistoryEntries(entries);
    const auto page = shownPage();
    auto* panel = page->ranking()->asrPanel();
    auto* bar = panel->scrollArea()->verticalScrollBar();
    // If all rows fitted, there would be no edge to fade and the checks below would mean nothing.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(panel->scrollEdges(), (ScrollEdges{false, true}));
    // One step from the top is enough for rows to lie beyond both edges.
    bar->setValue(1);
    EXPECT_EQ(panel->scrollEdges(), (ScrollEdges{true, true}));
    bar->setValue(bar->maximum());
    EXPECT_EQ(panel->scrollEdges(), (ScrollEdges{true, false}));
    EXPECT_TRUE(page->ranking()->llmPanel()->points().empty());

    // Every bar fills the row: one use each.
    for (const auto& rect : panel->barRects()) EXPECT_EQ(rect.width(), panel->barRects().front().width());
}

TEST_F(StatsPagesUiTest, WordsAppearByRankAndOnlyAnAppearedWordTakesTheHover) {
    // The fixture's reduced motion would leave no time in which a word has yet to appear.
    platform::ui::setReduceMotionOverride(false);
    std::string text;
    for (int word = 0; word < 32; ++word) {
        // Word 0 is used 32 times, the next 31, and so on down to once, so no two tie and the
        // ranking is certain. The second letter is needed because 32 words exceed the alphabet:
        // word 0 is "wordaa", word 27 "wordbb".
        for (int use = 0; use < 32 - word; ++use) text += "word" + std::string(1, static_cast<char>('a' + word % 26)) + std::string(1, static_cast<char>('a' + word / 26)) + " ";
    }
    harness_.plantHistoryEntries({historytests::entryAt(scheduler_.now(), text)});
    const auto page = shownPage();
    auto* cloud = page->wordCloud();
    ASSERT_EQ(cloud->topWords().size(), 32u);
    auto rects = cloud->tokenRects();
    const auto lastWord = cloud->topWords().back().word;
    // The last word in rank appears last. The clock has not moved, so its place is known but it
    // must not react yet.
    QTest::mouseMove(cloud, rects.back().center().toPoint());
    EXPECT_FALSE(cloud->hoveredWord());
    EXPECT_FALSE(cloud->calloutRect());

    // Time passes only through this call, and 1.1 seconds are enough for the last word to have
    // appeared.
    scheduler_.advance(platform::Duration{1.1});
    EXPECT_TRUE(cloud->hasAppeared(lastWord));
    rects = cloud->tokenRects();
    QTest::mouseMove(cloud, rects.front().center().toPoint() + QPoint(1, 0));
    EXPECT_EQ(cloud->hoveredWord(), cloud->topWords().front().word);
    ASSERT_TRUE(cloud->calloutRect());
    // The callout sits centred above its word with a gap of 2 between them.
    EXPECT_NEAR(cloud->calloutRect()->bottom(), rects.front().top() - 2, 1e-9);
    EXPECT_NEAR(cloud->calloutRect()->center().x(), rects.front().center().x(), 1e-9);
}

}  // namespace
}  // namespace sonatrasettings
