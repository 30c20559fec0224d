/*
 * Runs the statistics page and the history page as real widgets over a store filled from a JSON
 * fixture, and checks their figures, rows and notices while saving screenshots. Each test builds a
 * page over the harness's model, hands it to showAndSave for both colour schemes, then changes the
 * range, the filter or the model's state and looks again. Time comes from a manual scheduler
 * standing at a fixed instant, so ranges do not depend on the day of the run and animations move
 * only when settle advances it. The figures expected are worked out from the parsed fixture, apart
 * from the page's own sums.
 */
#include "HistoryTestClock.h"

#include <sonatrasettings/history/HistoryEntryRow.h>
#include <sonatrasettings/history/HistorySettingsPage.h>
#include <sonatrasettings/history/StatsChartsSection.h>
#include <sonatrasettings/history/StatsModelRankingSection.h>
#include <sonatrasettings/history/StatsSettingsPage.h>
#include <sonatrasettings/history/StatsWordCloudSection.h>
#include <sonatrasettings/testing/FakeModelHarness.h>

#include <mirelunestorage/StoragePaths.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/InMemoryPasteboard.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Appearance.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/testing/TextContrast.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <base/Json.h>
#include <base/JsonCoding.h>
#include <base/NumberFormatter.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace sonatrasettings {
namespace {

using historytests::calendarOf;
using historytests::wallClock;
using keelbase::VoiceOperationHistoryEntry;
using platform::ui::ColorScheme;

const std::string fixtureZone = "Europe/Berlin";

// The pages over a real history store in a temporary home, on a private X server, saved in
// both appearances for people to look at. The fixture holds 60 operations of the 30 days up to
// 2026-06-10 10:00 in Berlin: English and Chinese, several models, failures and automations.
class HistoryPagesOnXServer : public ::testing::Test {
public:
    // The screen has to hold the largest window shown here, 1000 by 1500.
    static constexpr platform::testing::XServerSetup xServer{"1280x1700x24", false};

protected:
    // The harness and the store are optionals filled here because member initialisers run before
    // this body, and the application must exist before the harness is made. The temporary home is
    // a member already built by then, so the store's path is asked for while that home is in
    // force.
    HistoryPagesOnXServer() {
        platform::ui::testing::ensureWidgetApplication();
        base::setNumberFormatLocale("en_US");
        platform::ui::setReduceMotionOverride(false);
        harness_.emplace();
        store_.emplace(mirelunestorage::StoragePaths::voiceOperationHistoryStoreURL(), *defaults_);
    }
    ~HistoryPagesOnXServer() override {
        platform::ui::setReduceMotionOverride(std::nullopt);
        base::setNumberFormatLocale("");
    }

    // Entries are appended before the model is given the store, so it finds them when it first
    // reads. The parsed list is returned for tests to compute their expectations from, without
    // asking the page or the model.
    std::vector<VoiceOperationHistoryEntry> appendFixture() {
        auto entries = base::parseJson(platform::testing::fixture("history/history-60.json")).get<std::vector<VoiceOperationHistoryEntry>>();
        for (const auto& entry : entries) store_->append(entry);
        harness_->model().useHistoryStore(*store_);
        return entries;
    }

    // Borrows the page for the length of the call: it is placed in a temporary window, captured in
    // light and then dark, and taken out again. A test can therefore call this repeatedly on one
    // page, which keeps its range, filter and hover state in between.
    void showAndSave(QWidget& page, const std::string& name, QSize size) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(&page);
        window.resize(size);
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            platform::ui::FormwellStyle::applyColorScheme(window, scheme);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, platform::testing::hangGuardMilliseconds));
            // Animations must have run out before the capture, or the picture and the measured
            // colours would show a half-finished state.
            settle();
            platform::ui::testing::saveScreenshot(window, name + (scheme == ColorScheme::light ? "-light" : "-dark"));
            // Texts only: the rows' icon buttons have no text and are named by their class.
            for (const auto& text : platform::ui::testing::measureTexts(window)) {
                if (text.text.find("::") != std::string::npos || text.text.starts_with("QAbstractButton")) continue;
                // The same bound of 4.5 applies to small and large text, in both schemes. It is an
                // EXPECT, so one run reports each text that falls short.
                EXPECT_GE(text.contrast, 4.5) << name << ": " << text.text;
            }
        }
        // Adding the page to the layout made the window its parent, and a QWidget deletes its
        // children. The page is a local of the test, so it has to be detached before the window
        // goes out of scope.
        layout->removeWidget(&page);
        page.setParent(nullptr);
    }

    // Moves the manual clock 1.6 seconds in four steps and handles Qt events after each one, so
    // that what a step triggers is processed before the next. That is longer than the 1.1 seconds
    // after which StatsPagesUiTest finds the last word of the cloud shown.
    void settle() {
        for (int i = 0; i < 4; ++i) {
            scheduler_.advance(platform::Duration{0.4});
            QApplication::processEvents();
        }
    }

    // Rectangle j belongs to word j of topWords, which is why both are read with one index. Each
    // rectangle is compared with the ones before it, so the 32 words give 496 pairs and no pair is
    // tested twice.
    static void expectCloudPlaced(const StatsWordCloudSection& cloud) {
        const auto rects = cloud.tokenRects();
        ASSERT_EQ(rects.size(), 32u);
        for (std::size_t j = 0; j < rects.size(); ++j) {
            EXPECT_TRUE(cloud.cloudRect().contains(rects[j])) << cloud.topWords()[j].word;
            for (std::size_t i = 0; i < j; ++i) EXPECT_FALSE(rects[i].intersects(rects[j])) << cloud.topWords()[i].word << " / " << cloud.topWords()[j].word;
        }
    }

    platform::testing::ScopedHome home_;
    // The pages are given a calendar but no current time; they get it from the shared scheduler,
    // which the next member points at this one.
    platform::testing::ManualScheduler scheduler_{wallClock(fixtureZone, "2026-06-10 10:00")};
    platform::testing::ScopedSharedScheduler sharedScheduler_{scheduler_};
    std::optional<testing::FakeModelHarness> harness_;
    // Declared ahead of the store, which is constructed with a reference to it, so that it is
    // destroyed later than the store.
    std::unique_ptr<platform::UserDefaults> defaults_ = platform::testing::inMemoryDefaults();
    std::optional<mirelunestorage::VoiceOperationHistoryStore> store_;
    platform::testing::InMemoryPasteboard pasteboard_;
};

// Goes through one page's life: the week it opens with, the month with a hovered word, then a
// cleared history. The page is never rebuilt, so each step also checks that it follows the change.
MIRELUNE_X_SERVER_TEST_F(HistoryStatsIntegrationTest, HistoryPagesOnXServer, TheStatisticsOfTheWeekAndTheMonth) {
    const auto entries = appendFixture();
    StatsSettingsPage page(harness_->model(), calendarOf(fixtureZone));
    showAndSave(page, "stats-week", {1000, 1500});

    // The chart's days are the week's, marked every second day, with the fixture's entries.
    const auto layout = page.charts()->usageChart()->chartLayout();
    ASSERT_EQ(page.summary().dailyPoints.size(), 7u);
    // The week is today and the six days before it, starting at midnight: 10 June back to 4 June.
    // Entries from the early hours of the 4th still count.
    const auto firstDay = wallClock(fixtureZone, "2026-06-04 00:00");
    EXPECT_EQ(page.summary().dailyPoints.front().date, firstDay);
    std::vector<std::string> dayLabels;
    for (const auto& mark : layout.xMarks) dayLabels.push_back(mark.label);
    EXPECT_EQ(dayLabels, (std::vector<std::string>{"4", "6", "8", "10"}));
    std::size_t inWeek = 0;
    // The comparison adds 1 for an entry in the week and 0 otherwise. The same number must come
    // out of the chart's daily sums and out of the page's list of entries, so none is lost between
    // the two.
    for (const auto& entry : entries) inWeek += entry.createdAt >= firstDay;
    std::int64_t charted = 0;
    for (const auto& day : page.summary().dailyPoints) charted += day.entryCount;
    EXPECT_EQ(static_cast<std::size_t>(charted), inWeek);
    EXPECT_EQ(page.timeFilteredEntries().size(), inWeek);
    expectCloudPlaced(*page.wordCloud());
    EXPECT_FALSE(page.ranking()->asrPanel()->points().empty());
    EXPECT_FALSE(page.ranking()->llmPanel()->points().empty());

    page.setTimeRange(StatsTimeRange::month);
    auto* cloud = page.wordCloud();
    // A word takes the hover only once it has appeared, so the new range's cloud must finish its
    // animation before the pointer event below.
    settle();
    expectCloudPlaced(*cloud);
    EXPECT_EQ(page.timeFilteredEntries().size(), entries.size());
    // Rectangles come in order of rank, so the first is the most used word and the callout must be
    // about that one.
    const auto top = cloud->tokenRects().front();
    // The pointer's move as the window would receive it, without moving the server's pointer.
    QMouseEvent move(QEvent::MouseMove, top.center(), cloud->mapToGlobal(top.center()), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(cloud, &move);
    settle();
    EXPECT_EQ(cloud->hoveredWord(), cloud->topWords().front().word);
    ASSERT_TRUE(cloud->calloutRect());
    // The hover is still set, so the callout is part of this picture and its text goes through the
    // contrast check as well.
    showAndSave(page, "stats-month-hovered", {1000, 1500});
    const auto monthLayout = page.charts()->volumeChart()->chartLayout();
    EXPECT_EQ(monthLayout.points.size(), 30u);
    EXPECT_EQ(monthLayout.xMarks.front().label, "12");  // 2026-05-12, 29 days back

    // Cleared through the model while the page exists: the cloud has to empty and the first card
    // to fall to zeros without a new page.
    harness_->model().clearAllVoiceOperationHistory();
    showAndSave(page, "stats-empty", {1000, 1500});
    EXPECT_TRUE(page.wordCloud()->topWords().empty());
    EXPECT_EQ(page.cards()[0].second, "0 / 0");
}

MIRELUNE_X_SERVER_TEST_F(HistoryStatsIntegrationTest, HistoryPagesOnXServer, TheHistoryWithEveryRowKindTheFailedFilterAndBothEmptyStates) {
    const auto entries = appendFixture();
    HistorySettingsPage page(harness_->model(), pasteboard_, calendarOf(fixtureZone));
    showAndSave(page, "history-all", {1000, 1400});
    const auto rows = page.builtRows();
    ASSERT_FALSE(rows.empty());
    std::set<std::string> kinds;
    // A row's kind shows in different places: a badge, a text for missing speech, or the entry's
    // own kind for automations. The set gathers them over all built rows, so their order and
    // number do not matter.
    for (auto* row : rows) {
        const auto& content = row->content();
        if (content.badge) kinds.insert(content.badge->text);
        if (content.noSpeechText) kinds.insert("no speech");
        if (row->entry().kind == keelbase::VoiceOperationHistoryKind::aiAutomation) kinds.insert("automation");
        // Rows must line up whatever they contain, so a badge or a long text may not change the
        // width.
        EXPECT_EQ(row->geometry().width(), rows.front()->geometry().width());
    }
    EXPECT_TRUE(kinds.contains("ASR fail"));
    EXPECT_TRUE(kinds.contains("automation"));

    page.setFilter(HistoryFilter::failed);
    showAndSave(page, "history-failed", {1000, 900});
    // Needed before the loop, which would pass over an empty list without checking anything.
    EXPECT_FALSE(page.filteredEntries().empty());
    for (const auto& entry : page.filteredEntries()) EXPECT_TRUE(entry.isFailed());

    // Only raw entries left: the automation filter finds nothing among them.
    for (const auto& entry : entries)
        if (entry.kind != keelbase::VoiceOperationHistoryKind::rawRecognition) store_->deleteEntry(entry.id);
    page.setFilter(HistoryFilter::aiAutomation);
    showAndSave(page, "history-no-matches", {1000, 700});
    EXPECT_EQ(page.emptyStateTitle(), "No matching entries");

    harness_->model().clearAllVoiceOperationHistory();
    showAndSave(page, "history-empty", {1000, 700});
    // The automation filter is still set, but with nothing stored the title must speak of an empty
    // history and not of a filter without matches.
    EXPECT_EQ(page.emptyStateTitle(), "No history yet");
    EXPECT_TRUE(page.showsEmptyState());
}

MIRELUNE_X_SERVER_TEST_F(HistoryStatsIntegrationTest, HistoryPagesOnXServer, AHistoryThatCannotBeSavedAndARetryThatCannotRun) {
    const auto entries = appendFixture();
    // Looks for a failed recognition that is not an automation, and the ASSERT below keeps the
    // iterator from being dereferenced if the fixture has none. Its id is the key under which the
    // model holds the reason why a retry is unavailable.
    const auto failed = std::find_if(entries.begin(), entries.end(), [](const VoiceOperationHistoryEntry& entry) {
        return entry.failureStatus && entry.failureStatus->kind == keelbase::VoiceOperationHistoryFailureStatus::Case::asrFailure &&
               entry.kind != keelbase::VoiceOperationHistoryKind::aiAutomation;
    });
    ASSERT_NE(failed, entries.end());
    harness_->model().update([&](auto& live) {
        live.historySaveFailure = "database or disk is full";
        live.historyRetryUnavailableReasons = {{failed->id, "Unavailable: the recording is missing."}};
    });
    HistorySettingsPage page(harness_->model(), pasteboard_, calendarOf(fixtureZone));
    // Narrows the list to failures, so that the entry with the unavailable retry is among those
    // pictured below the notice.
    page.setFilter(HistoryFilter::failed);
    showAndSave(page, "history-save-failing", {1000, 900});
    // By now showAndSave has detached the page, so it is no longer on screen. isVisibleTo asks
    // whether the notice would show if the page did, which isVisible could not answer here.
    EXPECT_TRUE(page.saveFailureNotice()->isVisibleTo(&page));
}

// No fixture is appended, so the model has an opening failure and no entries at once. The failure
// must win on both pages.
MIRELUNE_X_SERVER_TEST_F(HistoryStatsIntegrationTest, HistoryPagesOnXServer, AHistoryThatCannotBeOpened) {
    harness_->model().update([](auto& live) { live.historyOpenFailure = "the disk is full"; });
    HistorySettingsPage history(harness_->model(), pasteboard_, calendarOf(fixtureZone));
    showAndSave(history, "history-cannot-open", {1000, 700});
    EXPECT_TRUE(history.saveFailureNotice()->isVisibleTo(&history));
    EXPECT_EQ(history.saveFailureNotice()->text(), "The history cannot be opened: the disk is full");
    // An empty state would claim that there is no history, when in fact it could not be read.
    EXPECT_FALSE(history.showsEmptyState());

    StatsSettingsPage stats(harness_->model(), calendarOf(fixtureZone));
    showAndSave(stats, "stats-cannot-open", {1000, 700});
    EXPECT_TRUE(stats.openFailureNotice()->isVisibleTo(&stats));
    EXPECT_EQ(stats.openFailureNotice()->text(), "The history cannot be opened: the disk is full");
    EXPECT_FALSE(stats.showsCards());
    EXPECT_FALSE(stats.charts()->isVisibleTo(&stats));
}

}  // namespace
}  // namespace sonatrasettings
