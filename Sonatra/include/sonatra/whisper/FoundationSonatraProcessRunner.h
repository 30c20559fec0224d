#pragma once

#include <sonatra/whisper/SonatraProcessRunning.h>

namespace sonatra {

// Runs a child with QProcess on the calling thread's event loop: the path and arguments as
// given, environment, working folder and standard input inherited. Both outputs are read as
// they arrive, so a chatty child never blocks on a full pipe, and the wait has no time-out. The
// caller's cancellation does not reach the child. A start failure throws a base::Error that
// names the path and the system's reason. Holds nothing between calls.
class FoundationSonatraProcessRunner final : public SonatraProcessRunning {
public:
    QCoro::Task<SonatraProcessResult> run(std::filesystem::path executableURL, std::vector<std::string> arguments) override;
};

}  // namespace sonatra
