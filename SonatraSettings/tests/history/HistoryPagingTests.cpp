/*
 * Checks how two HistoryPaging helpers pull further pages of 100 entries into a fake model, one
 * until the loaded entries reach back past a cutoff, the other until a filter admits one. A test
 * plants a history, of which the model has the first page loaded, calls a helper, and reads the
 * outcome from the loaded entries and from the calls the model recorded. The last test puts a real
 * store behind the same model, so that the model's total and the stored rows can disagree.
 */
#include "../WidgetApplicationFirst.h"
#include "HistoryTestClock.h"

#include <sonatrasettings/history/HistoryPaging.h>
#include <sonatrasettings/history/StatsTimeRange.h>
#include <sonatrasettings/history/VoiceOperationStatsSummary.h>
#include <sonatrasettings/testing/FakeModelHarness.h>
#include <sonatrasettings/testing/GeneratedHistory.h>

#include <mirelunestorage/StoragePaths.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

using historytests::calendarOf;
using historytests::wallClock;
using keelbase::VoiceOperationHistoryFailureStatus;

class HistoryPagingTest : public ::testing::Test {
protected:
    testing::FakeSonatraSettingsModel& model() { return harness_.model(); }
    // Counts from the start of the test, not from the last load, so a loop over cases has to
    // compare with a reading taken before.
    std::size_t loadMoreCalls() { return model().callsNamed("loadMoreVoiceOperationHistoryEntries").size(); }

    // Declared first so that the application exists before the harness is built and is destroyed
    // after it.
    testing::WidgetApplicationFirst application_;
    testing::FakeModelHarness harness_;
    const base::Calendar calendar_ = calendarOf("Europe/Berlin");
    const base::Date now_ = wallClock("Europe/Berlin", "2026-06-10 10:00");
};

TEST_F(HistoryPagingTest, TheStatisticsCountEveryStoredEntryOfTheRange) {
    struct Case {
        const char* label;
        std::size_t inRange, older;
        std::size_t counted, extraPages;
    };
    // 250 in range take two more loads, of 100 and 50. With exactly 100 in range the first page
    // holds nothing before the cutoff, so one more page is needed to learn that the range is
    // exhausted. With 40 in range the first page already contains 60 older entries.
    const Case cases[] = {
        {"250 of this week", 250, 0, 250, 2},
        {"100 in range then 150 older: one page more", 100, 150, 100, 1},
        {"all in the first page", 40, 200, 40, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Every 30 minutes back from now: 250 entries reach about five days back.
        auto entries = testing::generatedHistoryEntries(c.inRange, now_, 1800);
        // The older entries begin 60 seconds before the cutoff and go back from there, so the
        // joined list stays newest first.
        for (auto& older : testing::generatedHistoryEntries(c.older, cutoffDate(StatsTimeRange::week, now_, calendar_).addingSeconds(-60), 600))
            entries.push_back(older);
        harness_.plantHistoryEntries(entries);
        model().refreshVoiceOperationHistoryEntries();
        const auto before = loadMoreCalls();
        HistoryPaging::loadEntriesSince(model(), cutoffDate(StatsTimeRange::week, now_, calendar_));
        EXPECT_EQ(loadMoreCalls() - before, c.extraPages);
        const auto inWeek = timeFilteredEntries(model().voiceOperationHistoryEntries(), StatsTimeRange::week, calendar_, now_);
        EXPECT_EQ(inWeek.size(), c.counted);
    }
}

TEST_F(HistoryPagingTest, AFilterWithoutLoadedMatchesLoadsUntilOneShows) {
    auto entries = testing::generatedHistoryEntries(250, now_, 60);
    // 150 lies in the second page and 240 in the third, so loading has to stop at 200. Entry 10
    // has a failure status too, but the failed filter does not admit missing speech; if it did,
    // the first page would match and nothing would load.
    for (const std::size_t index : {150u, 240u}) entries[index].failureStatus = VoiceOperationHistoryFailureStatus::asrFailure("lost");
    entries[10].failureStatus = VoiceOperationHistoryFailureStatus::noSpeechDetected("");
    harness_.plantHistoryEntries(entries);

    HistoryPaging::loadUntilFilterMatches(model(), HistoryFilter::failed);
    EXPECT_EQ(model().voiceOperationHistoryEntries().size(), 200u);
    EXPECT_EQ(filteredEntries(model().voiceOperationHistoryEntries(), HistoryFilter::failed).size(), 1u);

    // Nothing admitted anywhere: everything loads, and then the loop ends.
    HistoryPaging::loadUntilFilterMatches(model(), HistoryFilter::aiAutomation);
    EXPECT_EQ(model().voiceOperationHistoryEntries().size(), 250u);
    EXPECT_EQ(loadMoreCalls(), 2u);
}

// Over the real store: entries removed behind the model's back leave the total of the last
// reload standing, and a page that brings nothing ends the loops.
TEST_F(HistoryPagingTest, APageThatBringsNothingEndsTheLoop) {
    platform::testing::ScopedHome home;
    auto defaults = platform::testing::inMemoryDefaults();
    mirelunestorage::VoiceOperationHistoryStore store(mirelunestorage::StoragePaths::voiceOperationHistoryStoreURL(), *defaults);
    for (const auto& entry : testing::generatedHistoryEntries(150, now_, 60)) store.append(entry);
    model().useHistoryStore(store);
    ASSERT_EQ(model().voiceOperationHistoryEntriesTotalCount(), 150);
    ASSERT_EQ(model().voiceOperationHistoryEntries().size(), 100u);
    for (const auto& entry : store.loadEntries(50, 100)) store.deleteEntry(entry.id);

    HistoryPaging::loadEntriesSince(model(), cutoffDate(StatsTimeRange::week, now_, calendar_));
    HistoryPaging::loadUntilFilterMatches(model(), HistoryFilter::failed);
    // One fruitless call by each helper. A loop that only compared the 100 loaded entries with the
    // total of 150 would keep asking.
    EXPECT_EQ(loadMoreCalls(), 2u);
    EXPECT_EQ(model().voiceOperationHistoryEntries().size(), 100u);
}

}  // namespace
}  // namespace sonatrasettings
