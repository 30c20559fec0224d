#include <sonatra/automation/process/RunLauncher.h>

#include <platform/ExecutableFile.h>

namespace sonatra {

std::vector<std::string> RunLauncher::commandLine(std::string path, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {platform::libexecProgramPath("mirelune-run-launcher").string(),
                                         std::to_string(platform::ChildProcess::terminationGrace.count()), std::move(path)});
    return arguments;
}

}  // namespace sonatra
