// mirelune-run-launcher GRACE_MS PATH [ARGUMENT]...
//
// Runs PATH as its child and keeps every process the run starts findable: it is a child
// subreaper, so a descendant whose parent ends (one that left the process group or the session
// with setsid, or daemonised) becomes its child instead of init's. It exits as the child does,
// with the child's status or by the signal that ended it, leaving the run's other processes as
// they are. On SIGTERM it ends the whole run: SIGTERM to every descendant, SIGKILL GRACE_MS
// later to those left, and it exits once none is left. The end of the program that started it,
// however that program ended, ends the run in the same way, so that nothing of an automation or
// a recognition outlives the program. A PATH that cannot start gives 127 and
// "PATH: <error>" on standard error. It reads no other input and links nothing of the program,
// since one starts for every automation run.
//
// In the embedded terminal it leads the terminal's session, with the shell as its child. A
// hang-up of the terminal (its window closed, or the program that holds it ended however it
// ended) reaches the shell, as a terminal's end does, and then ends the run as SIGTERM does; a
// change of the terminal's size reaches the shell too. The interrupt and quit keys reach the
// terminal's foreground group, this process among them, and are the run's to act on: this process
// goes on. Its own standard streams are let go once the child has started, so that a terminal or
// a pipe ends as soon as the run's processes let go of it.

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int killRoundMilliseconds = 20;

// The file's text, read with read(2): a process that ends between the open and the read makes
// the read fail (ESRCH), which a standard stream throws, and this process must outlive every
// process of the run it ends. Whatever was not read is left out.
std::string textOf(const std::filesystem::path& file) {
    std::string text;
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return text;
    char buffer[512];
    for (ssize_t count; (count = ::read(descriptor, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(count));
    ::close(descriptor);
    return text;
}

std::optional<pid_t> parentOf(const std::filesystem::path& statFile) {
    const std::string stat = textOf(statFile);
    // "pid (command) state ppid …": the command may hold spaces and parentheses.
    const auto close = stat.rfind(") ");
    if (close == std::string::npos || close + 4 >= stat.size()) return std::nullopt;
    const std::string_view rest = std::string_view(stat).substr(close + 4);
    pid_t parent = 0;
    if (std::from_chars(rest.data(), rest.data() + rest.size(), parent).ec != std::errc{}) return std::nullopt;
    return parent;
}

// Every living descendant of this process, read from /proc.
std::vector<pid_t> descendants() {
    std::multimap<pid_t, pid_t> children;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        pid_t pid = 0;
        const auto [end, failed] = std::from_chars(name.data(), name.data() + name.size(), pid);
        if (failed != std::errc{} || end != name.data() + name.size()) continue;
        if (const auto parent = parentOf(entry.path() / "stat")) children.emplace(*parent, pid);
    }
    std::vector<pid_t> found;
    std::vector<pid_t> pending{::getpid()};
    while (!pending.empty()) {
        const pid_t parent = pending.back();
        pending.pop_back();
        for (auto [child, last] = children.equal_range(parent); child != last; ++child) {
            found.push_back(child->second);
            pending.push_back(child->second);
        }
    }
    return found;
}

void signalDescendants(int signalNumber) {
    for (const pid_t pid : descendants()) ::kill(pid, signalNumber);
}

[[noreturn]] void exitAs(int status) {
    if (WIFEXITED(status)) std::_Exit(WEXITSTATUS(status));
    const int signalNumber = WTERMSIG(status);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);  // the child has dumped its own core where it should
    std::signal(signalNumber, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signalNumber);
    std::_Exit(128 + signalNumber);
}

// A descriptor that becomes readable once the program that started this process has ended; -2
// when it has ended already, -1 when the system cannot tell. A parent that ends leaves this
// process to another, so the same parent after the open means the descriptor names it.
int watchParent() {
    const pid_t parent = ::getppid();
    const int descriptor = static_cast<int>(::syscall(SYS_pidfd_open, parent, 0));
    if (::getppid() == parent) return descriptor;
    if (descriptor >= 0) ::close(descriptor);
    return -2;
}

void letGoOfStandardStreams() {
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nothing < 0) return;
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(nothing, stream);
    ::close(nothing);
}

struct Run {
    pid_t child = -1;
    std::optional<int> childStatus;
    bool ending = false;
    bool killed = false;

    // Reaps every child that has ended; false once none is left.
    bool reap() {
        for (;;) {
            int status = 0;
            const pid_t pid = ::waitpid(-1, &status, WNOHANG);
            if (pid == 0) return true;
            if (pid < 0 && errno == EINTR) continue;
            if (pid < 0) return false;
            if (pid == child) childStatus = status;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: mirelune-run-launcher GRACE_MS PATH [ARGUMENT]...\n", stderr);
        return 2;
    }
    int graceMilliseconds = 0;
    const std::string_view grace = argv[1];
    if (std::from_chars(grace.data(), grace.data() + grace.size(), graceMilliseconds).ec != std::errc{} || graceMilliseconds < 0) {
        std::fputs("mirelune-run-launcher: GRACE_MS must be a number of milliseconds\n", stderr);
        return 2;
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    int parent = watchParent();

    sigset_t original, handled;
    sigemptyset(&handled);
    for (const int signalNumber : {SIGTERM, SIGCHLD, SIGHUP, SIGWINCH, SIGINT, SIGQUIT}) sigaddset(&handled, signalNumber);
    ::sigprocmask(SIG_BLOCK, &handled, &original);
    const int signals = ::signalfd(-1, &handled, SFD_CLOEXEC);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, &original);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    Run run;
    const int error = ::posix_spawn(&run.child, argv[2], nullptr, &attributes, argv + 2, environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        std::fprintf(stderr, "%s: %s", argv[2], std::strerror(error));
        return 127;
    }
    letGoOfStandardStreams();

    int waitMilliseconds = -1;
    const auto end = [&] {
        if (run.ending) return;
        run.ending = true;
        waitMilliseconds = graceMilliseconds;
        signalDescendants(SIGTERM);
    };
    if (parent == -2) end();
    for (;;) {
        pollfd descriptors[2] = {{signals, POLLIN, 0}, {parent, POLLIN, 0}};
        const int ready = ::poll(descriptors, 2, waitMilliseconds);
        if (ready == 0) run.killed = true;
        signalfd_siginfo info{};
        if (ready > 0 && descriptors[0].revents && ::read(signals, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
            const int signalNumber = static_cast<int>(info.ssi_signo);
            if ((signalNumber == SIGHUP || signalNumber == SIGWINCH) && !run.childStatus) ::kill(run.child, signalNumber);
            if (signalNumber == SIGTERM || signalNumber == SIGHUP) end();
        }
        if (ready > 0 && descriptors[1].revents) {
            ::close(parent);
            parent = -1;
            end();
        }
        const bool anyLeft = run.reap();
        // A process may start another while the kill goes round, and the new one comes to this
        // process without a SIGCHLD when its parent dies: it is looked for again shortly.
        if (run.killed && anyLeft) {
            signalDescendants(SIGKILL);
            waitMilliseconds = killRoundMilliseconds;
        }
        if (run.childStatus && (!run.ending || !anyLeft)) exitAs(*run.childStatus);
    }
}
