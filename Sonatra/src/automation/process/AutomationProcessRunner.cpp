#include <sonatra/automation/process/AutomationProcessRunner.h>

#include <sonatra/automation/process/AutomationContinuationBox.h>
#include <sonatra/automation/process/RunLauncher.h>

#include <platform/ChildProcess.h>
#include <platform/Scheduler.h>
#include <platform/SerialQueue.h>

#include <base/Error.h>

#include <QCoro/QCoroFuture>

#include <csignal>

namespace sonatra {

// It lives as long as the process.
platform::QueueHandle AutomationProcessRunner::utilityQueue() {
    static auto* queue = new platform::SerialQueue("com.mirelune.Sonatra.AutomationUtility");
    return queue->handle();
}

std::string AutomationProcessRunner::withNote(const std::string& stderr, const std::string& note) {
    return stderr.empty() ? note : stderr + "\n" + note;
}

std::string AutomationProcessRunner::timeoutNote(const std::string& stderr, int timeoutSeconds) {
    return withNote(stderr, "Timed out after " + std::to_string(timeoutSeconds) + " seconds.");
}

// Never destroyed: waiter threads of children still running at exit may use them.
std::mutex& AutomationProcessRunner::registryLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

AutomationProcessRunner::Registry& AutomationProcessRunner::registry() {
    static auto* entries = new Registry;
    return *entries;
}

void AutomationProcessRunner::registerProcess(std::shared_ptr<platform::ChildProcess> process,
                                              const std::optional<base::UUID>& executionID) {
    if (!executionID) return;
    std::scoped_lock guard(registryLock());
    registry()[*executionID] = std::move(process);
}

void AutomationProcessRunner::unregister(const std::optional<base::UUID>& executionID) {
    if (!executionID) return;
    std::scoped_lock guard(registryLock());
    registry().erase(*executionID);
}

void AutomationProcessRunner::terminate(const std::shared_ptr<platform::ChildProcess>& process) {
    // What the child started goes too (a copy, an upload, a delete), even once the child has ended.
    platform::ChildProcess::terminate(process, utilityQueue());
}

void AutomationProcessRunner::endRun(const std::shared_ptr<platform::ChildProcess>& launcher) {
    if (!launcher) return;
    // The launcher ends the run's processes with the same grace, whatever group or session they
    // are in. Once it has gone, only what is left of its group can be reached.
    if (!launcher->signal(SIGTERM)) return terminate(launcher);
    platform::Scheduler::shared().after(
        RunLauncher::fallbackDelay,
        [launcher] {
            if (launcher->isRunning()) launcher->signalGroup(SIGKILL);
        },
        utilityQueue());
}

void AutomationProcessRunner::cancel(const base::UUID& executionID) {
    std::shared_ptr<platform::ChildProcess> process;
    {
        std::scoped_lock guard(registryLock());
        if (const auto found = registry().find(executionID); found != registry().end()) {
            process = std::move(found->second);
            registry().erase(found);
        }
    }
    endRun(process);
}

QCoro::Task<AutomationProcessOutput> AutomationProcessRunner::run(std::string path, std::vector<std::string> arguments,
                                                                  std::optional<int> timeoutSeconds,
                                                                  std::optional<Environment> environment,
                                                                  AutomationProgress progress,
                                                                  std::optional<base::UUID> executionID,
                                                                  std::optional<std::string> workingDirectory) {
    auto buffer = std::make_shared<AutomationProcessOutputBuffer>(std::move(progress), utilityQueue());
    auto box = std::make_shared<AutomationContinuationBox>();
    // The time-out handler may run before start() has returned the process.
    struct ProcessSlot {
        std::mutex lock;
        std::weak_ptr<platform::ChildProcess> process;
    };
    auto slot = std::make_shared<ProcessSlot>();

    platform::ChildProcess::Options options = RunLauncher::options({.path = std::move(path),
                                                                    .arguments = std::move(arguments),
                                                                    .environment = std::move(environment),
                                                                    .workingDirectory = std::move(workingDirectory)});
    if (timeoutSeconds) options.timeout = std::chrono::seconds(std::max(*timeoutSeconds, 1));
    platform::ChildProcess::Handlers handlers{
        .output = [buffer](platform::ChildProcess::Stream stream, std::string_view bytes) {
            buffer->append(bytes, stream == platform::ChildProcess::Stream::standardOutput);
        },
        .timeout = [buffer, box, slot, executionID, timeoutSeconds] {
            auto [out, error] = buffer->snapshot();
            unregister(executionID);
            box->resumeOnce({124, std::move(out), timeoutNote(error, timeoutSeconds.value_or(0)), std::nullopt}, [&] {
                std::scoped_lock guard(slot->lock);
                endRun(slot->process.lock());
            });
        },
        .exit = [buffer, box, executionID](int exitCode) {
            unregister(executionID);
            buffer->finish();
            auto [out, error] = buffer->snapshot();
            box->resumeOnce({exitCode, std::move(out), std::move(error), std::nullopt});
        }};

    try {
        std::scoped_lock guard(slot->lock);
        auto process = platform::ChildProcess::start(options, std::move(handlers));
        slot->process = process;
        registerProcess(process, executionID);
        if (!process->isRunning()) unregister(executionID);
    } catch (const base::Error& error) {
        unregister(executionID);
        box->resumeOnce({127, "", error.message(), std::nullopt});
    }
    co_return co_await box->future();
}

}  // namespace sonatra
