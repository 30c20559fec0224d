#include <sonatra/automation/process/RunLauncher.h>

#include <platform/ExecutableFile.h>

#include <base/Error.h>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace sonatra {

std::vector<std::string> RunLauncher::commandLine(std::string path, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {platform::libexecProgramPath("mirelune-run-launcher").string(),
                                         std::to_string(platform::ChildProcess::terminationGrace.count()), std::move(path)});
    return arguments;
}

platform::ChildProcess::Options RunLauncher::options(platform::ChildProcess::Options program) {
    std::vector<std::string> launch = commandLine(std::move(program.path), std::move(program.arguments));
    program.path = std::move(launch.front());
    program.arguments.assign(std::make_move_iterator(launch.begin() + 1), std::make_move_iterator(launch.end()));
    program.ownProcessGroup = true;
    return program;
}

std::shared_ptr<platform::ChildProcess> RunLauncher::start(platform::ChildProcess::Options program, platform::ChildProcess::Handlers handlers) {
    if (::access(program.path.c_str(), X_OK) != 0) throw base::Error(program.path + ": " + std::strerror(errno));
    return platform::ChildProcess::start(options(std::move(program)), std::move(handlers));
}

}  // namespace sonatra
