#include <platform/testing/ManualScheduler.h>
#include <platform/Hop.h>
#include <platform/Scheduler.h>
#include <platform/MainThreadPost.h>
#include <platform/SerialQueue.h>
#include <platform/testing/Sanitizers.h>
#include <platform/testing/Testing.h>

#include <base/Error.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <future>
#include <thread>
#include <optional>
#include <string>
#include <vector>

using platform::Duration;
using platform::testing::ManualScheduler;

namespace {

struct Firing {
    std::string label;
    double uptime;
    double now;
    friend bool operator==(const Firing&, const Firing&) = default;
};

void PrintTo(const Firing& firing, std::ostream* out) {
    *out << firing.label << "@" << firing.uptime << "/" << firing.now;
}

// Sleeps on `scheduler` and says how the sleep ended.
QCoro::Task<void> sleepAndRecord(platform::Scheduler& scheduler, Duration delay, base::CancellationToken token,
                                 std::vector<std::string>* outcomes) {
    try {
        co_await scheduler.sleep(delay, token);
        outcomes->push_back("resumed");
    } catch (const base::CancellationError&) {
        outcomes->push_back("cancelled");
    }
}

}  // namespace

TEST(ManualSchedulerTest, FiresInDeadlineOrderWithTheClockAtEachDeadline) {
    ManualScheduler scheduler(base::Date{100});
    std::vector<Firing> firings;
    auto record = [&](std::string label) {
        return [&, label] {
            firings.push_back({label, scheduler.uptime().count(), scheduler.now().secondsSinceReferenceDate});
        };
    };
    scheduler.after(Duration{3}, record("late"));
    scheduler.after(Duration{1}, record("first tie"));
    scheduler.after(Duration{2}, record("middle"));
    scheduler.after(Duration{1}, record("second tie"));
    scheduler.after(Duration{9}, record("beyond"));

    scheduler.advance(Duration{5});

    const std::vector<Firing> expected{
        {"first tie", 1, 101}, {"second tie", 1, 101}, {"middle", 2, 102}, {"late", 3, 103}};
    EXPECT_EQ(firings, expected);
    EXPECT_EQ(scheduler.uptime().count(), 5);
    EXPECT_EQ(scheduler.now().secondsSinceReferenceDate, 105);
    EXPECT_EQ(scheduler.pendingTimerCount(), 1u);
}

TEST(ManualSchedulerTest, WorkScheduledWhileFiringFiresWhenInsideTheInterval) {
    ManualScheduler scheduler;
    std::vector<std::string> fired;
    scheduler.after(Duration{1}, [&] {
        fired.push_back("outer");
        scheduler.after(Duration{1}, [&] {
            fired.push_back("inner");
            scheduler.after(Duration{0}, [&] { fired.push_back("inner zero"); });
        });
        scheduler.after(Duration{10}, [&] { fired.push_back("outside"); });
    });

    scheduler.advance(Duration{3});

    EXPECT_EQ(fired, (std::vector<std::string>{"outer", "inner", "inner zero"}));
    EXPECT_EQ(scheduler.pendingTimerCount(), 1u);
}

TEST(ManualSchedulerTest, RunDueAndSetNowLeaveTheMonotonicClockAlone) {
    ManualScheduler scheduler;
    std::vector<std::string> fired;
    scheduler.after(Duration{0}, [&] {
        fired.push_back("due");
        scheduler.after(Duration{0}, [&] { fired.push_back("due from due"); });
    });
    scheduler.after(Duration{0.5}, [&] { fired.push_back("later"); });

    scheduler.setNow(base::Date{5000});
    scheduler.runDue();

    EXPECT_EQ(fired, (std::vector<std::string>{"due", "due from due"}));
    EXPECT_EQ(scheduler.uptime().count(), 0);
    EXPECT_EQ(scheduler.now().secondsSinceReferenceDate, 5000);
}

TEST(ManualSchedulerTest, CancelledTimerNeverFires) {
    bool fired = false;
    platform::TimerHandle survivor;
    {
        ManualScheduler scheduler;
        auto handle = scheduler.after(Duration{1}, [&] { fired = true; });
        survivor = scheduler.after(Duration{1}, [] {});
        handle.cancel();
        scheduler.advance(Duration{2});
        EXPECT_FALSE(fired);
    }
    survivor.cancel();  // the scheduler is gone; cancelling must not touch it
}

TEST(ManualSchedulerTest, WorkForAQueueRunsOnThatQueue) {
    platform::testing::ensureApplication();
    ManualScheduler scheduler;
    platform::SerialQueue queue("com.mirelune.tests.manual");
    std::promise<bool> ranOnQueue;
    scheduler.after(Duration{1}, [&] { ranOnQueue.set_value(queue.isCurrent()); }, &queue);
    scheduler.advance(Duration{1});
    EXPECT_TRUE(ranOnQueue.get_future().get());
}

TEST(ManualSchedulerTest, SleepResumesWhenTheClockReachesItsDeadline) {
    ManualScheduler scheduler;
    std::vector<std::string> outcomes;
    auto task = sleepAndRecord(scheduler, Duration{2}, {}, &outcomes);

    scheduler.advance(Duration{1.999});
    EXPECT_TRUE(outcomes.empty());
    scheduler.advance(Duration{0.001});
    EXPECT_EQ(outcomes, std::vector<std::string>{"resumed"});
}

TEST(ManualSchedulerTest, CancelledSleepThrowsAndResumesOnce) {
    struct Case {
        const char* name;
        bool cancelBeforeSleeping;
    };
    for (const Case& c : {Case{"while sleeping", false}, Case{"before sleeping", true}}) {
        SCOPED_TRACE(c.name);
        ManualScheduler scheduler;
        base::CancellationToken token;
        if (c.cancelBeforeSleeping) token.cancel();
        std::vector<std::string> outcomes;
        auto task = sleepAndRecord(scheduler, Duration{10}, token, &outcomes);

        token.cancel();
        scheduler.runDue();  // the cancelled sleep resumes through the scheduler, without waiting
        EXPECT_EQ(outcomes, std::vector<std::string>{"cancelled"});
        scheduler.advance(Duration{20});
        EXPECT_EQ(outcomes, std::vector<std::string>{"cancelled"});
        EXPECT_EQ(scheduler.pendingTimerCount(), 0u);
    }
}

// Cancelled as its time is up, with the cancellation's resumption queued behind the timer's.
TEST(ManualSchedulerTest, ASleepCancelledAsItsTimeIsUpThrows) {
    ManualScheduler scheduler;
    base::CancellationToken token;
    scheduler.after(Duration{1}, [token] { token.cancel(); });
    std::vector<std::string> outcomes;
    auto sleeping = sleepAndRecord(scheduler, Duration{1}, token, &outcomes);
    scheduler.advance(Duration{1});
    EXPECT_EQ(outcomes, std::vector<std::string>{"cancelled"});
}

TEST(ManualSchedulerTest, CancellingAfterTheSleepEndedDoesNothing) {
    ManualScheduler scheduler;
    base::CancellationToken token;
    std::vector<std::string> outcomes;
    auto task = sleepAndRecord(scheduler, Duration{1}, token, &outcomes);
    scheduler.advance(Duration{1});
    token.cancel();
    scheduler.runDue();
    EXPECT_EQ(outcomes, std::vector<std::string>{"resumed"});
    EXPECT_EQ(scheduler.pendingTimerCount(), 0u);
}

TEST(ManualSchedulerTest, CancellingASleepOfASchedulerThatIsGoneDoesNothing) {
    base::CancellationToken token;
    std::vector<std::string> outcomes;
    std::optional<QCoro::Task<void>> task;
    {
        // A sleep whose scheduler is gone never ends, so its coroutine frame is never freed.
        platform::testing::LeaksIgnored neverEnds;
        ManualScheduler scheduler;
        task.emplace(sleepAndRecord(scheduler, Duration{10}, token, &outcomes));
    }
    token.cancel();
    EXPECT_TRUE(outcomes.empty());
}

TEST(QtSchedulerTest, ShortTimersFireOnTheirThread) {
    platform::testing::ensureApplication();
    platform::QtScheduler scheduler;
    platform::SerialQueue queue("com.mirelune.tests.timers");

    std::promise<std::string> queueThread;
    scheduler.after(Duration{0.005}, [&] { queueThread.set_value(QThread::currentThread()->objectName().toStdString()); },
                    &queue);
    bool cancelledFired = false;
    scheduler.after(Duration{0.001}, [&] { cancelledFired = true; }).cancel();
    bool mainFired = false;
    scheduler.after(Duration{0.002}, [&] { mainFired = platform::isMainThread(); });

    std::vector<std::string> outcomes;
    platform::testing::run(sleepAndRecord(scheduler, Duration{0.02}, {}, &outcomes));

    EXPECT_EQ(outcomes, std::vector<std::string>{"resumed"});
    EXPECT_TRUE(mainFired);
    EXPECT_FALSE(cancelledFired);
    EXPECT_EQ(queueThread.get_future().get(), "com.mirelune.tests.timers");
}

TEST(QtSchedulerTest, CancelledSleepResumesWithoutWaitingForItsTimer) {
    platform::testing::ensureApplication();
    platform::QtScheduler scheduler;
    base::CancellationToken token;
    scheduler.after(Duration{0}, [token] { token.cancel(); });
    std::vector<std::string> outcomes;
    platform::testing::run(sleepAndRecord(scheduler, Duration{3600}, token, &outcomes));
    EXPECT_EQ(outcomes, std::vector<std::string>{"cancelled"});
}

// Threads of process-wide queues are never joined, so they may still read the clock or set a
// timer while the process runs its exit handlers.
TEST(QtSchedulerTest, TheSharedSchedulerServesOtherThreadsUntilTheProcessEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::Scheduler::shared();
            std::thread([] {
                std::atomic<double> seen = 0;
                for (;;) seen = platform::Scheduler::shared().uptime().count();
            }).detach();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(QtSchedulerTest, PostToMainThreadRunsOnTheMainThread) {
    platform::testing::ensureApplication();
    bool onMain = false;
    std::thread([&] { platform::postToMainThread([&] { onMain = platform::isMainThread(); }); }).join();
    platform::testing::processEvents();
    EXPECT_TRUE(onMain);
}

// Posts from a thread while an application of its own is made and destroyed; 0 when each post
// behaved as said, and some were refused once the application began to go.
int postAcrossAnApplicationsLife() {
    bool threwWithoutApplication = false;
    try {
        platform::postToMainThread([] {});
    } catch (const base::Error&) {
        threwWithoutApplication = true;
    }
    const bool refusedWithoutApplication = !platform::tryPostToMainThread([] {});
    int argc = 1;
    char name[] = "scheduler-tests";
    char* argv[] = {name, nullptr};
    auto* application = new QCoreApplication(argc, argv);
    const bool taken = platform::tryPostToMainThread([] {});
    std::atomic<bool> stop = false;
    std::atomic<int> refused = 0;
    std::thread poster([&] {
        while (!stop) {
            platform::postToMainThread([] {});
            if (!platform::tryPostToMainThread([] {})) ++refused;
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    delete application;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stop = true;
    poster.join();
    platform::postToMainThread([] {});
    const bool refusedAfter = !platform::tryPostToMainThread([] {});
    return threwWithoutApplication && refusedWithoutApplication && taken && refused > 0 && refusedAfter ? 0 : 1;
}

// Threads that end late, as the application is destroyed at quit, may still post: from the start
// of its destruction their work is dropped, never a throw on their thread or a post into an
// application half gone. Before any application, posting is a mistake and says so.
TEST(QtSchedulerTest, PostsAfterTheApplicationBeganToGoAreDropped) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(postAcrossAnApplicationsLife()), ::testing::ExitedWithCode(0), "");
}

TEST(SchedulerConcurrencyTest, SleepCancelledFromAnotherThreadResumesOnTheMainThread) {
    platform::testing::ensureApplication();
    platform::QtScheduler scheduler;
    for (int round = 0; round < 20; ++round) {
        base::CancellationToken token;
        std::vector<std::string> outcomes;
        std::thread canceller([token] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            token.cancel();
        });
        bool resumedOnMain = false;
        auto sleeper = [&]() -> QCoro::Task<void> {
            co_await sleepAndRecord(scheduler, Duration{round % 2 ? 0.001 : 3600}, token, &outcomes);
            resumedOnMain = platform::isMainThread();
        };
        platform::testing::run(sleeper());
        canceller.join();
        ASSERT_EQ(outcomes.size(), 1u);  // resumed once, by whichever came first
        EXPECT_TRUE(resumedOnMain);
        if (round % 2 == 0) {
            EXPECT_EQ(outcomes[0], "cancelled");
        }
    }
}

TEST(ManualSchedulerTest, WorkMayOwnWhatOnlyMoves) {
    ManualScheduler scheduler;
    std::promise<int> answer;
    auto result = answer.get_future();
    scheduler.after(Duration{1}, [answer = std::move(answer), value = std::make_unique<int>(42)]() mutable {
        answer.set_value(*value);
    });
    scheduler.advance(Duration{1});
    EXPECT_EQ(result.get(), 42);
}

// A queue destroyed while a timer for it is pending: the work is dropped, nothing crashes,
// whether the timer fires before, during or after the queue's destruction.
TEST(SchedulerConcurrencyTest, WorkForAQueueDestroyedWhileItsTimerIsPendingIsDropped) {
    platform::testing::ensureApplication();
    for (int round = 0; round < 50; ++round) {
        ManualScheduler manual;
        platform::QtScheduler qt;
        std::atomic<int> ran{0};
        auto queue = std::make_unique<platform::SerialQueue>("com.mirelune.tests.doomed");
        manual.after(Duration{1}, [&] { ++ran; }, queue.get());
        qt.after(Duration{0.001 * (round % 3)}, [&] { ++ran; }, queue.get());
        std::thread firing([&] { manual.advance(Duration{1}); });
        queue.reset();
        firing.join();
        manual.after(Duration{1}, [&] { ++ran; }, platform::QueueHandle());  // the main thread still works
        manual.advance(Duration{1});
        EXPECT_LE(ran.load(), 3);
        EXPECT_GE(ran.load(), 1);
    }
    // Nothing scheduled for a queue that is already gone ever runs.
    ManualScheduler manual;
    platform::QueueHandle stale;
    {
        platform::SerialQueue queue("com.mirelune.tests.gone");
        stale = queue.handle();
    }
    bool ran = false;
    manual.after(Duration{1}, [&] { ran = true; }, stale);
    platform::QtScheduler().after(Duration{0}, [&] { ran = true; }, stale);
    manual.advance(Duration{1});
    platform::testing::processEvents();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(stale.post([] {}));
}

// Back and forth between the main thread and a queue on the real clock: each hop goes on on the
// thread it names, and none is lost, however soon the other thread takes it.
TEST(SchedulerConcurrencyTest, HopsGoOnOnTheThreadTheyNameAndNoneIsLost) {
    platform::testing::ensureApplication();
    platform::QtScheduler scheduler;
    platform::SerialQueue queue("com.mirelune.tests.hops");
    constexpr int rounds = 5000;
    int onQueue = 0, onMain = 0;
    bool ended = false;
    QEventLoop loop;
    QTimer::singleShot(std::chrono::seconds(60), &loop, &QEventLoop::quit);
    auto travel = [&]() -> QCoro::Task<void> {
        for (int round = 0; round < rounds; ++round) {
            platform::Hop there(scheduler, queue.handle());
            co_await there;
            if (queue.isCurrent()) ++onQueue;
            platform::Hop back(scheduler, {});
            co_await back;
            if (platform::isMainThread()) ++onMain;
        }
        ended = true;
        loop.quit();
    };
    auto task = travel();
    loop.exec();
    EXPECT_TRUE(ended);
    EXPECT_EQ(onQueue, rounds);
    EXPECT_EQ(onMain, rounds);
}
