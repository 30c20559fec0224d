#include <sonatra/automation/agent/AIAutomationMCPProcessRegistry.h>

#include <sonatra/automation/process/AutomationProcessRunner.h>

#include <platform/ChildProcess.h>

namespace sonatra {

namespace AIAutomationMCPProcessRegistry {

// Never destroyed, like the runner's registry.
std::mutex& lock() {
    static auto* registryLock = new std::mutex;
    return *registryLock;
}

std::unordered_map<base::UUID, std::shared_ptr<platform::ChildProcess>>& processes() {
    static auto* entries = new std::unordered_map<base::UUID, std::shared_ptr<platform::ChildProcess>>;
    return *entries;
}

void store(const base::UUID& executionID, std::shared_ptr<platform::ChildProcess> process) {
    std::scoped_lock guard(lock());
    processes()[executionID] = std::move(process);
}

std::shared_ptr<platform::ChildProcess> remove(const base::UUID& executionID) {
    std::scoped_lock guard(lock());
    const auto found = processes().find(executionID);
    if (found == processes().end()) return nullptr;
    auto process = std::move(found->second);
    processes().erase(found);
    return process;
}

void terminate(const std::shared_ptr<platform::ChildProcess>& process) { AutomationProcessRunner::endRun(process); }

}  // namespace AIAutomationMCPProcessRegistry

void cancelAutomationProcesses(const base::UUID& executionID) {
    AutomationProcessRunner::cancel(executionID);
    AIAutomationMCPProcessRegistry::terminate(AIAutomationMCPProcessRegistry::remove(executionID));
}

}  // namespace sonatra
