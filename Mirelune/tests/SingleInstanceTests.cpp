#include <mirelune/SingleInstance.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocalSocket>

#include <chrono>
#include <functional>
#include <thread>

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

}  // namespace
