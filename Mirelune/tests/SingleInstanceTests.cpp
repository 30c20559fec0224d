#include <mirelune/SingleInstance.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocalSocket>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

using mirelune::SingleInstance;

// Serves the event loop until `condition` holds; a generous bound only guards against a hang.
bool servedUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

struct Listening {
    Listening() {
        platform::testing::ensureApplication();
        EXPECT_TRUE(first.claim());
        QObject::connect(&first, &SingleInstance::reopenRequested, [this] { ++reopens; });
    }

    platform::testing::TemporaryDirectory folder;
    SingleInstance first{folder / "instance"};
    int reopens = 0;
};

TEST(SingleInstanceTest, ASecondStartAsksTheFirstToReopen) {
    Listening listening;
    SingleInstance second(listening.folder / "instance");
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(servedUntil([&] { return listening.reopens == 1; }));
}

// Whatever a client of the user's sends, the program reads one short line and hangs up.
TEST(SingleInstanceTest, EachConnectionIsReadForOneShortLineAndClosed) {
    struct Case {
        const char* name;
        QByteArray sent;
        int reopens;
    };
    const Case cases[] = {
        {"the request", "reopen\n", 1},
        {"the request twice", "reopen\nreopen\n", 1},
        {"another line", "hello\n", 0},
        {"8 MiB without a line break", QByteArray(8 << 20, 'x'), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Listening listening;
        QLocalSocket client;
        client.connectToServer(QString::fromStdString((listening.folder / "instance").string()));
        ASSERT_TRUE(client.waitForConnected(30000));
        client.write(c.sent);
        EXPECT_TRUE(servedUntil([&] {
            client.waitForBytesWritten(0);
            return client.state() == QLocalSocket::UnconnectedState;
        }));
        QCoreApplication::processEvents();
        EXPECT_EQ(listening.reopens, c.reopens);
    }
}

// A client of the user's that connects and says nothing would otherwise hold a descriptor of the
// program for as long as it likes.
TEST(SingleInstanceTest, AConnectionThatSendsNoLineWithinASecondIsClosed) {
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler installed(scheduler);
    Listening listening;
    const QString path = QString::fromStdString((listening.folder / "instance").string());
    // Each connection is taken before the next comes, as the program's limit on connections
    // waiting to be taken would refuse more; the program's timer for it shows it was taken (none
    // when it was not).
    const auto connected = [&] {
        const std::size_t timers = scheduler.pendingTimerCount();
        auto client = std::make_unique<QLocalSocket>();
        client->connectToServer(path);
        EXPECT_TRUE(client->waitForConnected(30000));
        if (!servedUntil([&] { return scheduler.pendingTimerCount() == timers + 1; })) client.reset();
        return client;
    };
    const auto closed = [](const QLocalSocket& client) { return client.state() == QLocalSocket::UnconnectedState; };

    constexpr std::size_t idleCount = 100;
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (std::size_t i = 0; i < idleCount; ++i) {
        idle.push_back(connected());
        ASSERT_TRUE(idle.back()) << "connection " << i << " is not taken";
    }
    auto halfLine = connected();
    ASSERT_TRUE(halfLine);
    halfLine->write("reo");
    scheduler.advance(std::chrono::milliseconds(999));
    QCoreApplication::processEvents();
    EXPECT_FALSE(closed(*halfLine));

    // A start that says its line within the second is heard.
    auto start = connected();
    ASSERT_TRUE(start);
    start->write("reopen\n");
    EXPECT_TRUE(servedUntil([&] { return listening.reopens == 1 && closed(*start); }));

    scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(servedUntil([&] {
        for (const auto& client : idle) {
            client->waitForReadyRead(0);
            if (!closed(*client)) return false;
        }
        halfLine->waitForReadyRead(0);
        return closed(*halfLine);
    }));
    // The start's own limit passes without harm, and the next start is heard as well.
    scheduler.advance(std::chrono::seconds(1));
    auto next = connected();
    ASSERT_TRUE(next);
    next->write("reopen\n");
    EXPECT_TRUE(servedUntil([&] { return listening.reopens == 2; }));
    EXPECT_EQ(listening.reopens, 2);
}

}  // namespace
