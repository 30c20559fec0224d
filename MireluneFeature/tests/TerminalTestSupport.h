#pragma once

// Helpers of the terminal tests: real children, their output and bounded waits.
#include "CPty/CPty.h"
#include <platform/testing/Testing.h>

#include <QProcess>
#include <QStringList>
#include <QTest>

#include <chrono>
#include <functional>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace mirelunefeature::testing {

inline std::string nulBlock(const std::vector<std::string>& entries) {
    std::string block;
    for (const std::string& entry : entries) {
        block += entry;
        block.push_back('\0');
    }
    return block;
}

struct SpawnedChild {
    int fd = -1;
    int pid = -1;
};

inline SpawnedChild spawnChild(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
                               uint16_t cols = 0, uint16_t rows = 0) {
    const std::string block = nulBlock(arguments);
    const std::string env = nulBlock(environment);
    SpawnedChild child;
    child.fd = cpty_spawn(arguments.front().c_str(), block.data(), block.size(), static_cast<int32_t>(arguments.size()),
                          cols, rows, &child.pid, environment.empty() ? nullptr : env.data(), env.size(),
                          static_cast<int32_t>(environment.size()));
    return child;
}

// Everything the child prints until its terminal ends, or until `timeout` passes.
inline std::string readUntilEnd(int fd, std::chrono::milliseconds timeout = platform::testing::hangGuard) {
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char buffer[4096];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd entry{fd, POLLIN, 0};
        ::poll(&entry, 1, 50);
        const int32_t count = cpty_read(fd, buffer, sizeof buffer);
        if (count > 0) output.append(buffer, static_cast<size_t>(count));
        if (count == 0 || count == -2) break;
    }
    return output;
}

// Reads until the output holds `expected` or `timeout` passes.
inline std::string readUntilContains(int fd, const std::string& expected,
                                     std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char buffer[4096];
    while (output.find(expected) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd entry{fd, POLLIN, 0};
        ::poll(&entry, 1, 50);
        const int32_t count = cpty_read(fd, buffer, sizeof buffer);
        if (count > 0) output.append(buffer, static_cast<size_t>(count));
        if (count == 0 || count == -2) break;
    }
    return output;
}

// The child's status once it has ended, polled without blocking; -2 when it runs on past `timeout`.
inline int32_t waitForStatus(int pid, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int32_t status = cpty_wait(pid);
    while (status == -2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        status = cpty_wait(pid);
    }
    return status;
}

// Whether a process of ours is a zombie (ended, never collected).
inline bool isZombie(int pid) {
    QProcess ps;
    ps.start("ps", {"-o", "stat=", "-p", QString::number(pid)});
    ps.waitForFinished(platform::testing::hangGuardMilliseconds);
    return ps.readAllStandardOutput().trimmed().startsWith('Z');
}

inline bool processExists(int pid) { return ::kill(pid, 0) == 0; }

// Waits, spinning the event loop, until `condition` holds; false after `timeout`.
inline bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = platform::testing::hangGuard) {
    return QTest::qWaitFor(condition, static_cast<int>(timeout.count()));
}

// The standard output of a helper program.
inline std::string programOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(platform::testing::hangGuardMilliseconds);
    return process.readAllStandardOutput().toStdString();
}

}  // namespace mirelunefeature::testing
