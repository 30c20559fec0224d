#pragma once

#include <sonatra/engines/whisper/SonatraProcessRunning.h>

namespace sonatra {

// Runs a child with platform::ChildProcess under the run launcher (RunLauncher), so that it ends
// with the program: the path and arguments as given, environment, working folder and standard
// input inherited. The child's waiter thread reads both outputs as they arrive, so a chatty child
// never blocks on a full pipe; the caller resumes on its own thread. A cancel ends the child with
// all it started (AutomationProcessRunner::endRun). A start failure throws a base::Error that
// names the path and the system's reason. Holds nothing between calls.
class FoundationSonatraProcessRunner final : public SonatraProcessRunning {
public:
    QCoro::Task<SonatraProcessResult> run(std::filesystem::path executableURL, std::vector<std::string> arguments,
                                          base::CancellationToken token) override;
};

}  // namespace sonatra
