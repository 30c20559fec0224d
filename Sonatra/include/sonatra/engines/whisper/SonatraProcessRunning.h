#pragma once

#include <sonatra/engines/whisper/SonatraProcessResult.h>

#include <QCoro/QCoroTask>

#include <filesystem>
#include <string>
#include <vector>

namespace sonatra {

// Runs a program to its end. Throws only when the program cannot be started.
class SonatraProcessRunning {
public:
    virtual ~SonatraProcessRunning() = default;
    // `arguments` without the program name.
    virtual QCoro::Task<SonatraProcessResult> run(std::filesystem::path executableURL, std::vector<std::string> arguments) = 0;
};

}  // namespace sonatra
