#include "TerminalTestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

using namespace mirelunefeature::testing;

namespace {

// Other threads hold the allocator's and the environment's locks at any moment; a child that
// took either after the fork would never start.
TEST(CPtySpawnConcurrencyTest, SpawnsStartWhileOtherThreadsAllocateAndChangeTheEnvironment) {
    std::atomic<bool> stop = false;
    // qputenv's own lock is invisible to ThreadSanitizer, so the writers also take one it sees;
    // the spawns still meet them under Qt's.
    std::mutex writers;
    std::vector<std::thread> busy;
    for (int index = 0; index < 4; ++index) {
        busy.emplace_back([&stop, &writers, index] {
            const QByteArray name = "MIRELUNE_SPAWN_TEST_" + QByteArray::number(index);
            int round = 0;
            while (!stop) {
                auto block = std::make_unique<std::vector<char>>(static_cast<size_t>(64 + round % 4096));
                {
                    std::lock_guard lock(writers);
                    qputenv(name.constData(), QByteArray::number(round++));
                }
                block->back() = 1;
            }
        });
    }
    int started = 0;
    for (int spawn = 0; spawn < 200; ++spawn) {
        SpawnedChild child = spawnChild({"/bin/true"});
        ASSERT_GE(child.fd, 0);
        readUntilEnd(child.fd, platform::testing::hangGuard);
        const int32_t status = waitForStatus(child.pid, platform::testing::hangGuard);
        if (status == 0) ++started;
        if (status == -2) cpty_signal(child.pid, SIGKILL), waitForStatus(child.pid);
        cpty_close(child.fd);
    }
    stop = true;
    for (std::thread& thread : busy) thread.join();
    EXPECT_EQ(started, 200);
}

}  // namespace
