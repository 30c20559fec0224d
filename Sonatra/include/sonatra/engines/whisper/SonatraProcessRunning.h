#pragma once

#include <sonatra/engines/whisper/SonatraProcessResult.h>

#include <base/CancellationToken.h>

#include <QCoro/QCoroTask>

#include <filesystem>
#include <string>
#include <vector>

namespace sonatra {

// Runs a program to its end. Throws when the program cannot be started, and
// base::CancellationError when `token` was cancelled: the program is then ended, and the call
// returns once it has.
class SonatraProcessRunning {
public:
    virtual ~SonatraProcessRunning() = default;
    // `arguments` without the program name.
    virtual QCoro::Task<SonatraProcessResult> run(std::filesystem::path executableURL, std::vector<std::string> arguments,
                                                  base::CancellationToken token) = 0;
};

}  // namespace sonatra
