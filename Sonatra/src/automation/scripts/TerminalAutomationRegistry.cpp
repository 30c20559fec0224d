#include "TerminalAutomationRegistry.h"

#include "TerminalProcesses.h"
#include "models/FileErrors.h"

#include <sonatra/automation/process/AutomationProcessRunner.h>
#include <sonatra/automation/process/SynchronousProcess.h>
#include <sonatra/automation/scripts/TerminalRunFiles.h>

#include <platform/ProcessTable.h>
#include <platform/Scheduler.h>
#include <platform/SerialQueue.h>

#include <base/Error.h>

#include <chrono>
#include <csignal>

namespace sonatra::TerminalAutomationRegistry {

namespace {

constexpr auto killDelay = std::chrono::milliseconds(800);
// The wrapper names its subshell only once the subshell runs, and the command may already have
// started things by then. A cancel in between looks again this often for half a minute: the
// name follows at once unless the machine starves the terminal or the wrapper, and a command
// that went on after its run was cancelled would act against the user's word.
constexpr auto pidFilePollInterval = std::chrono::milliseconds(50);
constexpr int pidFilePolls = 600;

bool isOwnProcess(std::int32_t pid) { return pid > 0 && platform::ProcessTable::process(pid).has_value(); }

// The children first, and the process only once pkill has found them: a process that ended
// before would leave its children to init, out of pkill's reach.
void signalTree(std::int32_t pid, int signal) {
    if (!isOwnProcess(pid)) return;
    terminateChildren(pid, signal);
    if (isOwnProcess(pid)) ::kill(pid, signal);
}

void terminateChildOnceNamed(std::filesystem::path pidFile, int pollsLeft) {
    if (const auto pid = terminalChildPID(pidFile)) return terminateChild(*pid);
    if (pollsLeft == 0) return;
    platform::Scheduler::shared().after(
        pidFilePollInterval, [pidFile = std::move(pidFile), pollsLeft] { terminateChildOnceNamed(pidFile, pollsLeft - 1); },
        AutomationProcessRunner::utilityQueue());
}

}  // namespace

// Never destroyed: a cancel may come from a thread that outlives static destruction.
std::mutex& lock() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::unordered_map<base::UUID, TerminalLaunchContext>& contexts() {
    static auto* table = new std::unordered_map<base::UUID, TerminalLaunchContext>;
    return *table;
}

void removeContext(const base::UUID& executionID) {
    std::scoped_lock guard(lock());
    contexts().erase(executionID);
}

bool isRegistered(const base::UUID& executionID) {
    std::scoped_lock guard(lock());
    return contexts().count(executionID) != 0;
}

void cancel(const base::UUID& executionID) {
    std::optional<TerminalLaunchContext> context;
    {
        std::scoped_lock guard(lock());
        if (const auto found = contexts().find(executionID); found != contexts().end()) {
            context = std::move(found->second);
            contexts().erase(found);
        }
    }
    if (!context) return;
    try {
        writeFileAtomically(context->statusURL, base::Bytes{'1', '3', '0', '\n'});
    } catch (const base::Error&) {
    }
    terminateChildOnceNamed(context->pidURL, pidFilePolls);
}

std::optional<std::int32_t> terminalChildPID(const std::filesystem::path& pidFile) {
    return terminalProcessID(readTerminalFile(pidFile));
}

void terminateChild(std::int32_t pid) {
    if (!isOwnProcess(pid)) return;
    const auto queue = AutomationProcessRunner::utilityQueue();
    queue.post([pid, queue] {
        // Taken before the terminate signal, which may end the process and leave its children
        // to init, where "pkill -P" no longer finds them; the group still holds them.
        auto children = platform::ProcessTable::children(pid);
        const auto group = TerminalRunGroup::of(pid);
        // So are the group's members: once the subshell ends, the window's shell may finish too,
        // and a group whose leader has ended signals only the members seen before.
        const auto seen = group ? group->members() : std::vector<platform::ProcessTableEntry>{};
        signalTree(pid, SIGTERM);
        auto members = group ? group->signalMembers(SIGTERM, seen) : std::vector<platform::ProcessTableEntry>{};
        platform::Scheduler::shared().after(
            killDelay,
            [pid, children = std::move(children), group, members = std::move(members)] {
                signalTree(pid, SIGKILL);
                if (group) group->signalMembers(SIGKILL, members);
                for (const auto& child : children)
                    if (const auto now = platform::ProcessTable::process(child.pid); now && !now->arguments.empty() && now->arguments == child.arguments)
                        ::kill(child.pid, SIGKILL);
            },
            queue);
    });
}

// On the utility queue, which it blocks while pkill runs; a pkill that cannot start is ignored.
void terminateChildren(std::int32_t pid, int signal) {
    runSynchronousProcess("/usr/bin/pkill", {"-" + std::to_string(signal), "-P", std::to_string(pid)}, {}, 5);
}

}  // namespace sonatra::TerminalAutomationRegistry
