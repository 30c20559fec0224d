#include <platform/testing/PrivateXServerTest.h>

#include <platform/testing/PeerGuard.h>
#include <platform/testing/Testing.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::testing {
namespace {

// ctest gives the test MIRELUNE_TEST_TIMEOUT seconds and then kills it, and with it what the
// child printed; the child is ended this long before, so its output and its stacks are reported.
// Run by hand, nothing ends the test, so the child is not bounded either.
constexpr std::chrono::seconds reportingTime{45};
// How long the stacks of a child that did not end may take to read, all its processes together.
constexpr int stackReadingSeconds = 25;

std::optional<std::chrono::steady_clock::time_point> childDeadline() {
    const char* timeout = std::getenv("MIRELUNE_TEST_TIMEOUT");
    if (!timeout || !*timeout) return std::nullopt;
    return std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(timeout)) - reportingTime;
}

// `root` and every process below it, parents before their children.
std::vector<pid_t> processTree(pid_t root) {
    std::multimap<pid_t, pid_t> children;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        std::getline(stat, text);
        // "pid (command) state parent ...": the command may hold spaces and parentheses.
        const auto commandEnd = text.rfind(')');
        if (commandEnd == std::string::npos) continue;
        std::istringstream rest(text.substr(commandEnd + 1));
        char state = 0;
        pid_t parent = 0;
        if (rest >> state >> parent) children.emplace(parent, static_cast<pid_t>(std::stol(name)));
    }
    std::vector<pid_t> tree{root};
    for (std::size_t index = 0; index < tree.size(); ++index)
        for (auto [child, end] = children.equal_range(tree[index]); child != end; ++child) tree.push_back(child->second);
    return tree;
}

// Where each thread of a child that did not end waits: gdb's stacks of the child and of every
// process it started (servers, compositors, programs), read side by side.
std::string stacksOfProcessTree(pid_t root) {
    std::string readers;
    for (const pid_t pid : processTree(root)) {
        const std::string id = std::to_string(pid);
        readers += "(echo \"== process " + id + ": $(tr '\\0' ' ' < /proc/" + id + "/cmdline)\"; timeout -k 1 " +
                   std::to_string(stackReadingSeconds) + " gdb -nx -batch -p " + id +
                   " -ex 'thread apply all bt 24' 2>/dev/null | grep -E '^(Thread|#)') > \"$stacks/" + id + "\" 2>&1 & ";
    }
    return runCommand("stacks=$(mktemp -d); " + readers + "wait; cat \"$stacks\"/*; rm -rf \"$stacks\"").output;
}

// Writes `text` to the file at `path`, in a forked child before its exec: system calls only.
bool writeWhole(const char* path, const std::string& text) {
    const int file = ::open(path, O_WRONLY | O_CLOEXEC);
    if (file < 0) return false;
    const bool written = ::write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(file);
    return written;
}

// Makes the calling, single-threaded process root of a new user namespace that owns a new mount
// namespace, its own user and group mapped to that root, mounts made private; system calls only,
// as in a forked child before its exec. The kernel gives any user this much, so CI, which runs
// as root, and a developer, who does not, test the same.
bool enterOwnMountNamespace(const std::string& userMap, const std::string& groupMap) {
    return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && writeWhole("/proc/self/setgroups", "deny") &&
           writeWhole("/proc/self/uid_map", userMap) && writeWhole("/proc/self/gid_map", groupMap) &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

struct ChildRun {
    int exitStatus = -1;  // -1 when it did not exit normally
    bool overran = false;
    std::string output;
};

// Runs this executable with `arguments` in a process group of its own (and, when asked, in a mount
// namespace of its own), its standard output and error together in `output`; at the deadline the
// whole group is killed.
ChildRun runSelf(const std::vector<std::string>& arguments, std::optional<std::chrono::steady_clock::time_point> deadline,
                 bool ownMountNamespace = false) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<char*> argv{const_cast<char*>(self.c_str())};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the child test");
    const std::string userMap = "0 " + std::to_string(::getuid()) + " 1", groupMap = "0 " + std::to_string(::getgid()) + " 1";
    constexpr std::string_view noNamespace = "the kernel gives this test no user and mount namespace of its own (unshare)\n";
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("cannot start the child test");
    if (child == 0) {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::dup2(pipeEnds[1], STDERR_FILENO);
        if (ownMountNamespace && !enterOwnMountNamespace(userMap, groupMap)) {
            (void)!::write(STDERR_FILENO, noNamespace.data(), noNamespace.size());
            ::_exit(126);
        }
        ::execv(self.c_str(), argv.data());
        ::_exit(127);
    }
    ::setpgid(child, child);  // also here, so the group exists before either side goes on
    adoptPeerGroup(child);
    ::close(pipeEnds[1]);
    ChildRun run;
    char chunk[4096];
    for (;;) {
        int wait = -1;
        if (deadline) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                run.overran = true;
                break;
            }
            wait = static_cast<int>(left.count());
        }
        pollfd readable{pipeEnds[0], POLLIN, 0};
        const int ready = ::poll(&readable, 1, wait);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) continue;
        const ssize_t read = ::read(pipeEnds[0], chunk, sizeof chunk);
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) break;
        run.output.append(chunk, static_cast<std::size_t>(read));
    }
    ::close(pipeEnds[0]);
    if (run.overran) {
        run.output += "\n-- the stacks of its processes when it was ended:\n" + stacksOfProcessTree(child);
        // The group goes whole: the child's own children (servers, tools) may hold the pipe open.
        ::kill(-child, SIGKILL);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    releasePeerGroup(child);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void expectPassed(const std::string& test, const ChildRun& run) {
    ASSERT_FALSE(run.overran) << test << " did not end in time and was killed; its output so far:\n" << run.output;
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test."), std::string::npos) << run.output;
}

}  // namespace

void runTestInOwnProcess(const std::string& test) {
    expectPassed(test, runSelf({"--gtest_also_run_disabled_tests", "--gtest_filter=" + test}, childDeadline()));
}

void runTestInOwnMountNamespace(const std::string& test) {
    expectPassed(test, runSelf({"--gtest_also_run_disabled_tests", "--gtest_filter=" + test}, childDeadline(), true));
}

void runTestOnPrivateXServer(const std::string& test, const XServerSetup& setup) {
    PrivateXServer server(setup.screen, setup.withWindowManager);
    ScopedEnvironment xcb("QT_QPA_PLATFORM", "xcb");
    runTestInOwnProcess(test);
}

}  // namespace platform::testing
