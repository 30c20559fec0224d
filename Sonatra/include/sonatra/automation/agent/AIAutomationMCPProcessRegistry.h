#pragma once

#include <base/UUID.h>

#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform {
class ChildProcess;
}

namespace sonatra {

// Every running tool server by the execution id of its automation.
namespace AIAutomationMCPProcessRegistry {

std::mutex& lock();
std::unordered_map<base::UUID, std::shared_ptr<platform::ChildProcess>>& processes();  // under lock()
void store(const base::UUID& executionID, std::shared_ptr<platform::ChildProcess> process);
// The entry of the id, taken out of the registry; null when there was none.
std::shared_ptr<platform::ChildProcess> remove(const base::UUID& executionID);
// Ends the server as a run is ended (AutomationProcessRunner::endRun): the launcher it runs under
// ends it and all it started, with SIGKILL 0.8 s after SIGTERM.
void terminate(const std::shared_ptr<platform::ChildProcess>& process);

}  // namespace AIAutomationMCPProcessRegistry

// Ends what an automation has running under the id: its child of the process runner, then its
// tool server. A request waiting for that server then fails with processExited.
void cancelAutomationProcesses(const base::UUID& executionID);

}  // namespace sonatra
