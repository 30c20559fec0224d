/*
 * Checks how usage is counted, stored and reported, first through the free counter functions and
 * then through an aggregator on a manual clock. AggregatorFixture ties an aggregator to in-memory
 * defaults and a recording reporter; a test records use, moves the clock or flushes, and then
 * reads the stored keys and the recorder's lists. The defaults outlive an aggregator that is made
 * anew, which is how a relaunch is played.
 */
#include <mirelunefeature/AnalyticsUsageAggregator.h>
#include <mirelunefeature/AnalyticsUsageCounters.h>
#include <mirelunefeature/testing/RecordingAnalyticsReporter.h>

#include <mirelunestorage/AppPrivacySettings.h>
#include <mirelunestorage/StorageKeys.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/ManualScheduler.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <functional>

namespace mirelunefeature {
namespace {

using keelbase::RemoteCommand;
using mirelunestorage::StorageKeys;

base::Date utc(int year, int month, int day, int hour, int minute, int second) {
    return *base::Calendar::withTimeZone("UTC")->date({year, month, day, hour, minute, second, 0});
}

// An aggregator over in-memory defaults and the manual clock, reporting into a recorder; its
// days are those of Berlin.
struct AggregatorFixture {
    // Starts at 13:00 in Berlin on 1 March. Consent is stored before the aggregator is built, so
    // it finds the collecting choice already made.
    explicit AggregatorFixture(bool collecting = true, base::Date start = utc(2026, 3, 1, 12, 0, 0)) : scheduler(start) {
        platform::testing::ensureApplication();
        mirelunestorage::AppPrivacySettings::completeAnalyticsConsent(collecting, *defaults);
        makeAggregator();
    }
    // Called again, this puts a new aggregator over the same defaults. The new one is built before
    // the old one is destroyed, so for a moment both exist.
    void makeAggregator() {
        aggregator = std::make_unique<AnalyticsUsageAggregator>(*defaults, scheduler, AnalyticsUsageAggregator::CollectionGate{},
                                                                [] { return *base::Calendar::withTimeZone("Europe/Berlin"); });
        aggregator->setReporter(reporter);
    }
    void advance(double seconds) { scheduler.advance(platform::Duration(seconds)); }

    platform::testing::ManualScheduler scheduler;
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
    std::shared_ptr<testing::RecordingAnalyticsReporter> reporter = std::make_shared<testing::RecordingAnalyticsReporter>();
    // Declared last so that it is destroyed first, while the scheduler and defaults it was built
    // with still exist.
    std::unique_ptr<AnalyticsUsageAggregator> aggregator;
};

TEST(AnalyticsUsageCountersTest, DecodesCounterTextTolerantly) {
    // Fractions are cut towards zero, so 2.9 gives 2 and -3.7 gives -3, and a value that is not a
    // number drops only its own key. Text that is not a JSON object, or holds the invalid UTF-8
    // byte 0xff, gives an empty result. Numbers out of range are held inside int64: 1e300 stops at
    // 2^63 - 1024, the largest double below 2^63, whereas the unsigned integer reaches INT64_MAX.
    const struct {
        const char* text;
        UsageCounts counts;
    } cases[] = {
        {R"({"select": 2.9, "up": "3", "down": 4})", {{"select", 2}, {"down", 4}}},
        {R"({"a": -3.7, "b": null, "c": true, "d": [1], "e": {"f": 1}})", {{"a", -3}}},
        {R"({"huge": 1e300, "tiny": -1e300})", {{"huge", 9223372036854774784}, {"tiny", INT64_MIN}}},
        {R"({"unsigned": 18446744073709551615})", {{"unsigned", INT64_MAX}}},
        {"[1, 2]", {}},
        {"7", {}},
        {"not json", {}},
        {"", {}},
        {"{\"\xff\": 1}", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decodeIntDictionary(c.text), c.counts);
    }
    EXPECT_EQ(encodeIntDictionary({{"select", 2}, {"up", 1}}), R"({"select":2,"up":1})");
    EXPECT_EQ(encodeIntDictionary({}), "{}");
}

TEST(AnalyticsUsageCountersTest, BuildsTheCycleEvent) {
    // The elapsed time is rounded to whole seconds and raised to at least 1: 99.5 gives 100, while
    // 0.2 and -40 give 1. A day is active only with more than zero words, so 4 March in the first
    // row is left out and the average is 45 / 3 = 15. Without an active day the average is 0
    // rather than a division by zero.
    const struct {
        const char* name;
        double elapsed;
        UsageCounts byDay;
        std::int64_t words;
        int period, activeDays;
        double average;
    } cases[] = {
        {"45 words over three days", 21600.4, {{"2026-03-01", 10}, {"2026-03-02", 20}, {"2026-03-03", 15}, {"2026-03-04", 0}}, 45, 21600, 3, 15.0},
        {"a half rounds away from zero", 99.5, {{"2026-03-01", 3}}, 3, 100, 1, 3.0},
        {"a fraction of a second is one", 0.2, {}, 0, 1, 0, 0.0},
        {"a start in the future is one", -40.0, {{"2026-03-01", -2}}, 0, 1, 0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto event = aggregatedUsageEvent(c.elapsed, {{"select", 5}}, 2, c.words, c.byDay);
        EXPECT_EQ(event.periodSeconds, c.period);
        EXPECT_EQ(event.activeOutputDays, c.activeDays);
        EXPECT_DOUBLE_EQ(event.averageOutputWordsPerDay, c.average);
        EXPECT_EQ(event.buttonPressCounts, (std::map<std::string, int>{{"select", 5}}));
        EXPECT_EQ(event.trackpadInteractionCount, 2);
    }
}

TEST(AnalyticsUsageCountersTest, DayKeysFollowLocalMidnight) {
    // In early March Berlin is one hour ahead of UTC and New York five behind, so their days begin
    // at 23:00 and 05:00 UTC. The last check pins the year to four digits, which keeps keys in
    // date order when sorted as text.
    const auto berlin = *base::Calendar::withTimeZone("Europe/Berlin");
    const auto newYork = *base::Calendar::withTimeZone("America/New_York");
    EXPECT_EQ(usageDayKey(utc(2026, 3, 1, 22, 59, 59), berlin), "2026-03-01");
    EXPECT_EQ(usageDayKey(utc(2026, 3, 1, 23, 0, 0), berlin), "2026-03-02");
    EXPECT_EQ(usageDayKey(utc(2026, 3, 1, 23, 0, 0), newYork), "2026-03-01");
    EXPECT_EQ(usageDayKey(utc(2026, 3, 2, 5, 0, 0), newYork), "2026-03-02");
    EXPECT_EQ(usageDayKey(utc(9, 1, 2, 0, 0, 0), *base::Calendar::withTimeZone("UTC")), "0009-01-02");
}

TEST(AnalyticsUsageAggregatorTest, CountsAndReportsACycle) {
    // Each row runs use and then check on a fixture of its own; check may go on recording and
    // moving the clock.
    const struct {
        const char* name;
        std::function<void(AggregatorFixture&)> use;
        std::function<void(AggregatorFixture&)> check;
    } cases[] = {
        {"presses are counted per command and stored compactly",
         [](AggregatorFixture& f) {
             // The stored text lists playPause ahead of select although select came first, so key
             // order does not depend on the order of presses. The clock has not moved, and the
             // elapsed time of 0 is reported as 1 second.
             f.aggregator->recordButtonPress(RemoteCommand::select);
             f.aggregator->recordButtonPress(RemoteCommand::playPause);
             f.aggregator->recordButtonPress(RemoteCommand::select);
         },
         [](AggregatorFixture& f) {
             EXPECT_EQ(StorageKeys.analyticsButtonPressCountsJSON.read(*f.defaults), R"({"playPause":1,"select":2})");
             f.aggregator->flushIfNeeded(true);
             ASSERT_EQ(f.reporter->usage.size(), 1u);
             EXPECT_EQ(f.reporter->usage[0].buttonPressCounts, (std::map<std::string, int>{{"playPause", 1}, {"select", 2}}));
             EXPECT_EQ(f.reporter->usage[0].periodSeconds, 1);
         }},
        {"touches true, true, false, true count twice",
         [](AggregatorFixture& f) {
             // Only a change from not touching to touching counts: the first true and the one
             // after false, hence 2.
             for (const bool active : {true, true, false, true}) f.aggregator->recordTrackpadTouches(active);
         },
         [](AggregatorFixture& f) { EXPECT_EQ(StorageKeys.analyticsTrackpadInteractionCount.read(*f.defaults), 2); }},
        {"zero and negative words change nothing and open no cycle",
         [](AggregatorFixture& f) {
             f.aggregator->recordOutputWords(0);
             f.aggregator->recordOutputWords(-4);
         },
         [](AggregatorFixture& f) {
             EXPECT_EQ(StorageKeys.analyticsOutputWordCount.read(*f.defaults), 0);
             EXPECT_EQ(StorageKeys.analyticsUsageCycleStartedAt.read(*f.defaults), base::Date::distantPast());
         }},
        {"words on both sides of Berlin's midnight go to two days",
         [](AggregatorFixture& f) {
             // 22:59:59 UTC is 23:59:59 in Berlin, so the one second that follows crosses into 2
             // March. The average is 10 words over 2 days, 5.
             f.scheduler.setNow(utc(2026, 3, 1, 22, 59, 59));
             f.aggregator->recordOutputWords(4);
             f.advance(1);
             f.aggregator->recordOutputWords(6);
         },
         [](AggregatorFixture& f) {
             EXPECT_EQ(decodeIntDictionary(StorageKeys.analyticsOutputWordsByDayJSON.read(*f.defaults)), (UsageCounts{{"2026-03-01", 4}, {"2026-03-02", 6}}));
             f.aggregator->flushIfNeeded(true);
             ASSERT_EQ(f.reporter->usage.size(), 1u);
             EXPECT_EQ(f.reporter->usage[0].outputWordCount, 10);
             EXPECT_EQ(f.reporter->usage[0].activeOutputDays, 2);
             EXPECT_DOUBLE_EQ(f.reporter->usage[0].averageOutputWordsPerDay, 5.0);
         }},
        {"a cycle is closed only once it is six hours old",
         [](AggregatorFixture& f) {
             // The first press opens the cycle and the second comes one second short of the six
             // hours, 21600 s, so nothing is sent yet.
             f.aggregator->recordButtonPress(RemoteCommand::up);
             f.advance(21599);
             f.aggregator->recordButtonPress(RemoteCommand::up);
         },
         [](AggregatorFixture& f) {
             EXPECT_TRUE(f.reporter->usage.empty());
             f.advance(1);
             // The press that finds the cycle due is counted before the flush: down is in the
             // closed cycle's event, and the new cycle starts at this moment with empty counts.
             f.aggregator->recordButtonPress(RemoteCommand::down);
             ASSERT_EQ(f.reporter->usage.size(), 1u);
             EXPECT_EQ(f.reporter->usage[0].periodSeconds, 21600);
             EXPECT_EQ(f.reporter->usage[0].buttonPressCounts, (std::map<std::string, int>{{"down", 1}, {"up", 2}}));
             EXPECT_EQ(StorageKeys.analyticsButtonPressCountsJSON.read(*f.defaults), "{}");
             EXPECT_EQ(StorageKeys.analyticsUsageCycleStartedAt.read(*f.defaults), f.scheduler.now());
             EXPECT_EQ(StorageKeys.analyticsUsageLastFlushAt.read(*f.defaults), f.scheduler.now());
         }},
        {"a due cycle without use sends nothing but starts anew",
         [](AggregatorFixture& f) {
             // 30000 s is past the six-hour limit, yet with nothing counted no event goes out.
             // Both timestamps still move on, so later use is not charged with the idle time.
             f.aggregator->flushIfNeeded(false);
             f.advance(30000);
             f.aggregator->flushIfNeeded(false);
         },
         [](AggregatorFixture& f) {
             EXPECT_TRUE(f.reporter->usage.empty());
             EXPECT_EQ(StorageKeys.analyticsUsageCycleStartedAt.read(*f.defaults), f.scheduler.now());
             EXPECT_EQ(StorageKeys.analyticsUsageLastFlushAt.read(*f.defaults), f.scheduler.now());
         }},
        {"a cycle start in the future waits until six hours after it",
         [](AggregatorFixture& f) {
             // The press leaves a start that is already set alone. After 21650 s the cycle is
             // 21550 s old and stays open; the 50 s in the check bring it to 21600, where it is
             // due.
             StorageKeys.analyticsUsageCycleStartedAt.write(f.scheduler.now().addingSeconds(100), *f.defaults);
             f.aggregator->recordButtonPress(RemoteCommand::home);
             f.advance(21650);
             f.aggregator->flushIfNeeded(false);
         },
         [](AggregatorFixture& f) {
             EXPECT_TRUE(f.reporter->usage.empty());
             f.advance(50);
             f.aggregator->flushIfNeeded(false);
             EXPECT_EQ(f.reporter->usage.size(), 1u);
         }},
        {"a forced flush of a future cycle reports one second",
         [](AggregatorFixture& f) {
             StorageKeys.analyticsUsageCycleStartedAt.write(f.scheduler.now().addingSeconds(500), *f.defaults);
             f.aggregator->recordButtonPress(RemoteCommand::home);
             f.aggregator->flushIfNeeded(true);
         },
         [](AggregatorFixture& f) {
             ASSERT_EQ(f.reporter->usage.size(), 1u);
             EXPECT_EQ(f.reporter->usage[0].periodSeconds, 1);
         }},
        {"the 900 s timer closes a cycle that ran out while idle",
         [](AggregatorFixture& f) {
             f.aggregator->start();
             f.aggregator->recordButtonPress(RemoteCommand::select);
             // 21600 is 24 times 900, so the 24th tick meets the limit exactly and the period is
             // 21600. The further 900 s bring one more tick, which finds a young cycle and sends
             // nothing, so one event remains.
             f.advance(21600 + 900);
         },
         [](AggregatorFixture& f) {
             ASSERT_EQ(f.reporter->usage.size(), 1u);
             EXPECT_EQ(f.reporter->usage[0].periodSeconds, 21600);
         }},
        {"stored counts with 2.9 and a string read tolerantly at the flush",
         [](AggregatorFixture& f) {
             // 2.9 reads as 2 and the new press makes it 3, while the text value of up is dropped
             // and does not reach the event.
             StorageKeys.analyticsButtonPressCountsJSON.write(R"({"select": 2.9, "up": "x"})", *f.defaults);
             f.aggregator->recordButtonPress(RemoteCommand::select);
             f.aggregator->flushIfNeeded(true);
         },
         [](AggregatorFixture& f) {
             ASSERT_EQ(f.reporter->usage.size(), 1u);
             EXPECT_EQ(f.reporter->usage[0].buttonPressCounts, (std::map<std::string, int>{{"select", 3}}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AggregatorFixture fixture;
        c.use(fixture);
        c.check(fixture);
    }
}

TEST(AnalyticsUsageAggregatorTest, ReportsTheFirstRemoteOnceAndItsPropertyAtEveryStart) {
    AggregatorFixture fixture;
    fixture.aggregator->setReporter(nullptr);
    fixture.aggregator->recordSiriRemoteConnectedIfNeeded();  // before the program's reporter: handled, not delivered
    EXPECT_TRUE(StorageKeys.analyticsSiriRemoteBoundReported.read(*fixture.defaults));

    fixture.aggregator->setReporter(fixture.reporter);
    // The earlier call set the stored flag, so the first connection is not reported again here;
    // only the user property is sent.
    fixture.aggregator->recordSiriRemoteConnectedIfNeeded();
    EXPECT_EQ(fixture.reporter->calls, (std::vector<std::string>{"setUserProperty"}));

    // Each pass plays a launch: a new aggregator over defaults that already hold the flag. The
    // second start must add nothing, or the exact list of calls would hold repeats.
    for (int launch = 0; launch < 2; ++launch) {
        fixture.reporter->calls.clear();
        fixture.makeAggregator();
        fixture.aggregator->start();
        fixture.aggregator->start();
        EXPECT_EQ(fixture.reporter->calls,
                  (std::vector<std::string>{"recordTappelinPreferences", "recordOverlayPreferences", "setUserProperty"}));
    }
    for (const auto& [name, value] : fixture.reporter->userProperties) {
        EXPECT_EQ(name, "has_siri_remote");
        EXPECT_EQ(value, "true");
    }
}

TEST(AnalyticsUsageAggregatorTest, ABurstOfPreferenceWritesSendsOnePairOfSnapshots) {
    AggregatorFixture fixture;
    fixture.aggregator->start();
    ASSERT_EQ(fixture.reporter->tappelinPreferences.size(), 1u);
    EXPECT_EQ(fixture.reporter->tappelinPreferences[0].keyboardWidth, 720.0);
    EXPECT_EQ(fixture.reporter->overlayPreferences[0].style, "siri");

    // The widths 700 to 709 are written 0.1 s apart, each before the quiet time of about one
    // second is over, so each write puts the send off again.
    for (int step = 0; step < 10; ++step) {
        StorageKeys.keyboardWidth.write(700.0 + step, *fixture.defaults);
        fixture.advance(0.1);
    }
    StorageKeys.panelFontSize.write(15.0, *fixture.defaults);
    // Counted from the font size write, the two advances end after 0.99 s and 1.01 s, on either
    // side of the send. A delay counted from the first width write would have run out sooner. The
    // snapshot holds the last width, 709.
    fixture.advance(0.99);
    EXPECT_EQ(fixture.reporter->tappelinPreferences.size(), 1u);
    fixture.advance(0.02);
    ASSERT_EQ(fixture.reporter->tappelinPreferences.size(), 2u);
    EXPECT_EQ(fixture.reporter->tappelinPreferences[1].keyboardWidth, 709.0);
    ASSERT_EQ(fixture.reporter->overlayPreferences.size(), 2u);
    EXPECT_EQ(fixture.reporter->overlayPreferences[1].panelFontSize, 15.0);

    StorageKeys.appTheme.write("dark", *fixture.defaults);  // not one of the observed keys
    fixture.advance(2);
    EXPECT_EQ(fixture.reporter->tappelinPreferences.size(), 2u);
}

TEST(AnalyticsUsageAggregatorTest, CountsNothingWhileCollectionIsOff) {
    AggregatorFixture fixture(/*collecting=*/false);
    StorageKeys.analyticsSiriRemoteBoundReported.write(false, *fixture.defaults);
    fixture.aggregator->start();
    const base::Date opened = StorageKeys.analyticsUsageCycleStartedAt.read(*fixture.defaults);
    EXPECT_EQ(opened, fixture.scheduler.now());  // the start opens a cycle even so
    fixture.aggregator->recordButtonPress(RemoteCommand::select);
    fixture.aggregator->recordTrackpadTouches(true);
    fixture.aggregator->recordOutputWords(12);
    fixture.aggregator->recordSiriRemoteConnectedIfNeeded();
    StorageKeys.keyboardWidth.write(500.0, *fixture.defaults);
    // Long enough for the preference delay, the 900 s timer and the six-hour limit to pass. Even
    // with the forced flush on top, nothing is reported and the cycle start stays where it was
    // while collection is off.
    fixture.advance(30000);
    fixture.aggregator->flushIfNeeded(true);

    EXPECT_TRUE(fixture.reporter->calls.empty());
    EXPECT_EQ(StorageKeys.analyticsButtonPressCountsJSON.read(*fixture.defaults), "{}");
    EXPECT_EQ(StorageKeys.analyticsTrackpadInteractionCount.read(*fixture.defaults), 0);
    EXPECT_EQ(StorageKeys.analyticsOutputWordCount.read(*fixture.defaults), 0);
    EXPECT_FALSE(StorageKeys.analyticsSiriRemoteBoundReported.read(*fixture.defaults));
    EXPECT_EQ(StorageKeys.analyticsUsageCycleStartedAt.read(*fixture.defaults), opened);

    // The touch state is still remembered, so the touch that goes on counts no new interaction.
    mirelunestorage::AppPrivacySettings::completeAnalyticsConsent(true, *fixture.defaults);
    fixture.aggregator->recordTrackpadTouches(true);
    EXPECT_EQ(StorageKeys.analyticsTrackpadInteractionCount.read(*fixture.defaults), 0);
    fixture.aggregator->flushIfNeeded(false);
    EXPECT_TRUE(fixture.reporter->usage.empty());  // nothing to report, but the long cycle closes
    EXPECT_EQ(StorageKeys.analyticsUsageCycleStartedAt.read(*fixture.defaults), fixture.scheduler.now());
}

}  // namespace
}  // namespace mirelunefeature
