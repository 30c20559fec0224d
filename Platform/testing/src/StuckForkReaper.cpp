/*
 * Watches the children of one process from a background thread and kills those that hang between
 * fork and exec. Such a child still runs its parent's program and sleeps on a futex, typically a
 * lock that another thread held at the fork and that nobody in the child can release.
 */
#include <platform/testing/StuckForkReaper.h>

#include <platform/ProcessTable.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace platform::testing {

namespace {

namespace fs = std::filesystem;

std::string executableOf(pid_t pid) {
    std::error_code error;
    // An error, such as the process having ended, gives an empty path.
    return fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error).string();
}

bool waitsOnAFutex(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/wchan");
    std::string channel;
    std::getline(file, channel);
    return channel.find("futex") != std::string::npos;
}

}  // namespace

StuckForkReaper::StuckForkReaper(pid_t parent, std::chrono::milliseconds patience)
    : parent_(parent), patience_(patience), thread_([this] { watch(); }) {}

StuckForkReaper::~StuckForkReaper() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    thread_.join();
}

void StuckForkReaper::watch() {
    using Clock = std::chrono::steady_clock;
    std::map<pid_t, Clock::time_point> waitingSince;
    std::unique_lock lock(mutex_);
    // Returns false after 250 ms, which runs one more pass, and true as soon as the destructor
    // sets stopping_. The mutex is held during a pass, so the destructor waits for that pass to
    // finish.
    while (!stopped_.wait_for(lock, std::chrono::milliseconds(250), [this] { return stopping_; })) {
        const std::string program = executableOf(parent_);
        if (program.empty()) continue;
        // Built anew in each pass, so a child that has called exec, moved on or ended loses its
        // start time, and a reused pid begins from zero.
        std::map<pid_t, Clock::time_point> stillWaiting;
        for (const auto& child : ProcessTable::children(parent_)) {
            if (executableOf(child.pid) != program || !waitsOnAFutex(child.pid)) continue;
            // Keeps the time of the first sighting. With a patience of 1000 ms, a child first seen
            // at 0 is passed over at 250, 500 and 750 and killed in the first pass from 1000 on.
            const auto since = waitingSince.try_emplace(child.pid, Clock::now()).first->second;
            if (Clock::now() - since >= patience_)
                ::kill(child.pid, SIGKILL);
            else
                stillWaiting.emplace(child.pid, since);
        }
        waitingSince = std::move(stillWaiting);
    }
}

}  // namespace platform::testing
