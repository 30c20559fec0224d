#pragma once

#include <sonatra/engines/whisper/SonatraProcessRunning.h>

namespace sonatra {

// Runs a child with platform::ChildProcess: the path and arguments as given, environment,
// working folder and standard input inherited. The child's waiter thread reads both outputs as
// they arrive, so a chatty child never blocks on a full pipe, and the wait has no time-out; the
// caller resumes on its own thread. The caller's cancellation does not reach the child. A start
// failure throws a base::Error that names the path and the system's reason. Holds nothing
// between calls.
class FoundationSonatraProcessRunner final : public SonatraProcessRunning {
public:
    QCoro::Task<SonatraProcessResult> run(std::filesystem::path executableURL, std::vector<std::string> arguments) override;
};

}  // namespace sonatra
