#pragma once

#include <sonatra/automation/process/AutomationProcessOutput.h>
#include <sonatra/automation/process/AutomationProcessOutputBuffer.h>

#include <base/UUID.h>

#include <QCoro/QCoroTask>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {
class ChildProcess;
class QueueHandle;
}

namespace sonatra {

// Runs an outside program of an automation as a child process and collects its output. Every
// running child with an execution id sits in a process-wide registry, so that a cancel from any
// thread finds and ends it.
class AutomationProcessRunner {
public:
    using Environment = std::map<std::string, std::string>;
    using Registry = std::unordered_map<base::UUID, std::shared_ptr<platform::ChildProcess>>;

    // The program runs under mirelune-run-launcher (RunLauncher), which leads a process
    // group of its own and takes in every descendant whose parent ends, so that a cancel or a
    // time-out ends everything the run started, also what left the group or the session. Never
    // throws: a program that cannot start gives 127 and the launch error, a time-out 124
    // and a note on standard error (the run is then ended), anything else the child's
    // own exit code (for a child ended by a signal, the signal's number). Standard input is
    // inherited; environment and working folder too when absent. The caller resumes on its own
    // thread. When the child exits but a grandchild keeps its output open, the run completes
    // one second after the exit with what was read.
    QCoro::Task<AutomationProcessOutput> run(std::string path, std::vector<std::string> arguments,
                                             std::optional<int> timeoutSeconds, std::optional<Environment> environment,
                                             AutomationProgress progress, std::optional<base::UUID> executionID,
                                             std::optional<std::string> workingDirectory = std::nullopt);

    static std::mutex& registryLock();
    static Registry& registry();  // under registryLock
    // Stores the process under the id, replacing an earlier one; nothing without an id.
    static void registerProcess(std::shared_ptr<platform::ChildProcess> process, const std::optional<base::UUID>& executionID);
    static void unregister(const std::optional<base::UUID>& executionID);
    // SIGTERM now and SIGKILL 0.8 s later, to the child's process group when it has one of its
    // own (every automation child does); the caller does not wait.
    static void terminate(const std::shared_ptr<platform::ChildProcess>& process);
    // Removes the run registered under the id and ends it (endRun); an unknown id does nothing.
    static void cancel(const base::UUID& executionID);
    // Ends a run of run(): SIGTERM to its launcher, which kills what is left of the run 0.8 s
    // later; the launcher's group is killed when the launcher itself has not ended by
    // RunLauncher::fallbackDelay. The caller does not wait.
    static void endRun(const std::shared_ptr<platform::ChildProcess>& launcher);

    // The process-wide queue of the delayed kills of every automation client.
    static platform::QueueHandle utilityQueue();
    // The standard error with `note` on a line of its own after it.
    static std::string withNote(const std::string& stderr, const std::string& note);
    // The standard error of a run that its time-out stopped.
    static std::string timeoutNote(const std::string& stderr, int timeoutSeconds);
};

}  // namespace sonatra
