#pragma once

#include <base/Base64.h>
#include <base/Json.h>

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QProcess;

namespace platform::testing {

// How long a test waits for what must come before it calls it a hang. Long, so that a starved
// machine only slows a test down: a passing test never waits this long. Where a time limit is
// the behaviour under test, the test drives the clock (ManualScheduler) or asserts the order of
// events instead.
inline constexpr std::chrono::seconds hangGuard{60};
inline constexpr int hangGuardMilliseconds = 60000;

// Makes sure a QCoreApplication exists for the rest of the test process: the kind the installed
// maker makes, a plain one without.
void ensureApplication();

// Installs what ensureApplication calls to make the application, so that in an executable with
// widget tests whichever test runs first makes a QApplication (set at static initialisation).
void setApplicationMaker(void (*maker)());

// Ends a peer the test started: asks it to terminate, then kills it if it has not ended in 5 s.
void stopProcess(QProcess& process);

namespace detail {

// QCoro::waitFor never returns when the task throws, so the failure is caught inside and
// thrown again outside.
template <class T>
QCoro::Task<std::optional<T>> catching(QCoro::Task<T> task, std::exception_ptr& failure) {
    try {
        co_return co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return std::nullopt;
}

inline QCoro::Task<bool> catching(QCoro::Task<void> task, std::exception_ptr& failure) {
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return true;
}

}  // namespace detail

// Runs a coroutine to its end on the calling (main) thread, spinning the event loop; what the
// coroutine throws is thrown here.
template <class T>
T run(QCoro::Task<T> task) {
    ensureApplication();
    std::exception_ptr failure;
    auto result = QCoro::waitFor(detail::catching(std::move(task), failure));
    if (failure) std::rethrow_exception(failure);
    return std::move(*result);
}
inline void run(QCoro::Task<void> task) {
    ensureApplication();
    std::exception_ptr failure;
    QCoro::waitFor(detail::catching(std::move(task), failure));
    if (failure) std::rethrow_exception(failure);
}

// Spins the main event loop until nothing is queued (queued calls, zero timers, deferred deletes).
void processEvents();

// Looks at `condition` until it holds or `timeout` has passed; whether it held. Between two looks
// it sleeps and then takes `step`, which is what brings the awaited state where the test's own
// thread must: processEvents where it comes through the main thread's events, a fixture's settle
// where a manual clock must move as well. Without a step it only sleeps, for what another thread
// or process brings; a look may then cost a round trip or a command, so it looks less often.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout = hangGuard);
// The same, looking every `pause`: for a look that costs more than a round trip.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout, std::chrono::milliseconds pause);
bool eventually(const std::function<bool()>& condition, const std::function<void()>& step,
                std::chrono::milliseconds timeout = hangGuard);

// A fresh folder removed with everything in it at the end of the scope.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Sets (or, with none, unsets) an environment variable for the scope and restores it after.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, std::optional<std::string> value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

// Points HOME and every XDG variable into a temporary folder for the scope.
class ScopedHome {
public:
    ScopedHome();
    const std::filesystem::path& path() const { return directory_.path(); }

private:
    TemporaryDirectory directory_;
    ScopedEnvironment home_, data_, config_, state_, cache_, runtime_;
};

// The folder of the running test executable.
std::filesystem::path executableDirectory();
// The checkout the tests were built from.
std::filesystem::path sourceRoot();
// The npm tools that scripts/install-deps installs into the checkout.
std::filesystem::path npmToolsFolder();

// Reads a file of the library's tests/fixtures folder.
std::string fixture(const std::string& name);
// The path of a file of that folder, for fixtures that are started or opened by path.
std::filesystem::path fixturePath(const std::string& name);

// Runs a shell command line to its end (a peer such as sox or arecord); its standard output and
// error together, and its exit status (-1 when it did not exit normally).
struct CommandResult {
    int exitStatus;
    std::string output;
};
CommandResult runCommand(const std::string& commandLine);
// A word of such a command line: the text in single quotes, each quote inside it closed, escaped
// and opened again, so the shell reads it back unchanged.
std::string shellQuoted(const std::string& text);

// Whether a process has ended, collected or not: a grandchild left to a reaper that never comes
// stays a zombie.
bool processHasEnded(int pid);

// Writes a whole file, making its folders first.
void writeFile(const std::filesystem::path& path, std::string_view text);

// Whether a thread of this process is blocked in the system call `number` (a SYS_ constant) with
// `firstArgument` as its first argument: how a test knows that another thread has reached a
// blocking step, such as reading a peer's answer (SYS_read on its descriptor) or waiting for a
// child (SYS_wait4 on its pid), where the code under test tells nobody.
bool threadIsBlockedIn(long number, long firstArgument);

// The bytes of a text, as stored data is written out in a test.
inline base::Bytes bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The document with every object's keys in sorted order, for comparisons in which key order
// carries no meaning (numbers still compare by value).
base::Json withSortedKeys(const base::Json& document);

}  // namespace platform::testing
