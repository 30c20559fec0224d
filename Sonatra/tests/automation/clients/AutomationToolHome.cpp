/*
 * Sets up a throwaway home whose shell, tools and browser are small scripts, and points SHELL and
 * PATH of this process at them. The browser lock comes first, then the variables, then the
 * scripts, since their paths hang off the home folder. Each tool script appends its arguments to a
 * log in the home. log() reads that file back, and browserStartsAreLogged() looks at the process
 * table to tell whether a started browser may still have to write to it.
 */
#include "AutomationToolHome.h"

#include "automation/process/AutomationTestSupport.h"

#include <sonatra/automation/process/UserShellEnvironmentResolver.h>

#include <base/Error.h>
#include <platform/ProcessTable.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sonatra::testing {

namespace {

std::string processPath() {
    const char* path = std::getenv("PATH");
    return path ? path : "/usr/bin:/bin";
}

// One lock per process, however many homes it holds at once: a second flock on a new
// descriptor of the same file would wait for the first.
struct BrowserLock {
    explicit BrowserLock(int descriptor) : descriptor(descriptor) {}
    BrowserLock(const BrowserLock&) = delete;
    BrowserLock& operator=(const BrowserLock&) = delete;
    // Closing the descriptor also gives up the flock.
    ~BrowserLock() { ::close(descriptor); }
    const int descriptor;
};

std::shared_ptr<void> browserLock() {
    static std::mutex mutex;
    // A weak pointer, so the lock lasts as long as the homes that share it and goes with the last
    // one.
    static std::weak_ptr<BrowserLock> held;
    const std::lock_guard guard(mutex);
    if (auto lock = held.lock()) return lock;
    const auto path = std::filesystem::temp_directory_path() / "mirelune-fake-browser.lock";
    // O_CLOEXEC keeps the descriptor out of the programs this process starts. A child that
    // inherited it would hold the lock after the last home is gone.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) throw base::Error("cannot open " + path.string());
    // The descriptor gets its owner before the flock, so the throw below closes it too.
    auto lock = std::make_shared<BrowserLock>(descriptor);
    int locked;
    // flock blocks until the other process lets go. A signal can end the wait with EINTR, which
    // only means trying again.
    while ((locked = ::flock(descriptor, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (locked != 0) throw base::Error("cannot lock " + path.string() + ": " + std::strerror(errno));
    held = lock;
    return lock;
}

}  // namespace

AutomationToolHome::AutomationToolHome(const std::string& shellPathFolder)
    : browserLock_(browserLock()),
      shell_("SHELL", (home_.path() / "fake-shell").string()),
      path_("PATH", (home_.path() / "browser-bin").string() + ":" + processPath()) {
    const std::string shellPath = shellPathFolder.empty() ? "/usr/bin:/bin" : shellPathFolder + ":/usr/bin:/bin";
    writeScript(home_.path() / "fake-shell", "PATH='" + shellPath + "' exec /usr/bin/env -0");
    shellEnvironmentResolver().reset();  // an earlier test's login shell no longer answers
    writeTool("google-chrome", "if [ \"$1\" = --stay ]; then sleep 30; fi", home_.path() / "browser-bin");
    std::filesystem::create_directories(localBin());
}

AutomationToolHome::~AutomationToolHome() { shellEnvironmentResolver().reset(); }

std::filesystem::path AutomationToolHome::writeTool(const std::string& name, const std::string& body,
                                                    const std::filesystem::path& folder) const {
    const auto path = (folder.empty() ? localBin() : folder) / name;
    // "$*" joins the arguments with spaces: a call with `run -c "open the news"` logs `run -c open
    // the news`, and a call without arguments logs an empty line.
    writeScript(path, "echo \"$*\" >> '" + (home_.path() / (name + ".log")).string() + "'\n" + body);
    return path;
}

bool AutomationToolHome::browserStartsAreLogged() const {
    return std::ranges::none_of(platform::ProcessTable::processes(), [&](const platform::ProcessTableEntry& process) {
        const auto& arguments = process.arguments;
        return std::ranges::find(arguments, browserPath().string()) != arguments.end() &&
               std::ranges::find(arguments, "--stay") == arguments.end();
    });
}

std::vector<std::string> AutomationToolHome::log(const std::string& name) const {
    std::vector<std::string> lines;
    // A tool that was never started has no log file, and the result is then empty.
    std::ifstream file(home_.path() / (name + ".log"));
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

}  // namespace sonatra::testing
