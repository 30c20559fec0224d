#include <base/JsonCoding.h>
#include <base/NotificationCenter.h>

#include <platform/testing/Testing.h>

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

using Delivery = base::NotificationCenter::Delivery;

TEST(NotificationCenterTest, DeliversNamedNotificationsWithUserInfoOnThePostingThread) {
    base::NotificationCenter center;
    std::vector<std::string> received;
    std::thread::id callingThread;
    base::ObserverRegistration changed(center, center.addObserver("Changed", [&](const base::Notification& n) {
        callingThread = std::this_thread::get_id();
        received.push_back(n.name + ":" + (n.userInfo ? n.userInfo->at("value").get<std::string>() : "none"));
    }));
    base::ObserverRegistration other(center, center.addObserver("Other", [&](const base::Notification&) { received.push_back("other"); }));

    std::thread([&] { center.post("Changed", base::Json{{"value", "from thread"}}); }).join();
    EXPECT_NE(callingThread, std::this_thread::get_id());
    center.post("Changed");
    EXPECT_EQ(callingThread, std::this_thread::get_id());
    center.post("Unobserved");
    EXPECT_EQ(received, (std::vector<std::string>{"Changed:from thread", "Changed:none"}));
}

TEST(NotificationCenterTest, RemovedObserversAreNotCalled) {
    base::NotificationCenter center;
    int calls = 0;
    auto token = center.addObserver("N", [&](const base::Notification&) { ++calls; });
    center.post("N");
    center.removeObserver(token);
    center.removeObserver(token);  // a second removal is harmless
    center.post("N");
    {
        base::ObserverRegistration scoped(center, center.addObserver("N", [&](const base::Notification&) { ++calls; }));
        base::ObserverRegistration moved = std::move(scoped);
        center.post("N");
    }
    center.post("N");
    EXPECT_EQ(calls, 2);
}

TEST(NotificationCenterTest, ObserversMayChangeTheCenterWhileBeingCalled) {
    base::NotificationCenter center;
    std::vector<std::string> calls;
    base::NotificationCenter::Token second = 0;
    base::NotificationCenter::Token first = center.addObserver("N", [&](const base::Notification&) {
        calls.push_back("first");
        center.removeObserver(first);   // itself
        center.removeObserver(second);  // one not yet called in this round
        center.addObserver("N", [&](const base::Notification&) { calls.push_back("added"); });
    });
    second = center.addObserver("N", [&](const base::Notification&) { calls.push_back("second"); });
    center.post("N");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    center.post("N");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(NotificationCenterTest, MainThreadObserversRunFromTheEventLoop) {
    platform::testing::ensureApplication();
    base::NotificationCenter center;
    std::vector<std::string> received;
    QThread* deliveredOn = nullptr;
    auto token = center.addObserver(
        "Main",
        [&](const base::Notification& n) {
            deliveredOn = QThread::currentThread();
            received.push_back(n.userInfo->at("i").dump());
        },
        Delivery::mainThread);

    std::thread([&] { center.post("Main", base::Json{{"i", 1}}); }).join();
    center.post("Main", base::Json{{"i", 2}});
    EXPECT_TRUE(received.empty());  // queued, not called in place
    platform::testing::processEvents();
    EXPECT_EQ(received, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());

    // A removal before the loop runs cancels what was already queued.
    center.post("Main", base::Json{{"i", 3}});
    center.removeObserver(token);
    platform::testing::processEvents();
    EXPECT_EQ(received.size(), 2u);
}

TEST(NotificationCenterConcurrencyTest, PostingAndObservingFromManyThreads) {
    base::NotificationCenter center;
    std::atomic_int calls = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                auto token = center.addObserver("Tick", [&](const base::Notification& n) {
                    if (n.userInfo && n.userInfo->is_object()) ++calls;
                });
                center.post("Tick", base::Json{{"i", i}});
                center.removeObserver(token);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Each post reaches at least the observer its own thread registered.
    EXPECT_GE(calls.load(), 800);
}

}  // namespace
