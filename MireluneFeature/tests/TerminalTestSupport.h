#pragma once

// Helpers of the terminal tests: real children, their output and bounded waits.
#include "pty/CPty.h"
#include <mirelunefeature/GhosttyTerminalSession.h>
#include <platform/ProcessTable.h>
#include <platform/testing/EscapingProcesses.h>
#include <platform/testing/Testing.h>

#include <QProcess>
#include <QStringList>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <poll.h>
#include <set>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace mirelunefeature::testing {

using platform::testing::EscapingProcesses;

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
                                     std::chrono::milliseconds timeout = platform::testing::hangGuard) {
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
inline int32_t waitForStatus(int pid, std::chrono::milliseconds timeout = platform::testing::hangGuard) {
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

// The descriptors of this process open on the master side of a pseudo-terminal.
inline std::set<int> openPseudoTerminals() {
    std::set<int> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const auto target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && (target == "/dev/ptmx" || target == "/dev/pts/ptmx")) found.insert(std::stoi(entry.path().filename()));
    }
    return found;
}

// Those opened since `before` was taken and open still.
inline std::set<int> newPseudoTerminals(const std::set<int>& before) {
    std::set<int> opened;
    for (const int fd : openPseudoTerminals())
        if (!before.contains(fd)) opened.insert(fd);
    return opened;
}

// Waits, spinning the event loop, until `condition` holds; false after `timeout`.
inline bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = platform::testing::hangGuard) {
    return QTest::qWaitFor(condition, static_cast<int>(timeout.count()));
}

// A program that reports each WINCH it gets ("WINCH <rows> <columns>") and answers each line
// typed with "seen LINE", after "ready". The report is written as the signal arrives, even while
// a line is being waited for, so a WINCH sent before a line is reported before that line is
// answered. (A bash trap around `read -t` can lose the signal on a busy machine: bash takes it
// and never runs the trap.)
inline constexpr const char* echoingPeer = R"(import os, signal, sys
def report(*_):
    size = os.get_terminal_size(0)
    os.write(1, f"WINCH {size.lines} {size.columns}\n".encode())
signal.signal(signal.SIGWINCH, report)
os.write(1, b"ready\n")
for line in iter(sys.stdin.readline, ""):
    os.write(1, f"seen {line.rstrip()}\n".encode())
)";

// Starts the echoing peer in `session`.
inline void startEchoingPeer(GhosttyTerminalSession& session) {
    session.start("/usr/bin/python3", {"/usr/bin/python3", "-c", echoingPeer});
}

// Whether a process of this one's tree with these arguments runs as its terminal's foreground
// job, where a Ctrl-C typed in the terminal reaches it.
inline bool runsInTheForeground(const std::vector<std::string>& arguments, std::int32_t root = ::getpid()) {
    for (const auto& child : platform::ProcessTable::children(root)) {
        if (child.arguments == arguments) {
            std::ifstream file("/proc/" + std::to_string(child.pid) + "/stat");
            const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            std::istringstream fields(stat.substr(stat.rfind(')') + 1));
            std::string state;
            std::int32_t parent = 0, group = 0, session = 0, terminal = 0, foregroundGroup = 0;
            if (fields >> state >> parent >> group >> session >> terminal >> foregroundGroup && group == foregroundGroup) return true;
        }
        if (runsInTheForeground(arguments, child.pid)) return true;
    }
    return false;
}

// The standard output of a helper program.
inline std::string programOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(platform::testing::hangGuardMilliseconds);
    return process.readAllStandardOutput().toStdString();
}

}  // namespace mirelunefeature::testing
