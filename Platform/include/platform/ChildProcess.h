#pragma once

#include <platform/SerialQueue.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A child process that any thread may signal. It is started with posix_spawn from an absolute
// path; a pidfd names it, so a signal sent late never reaches a recycled process id. Each child
// has a waiter thread of its own, which reads the captured output, watches the time-out and
// reaps the child; the handlers run on that thread. Every pipe end is close-on-exec, so no
// other child keeps a pipe open. SIGPIPE is ignored process-wide whenever a child starts and
// before each write to one, so writing to a dead child is an EPIPE error.
class ChildProcess {
public:
    // How long a child that is asked to end (SIGTERM) has before it is killed (SIGKILL).
    static constexpr std::chrono::milliseconds terminationGrace{800};

    enum class Input { inherit, pipe, null };
    enum class Stream { standardOutput, standardError };

    struct Options {
        std::string path;
        std::vector<std::string> arguments;
        std::optional<std::map<std::string, std::string>> environment;  // none: inherited
        std::optional<std::string> workingDirectory;                    // none: inherited
        Input input = Input::inherit;
        // False: the waiter does not read standard output; the owner reads it through
        // standardOutputDescriptor(). Standard error is always read by the waiter.
        bool captureStandardOutput = true;
        // Reported once through Handlers::timeout while the child still runs.
        std::optional<std::chrono::milliseconds> timeout;
        // A process group of its own, led by the child, which what it starts joins, so that
        // signalGroup() reaches them too.
        bool ownProcessGroup = false;
    };

    struct Handlers {
        std::function<void(Stream, std::string_view)> output;
        std::function<void()> timeout;
        // The exit code: the child's status, or the number of the signal that ended it. Called
        // once the captured pipes have closed, or 1 s after the exit when a grandchild holds
        // them open; the waiter then reads on and discards until they close.
        std::function<void(int exitCode)> exit;
    };

    // Throws base::Error "<path>: <strerror text>" when the child cannot be started.
    static std::shared_ptr<ChildProcess> start(const Options& options, Handlers handlers);
    // A child in a session of its own with its standard streams on /dev/null, reaped in the
    // background. Throws like start().
    static void startDetached(const std::string& path, const std::vector<std::string>& arguments);

    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    int pid() const { return pid_; }
    bool isRunning() const { return running_.load(); }
    // Sends `signalNumber` through the pidfd; false when the child is gone.
    bool signal(int signalNumber) const;
    // Sends `signalNumber` to the child's process group, which outlives the child while anything
    // it started runs; false when none of the group is left. Without a group of its own, signal().
    bool signalGroup(int signalNumber) const;

    // Asks the child's process group (the child alone without one) to end with SIGTERM and
    // kills what is left with SIGKILL terminationGrace later, on the shared scheduler (on
    // `queue` when given). Does not wait; nothing for a child and group that are gone.
    static void terminate(const std::shared_ptr<ChildProcess>& process, QueueHandle queue = {});

    // Standard input (Input::pipe): writes all of `bytes`; false on an error such as EPIPE.
    bool write(std::string_view bytes);
    void closeInput();
    // Standard output when it is not captured; -1 otherwise. Owned by the child process.
    int standardOutputDescriptor() const { return captureStandardOutput_ ? -1 : output_; }
    // Closes the uncaptured standard output; not while another thread reads it.
    void closeStandardOutput();

private:
    struct Waiter;
    ChildProcess() = default;

    int pid_ = -1;
    int pidfd_ = -1;
    int input_ = -1;
    int output_ = -1;
    bool captureStandardOutput_ = true;
    bool ownProcessGroup_ = false;
    std::atomic<bool> running_{true};
};

}  // namespace platform
