/*
 * Checks that posted work runs in posting order on the queue's own thread, and that draining or
 * destroying the queue waits for it. The closures record what they see in locals of the test,
 * captured by reference, or in a promise. Each test therefore waits through drain, the destructor
 * or a future before it reads the result.
 */
#include <platform/SerialQueue.h>
#include <platform/testing/Testing.h>

#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using platform::SerialQueue;

namespace {

class SerialQueueTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::ensureApplication(); }
};

}  // namespace

TEST_F(SerialQueueTest, RunsPostedWorkInOrderOnItsOwnNamedThread) {
    SerialQueue queue("com.mirelune.tests.serial");
    std::vector<int> order;
    std::set<std::string> threadNames;
    bool alwaysCurrent = true;
    for (int i = 0; i < 200; ++i) {
        queue.post([&, i] {
            order.push_back(i);
            threadNames.insert(QThread::currentThread()->objectName().toStdString());
            alwaysCurrent = alwaysCurrent && queue.isCurrent();
        });
    }
    queue.drain();

    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(order[i], i);
    // The set keeps one entry per distinct name, so a single closure run on a thread of another
    // name would add a second.
    EXPECT_EQ(threadNames, std::set<std::string>{"com.mirelune.tests.serial"});
    EXPECT_TRUE(alwaysCurrent);
    EXPECT_FALSE(queue.isCurrent());
    EXPECT_EQ(queue.name(), "com.mirelune.tests.serial");
    EXPECT_EQ(queue.context()->thread(), queue.thread());
}

TEST_F(SerialQueueTest, TimerCreatedOnTheQueueFiresThere) {
    SerialQueue queue("com.mirelune.tests.timer");
    std::promise<bool> firedOnQueue;
    queue.post([&] {
        // Made inside the posted closure because a QTimer must be started from the thread it lives
        // in; its parent, the queue's context, lives there too.
        auto* timer = new QTimer(queue.context());
        timer->setSingleShot(true);
        // Without a receiver object the closure runs on the thread that emits the signal, so
        // isCurrent tells where the timer fired. The pointer is captured by value, as the local is
        // gone by then.
        QObject::connect(timer, &QTimer::timeout, [&, timer] {
            firedOnQueue.set_value(queue.isCurrent());
            timer->deleteLater();
        });
        timer->start(5);
    });
    auto fired = firedOnQueue.get_future();
    ASSERT_EQ(fired.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(fired.get());
}

TEST_F(SerialQueueTest, DrainWaitsForWorkPostedFromOtherThreads) {
    SerialQueue queue("com.mirelune.tests.drain");
    std::mutex mutex;
    int done = 0;
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                queue.post([&] {
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                    std::lock_guard lock(mutex);
                    ++done;
                });
        });
    }
    // Joining first puts all 4 * 50 = 200 posts before the drain, which could otherwise return
    // while a poster was still posting.
    for (auto& poster : posters) poster.join();
    queue.drain();
    std::lock_guard lock(mutex);
    EXPECT_EQ(done, 200);
}

TEST_F(SerialQueueTest, DestructionRunsTheWorkAlreadyPosted) {
    int done = 0;
    {
        SerialQueue queue("com.mirelune.tests.shutdown");
        for (int i = 0; i < 20; ++i)
            queue.post([&] {
                // Twenty pauses of 1 ms leave a backlog for the destructor when the block ends.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++done;
            });
    }
    EXPECT_EQ(done, 20);
}

TEST_F(SerialQueueTest, DrainFromTheQueueItselfIsRefused) {
    SerialQueue queue("com.mirelune.tests.self");
    std::promise<bool> refused;
    queue.post([&] {
        try {
            // The closure that calls drain is itself unfinished work of the queue, so a wait here
            // could never end; a std::logic_error is expected instead.
            queue.drain();
            refused.set_value(false);
        } catch (const std::logic_error&) {
            refused.set_value(true);
        }
    });
    EXPECT_TRUE(refused.get_future().get());
}
