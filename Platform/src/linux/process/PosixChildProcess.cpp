/*
 * Starts child processes with posix_spawn, feeds their input, and reports their output, timeout
 * and exit through handlers. Each child from start gets a detached thread running a Waiter, which
 * alone reaps it and calls the handlers, so these run on that thread and not on the caller's. The
 * Waiter and the ChildProcess share the descriptors: captured output and standard error belong to
 * the Waiter, while input, the pidfd and uncaptured output belong to the ChildProcess. Children
 * from startDetached have no object or handlers and are only reaped.
 */
#include <platform/ChildProcess.h>

#include <platform/ChildSignals.h>
#include <platform/Scheduler.h>

#include <base/Error.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

// A grandchild may inherit the pipes and hold them open long after the child is gone; this bounds
// how long the exit report waits for them.
constexpr auto drainAfterExit = std::chrono::seconds(1);

base::Error launchError(const std::string& path, int error) {
    return base::Error(path + ": " + std::strerror(error));
}

// Each time, not once: whatever set SIGPIPE back to its default since (a library, a scoped
// signal setting) would otherwise let a write to a dead child end the whole process.
void ignoreSigpipe() { std::signal(SIGPIPE, SIG_IGN); }

struct Pipe {
    int read = -1, write = -1;
    Pipe() {
        int ends[2];
        // Close-on-exec keeps the original pipe ends out of the child, which gets only the copies
        // made by dup2. A child holding the write end of its own input would never see that input
        // end.
        if (::pipe2(ends, O_CLOEXEC) != 0) throw base::Error(std::string("pipe: ") + std::strerror(errno));
        read = ends[0];
        write = ends[1];
    }
};

// Storing -1 makes a second close do nothing, and marks the pipe as closed for pollOnce and
// pipesClosed.
void closeDescriptor(int& descriptor) {
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
}

// Owns the argument and environment arrays that posix_spawn reads.
struct SpawnArguments {
    std::vector<std::string> storage;
    std::vector<char*> argv, envp;

    SpawnArguments(const std::string& path, const std::vector<std::string>& arguments,
                   const std::optional<std::map<std::string, std::string>>& environment) {
        storage.push_back(path);
        storage.insert(storage.end(), arguments.begin(), arguments.end());
        const std::size_t argumentCount = storage.size();
        if (environment) {
            for (const auto& [name, value] : *environment) storage.push_back(name + "=" + value);
        }
        // The pointers are taken only once storage is complete, since growing it could move the
        // strings. With a path, one argument and one variable, argumentCount is 2: the first two
        // entries go to argv and the third to envp.
        for (std::size_t i = 0; i < storage.size(); ++i) (i < argumentCount ? argv : envp).push_back(storage[i].data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        inherit = !environment;
    }
    // No map means the parent's environment; an empty map means an empty environment.
    char* const* environmentPointer() { return inherit ? environ : envp.data(); }
    bool inherit = true;
};

// posix_spawn with the child's signals at their default action (see ChildSignals.h) and an
// empty signal mask.
pid_t spawn(const std::string& path, SpawnArguments& arguments, posix_spawn_file_actions_t* actions, short flags) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    const sigset_t defaults = childDefaultSignalSet();
    sigset_t empty;
    sigemptyset(&empty);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &empty);
    posix_spawnattr_setflags(&attributes, static_cast<short>(flags | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK));
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, path.c_str(), actions, &attributes, arguments.argv.data(),
                                    arguments.environmentPointer());
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns the error number and does not report through errno.
    if (error != 0) throw launchError(path, error);
    return pid;
}

// glibc 2.36 declares the pidfd calls without C linkage in C++, so they are made directly.
int openPidfd(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }
int sendThroughPidfd(int pidfd, int signalNumber) {
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidfd, signalNumber, nullptr, 0));
}

int exitCode(const siginfo_t& info) {
    return info.si_status;  // the status for CLD_EXITED, the signal number otherwise
}

}  // namespace

// Polls the pidfd and the captured pipes until the child has exited and the pipes are closed.
struct ChildProcess::Waiter {
    // Keeps the ChildProcess, and so the pidfd being polled, alive until run returns, even if the
    // caller drops its own reference.
    std::shared_ptr<ChildProcess> child;
    Handlers handlers;
    int output = -1, error = -1;
    std::optional<std::chrono::steady_clock::time_point> deadline, drainDeadline;
    std::optional<int> code;
    bool exitReported = false;

    void run() {
        while (!finished()) {
            pollOnce();
            // The timeout is reported once, since the deadline is cleared first. Nothing is killed
            // here; stopping the child is up to the handler.
            if (!code && deadline && std::chrono::steady_clock::now() >= *deadline) {
                deadline.reset();
                if (handlers.timeout) handlers.timeout();
            }
            // The exit is reported after the last output if the pipes close in time, else when the
            // drain time is over. Reading goes on after that until the pipes close, so a surviving
            // grandchild does not block on a full pipe. reap sets drainDeadline together with
            // code, so it has a value here.
            if (code && !exitReported && (pipesClosed() || std::chrono::steady_clock::now() >= *drainDeadline)) {
                exitReported = true;
                if (handlers.exit) handlers.exit(*code);
                handlers = {};  // what is read from now on is discarded
            }
        }
    }

    bool pipesClosed() const { return output < 0 && error < 0; }
    bool finished() const { return exitReported && pipesClosed(); }

    // Before the exit the timeout deadline counts, then the drain deadline, and after the report
    // none, where -1 lets poll wait without limit.
    int pollTimeout() const {
        const auto until = code ? (exitReported ? std::optional<std::chrono::steady_clock::time_point>() : drainDeadline)
                                : deadline;
        if (!until) return -1;
        // Rounding up avoids spinning with a zero timeout just before the deadline: 0.4 ms left
        // becomes 1 ms. A deadline already past gives 0.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    }

    void pollOnce() {
        // poll skips negative descriptors and leaves their revents at 0, so closed pipes and an
        // already reaped child need no special case.
        pollfd descriptors[3] = {{code ? -1 : child->pidfd_, POLLIN, 0}, {output, POLLIN, 0}, {error, POLLIN, 0}};
        if (::poll(descriptors, 3, pollTimeout()) < 0) return;  // EINTR: poll again
        if (descriptors[1].revents) readFrom(output, Stream::standardOutput);
        if (descriptors[2].revents) readFrom(error, Stream::standardError);
        if (descriptors[0].revents) reap();
    }

    void readFrom(int& descriptor, Stream stream) {
        char buffer[65536];
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count > 0) {
            // The view points into the local buffer, so it is valid only during the handler's
            // call.
            if (handlers.output) handlers.output(stream, std::string_view(buffer, static_cast<std::size_t>(count)));
        } else if (count == 0 || errno != EINTR) {
            closeDescriptor(descriptor);
        }
    }

    void reap() {
        siginfo_t info{};
        if (::waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(child->pidfd_), &info, WEXITED) != 0) return;
        code = exitCode(info);
        // Once reaped, the child can no longer be signalled; signal checks this flag first.
        child->running_ = false;
        drainDeadline = std::chrono::steady_clock::now() + drainAfterExit;
    }
};

std::shared_ptr<ChildProcess> ChildProcess::start(const Options& options, Handlers handlers) {
    ignoreSigpipe();
    Pipe output, error;
    std::optional<Pipe> input;
    if (options.input == Input::pipe) input.emplace();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input) posix_spawn_file_actions_adddup2(&actions, input->read, STDIN_FILENO);
    if (options.input == Input::null) posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output.write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, error.write, STDERR_FILENO);
    // The change of folder happens before the program is executed, so a relative options.path is
    // resolved from the new folder.
    if (options.workingDirectory) posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory->c_str());

    SpawnArguments arguments(options.path, options.arguments, options.environment);
    pid_t pid = -1;
    try {
        // With the group attribute left at its default of 0, the child leads a new group whose id
        // is its own pid, which signalGroup relies on.
        pid = spawn(options.path, arguments, &actions, options.ownProcessGroup ? POSIX_SPAWN_SETPGROUP : 0);
    } catch (...) {
        posix_spawn_file_actions_destroy(&actions);
        for (int descriptor : {output.read, output.write, error.read, error.write}) ::close(descriptor);
        if (input) ::close(input->read), ::close(input->write);
        throw;
    }
    // After this the parent closes its copies of the child's ends. An open write end here would
    // keep the output pipes from ever reporting their end, and the Waiter would never finish.
    posix_spawn_file_actions_destroy(&actions);
    ::close(output.write);
    ::close(error.write);
    if (input) ::close(input->read);

    std::shared_ptr<ChildProcess> child(new ChildProcess);
    child->pid_ = pid;
    child->pidfd_ = openPidfd(pid);  // the child is not reaped yet, so this names it
    child->input_ = input ? input->write : -1;
    child->captureStandardOutput_ = options.captureStandardOutput;
    child->ownProcessGroup_ = options.ownProcessGroup;
    child->output_ = output.read;

    auto waiter = std::make_shared<Waiter>();
    waiter->child = child;
    waiter->handlers = std::move(handlers);
    waiter->output = options.captureStandardOutput ? output.read : -1;
    waiter->error = error.read;
    if (options.timeout) waiter->deadline = std::chrono::steady_clock::now() + *options.timeout;
    std::thread([waiter] { waiter->run(); }).detach();
    return child;
}

void ChildProcess::startDetached(const std::string& path, const std::vector<std::string>& arguments) {
    ignoreSigpipe();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    SpawnArguments spawnArguments(path, arguments, std::nullopt);
    pid_t pid = -1;
    try {
        // A new session detaches the child from the caller's terminal and process group.
        pid = spawn(path, spawnArguments, &actions, POSIX_SPAWN_SETSID);
    } catch (...) {
        posix_spawn_file_actions_destroy(&actions);
        throw;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Waiting in a thread reaps the child when it ends, so that it does not stay a zombie, without
    // blocking the caller.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
}

ChildProcess::~ChildProcess() {
    closeDescriptor(input_);
    // Captured output is closed by the Waiter while output_ keeps the old number. Closing it here
    // too could hit an unrelated descriptor that has since received that number.
    if (!captureStandardOutput_) closeDescriptor(output_);
    closeDescriptor(pidfd_);
}

// The pidfd names this very process, so a reused pid cannot receive the signal.
bool ChildProcess::signal(int signalNumber) const {
    return running_ && sendThroughPidfd(pidfd_, signalNumber) == 0;
}

// The group's id stays taken while any member lives, so it names no stranger's group then.
bool ChildProcess::signalGroup(int signalNumber) const {
    if (!ownProcessGroup_) return signal(signalNumber);
    return ::kill(-pid_, signalNumber) == 0;
}

// Asks with SIGTERM and follows with SIGKILL after the grace period. No timer is set when the
// first signal cannot be sent. The scheduled call holds the process object, so the caller need not
// keep it.
void ChildProcess::terminate(const std::shared_ptr<ChildProcess>& process, QueueHandle queue) {
    if (!process || !process->signalGroup(SIGTERM)) return;
    Scheduler::shared().after(terminationGrace, [process] { process->signalGroup(SIGKILL); }, std::move(queue));
}

// Blocks while the pipe is full and continues after partial writes. False means the child's end or
// input_ is closed, or another error occurred; some of the bytes may already have been written by
// then.
bool ChildProcess::write(std::string_view bytes) {
    ignoreSigpipe();
    while (!bytes.empty()) {
        const ssize_t count = ::write(input_, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// A child that reads its input to the end waits for this call, as the Waiter's reference keeps the
// object and its input open.
void ChildProcess::closeInput() { closeDescriptor(input_); }

void ChildProcess::closeStandardOutput() {
    if (!captureStandardOutput_) closeDescriptor(output_);
}

}  // namespace platform
