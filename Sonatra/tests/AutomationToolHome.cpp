#include "AutomationToolHome.h"

#include "AutomationTestSupport.h"

#include <cstdlib>
#include <fstream>

namespace sonatra::testing {

namespace {

std::string processPath() {
    const char* path = std::getenv("PATH");
    return path ? path : "/usr/bin:/bin";
}

}  // namespace

AutomationToolHome::AutomationToolHome(const std::string& shellPathFolder)
    : shell_("SHELL", (home_.path() / "fake-shell").string()),
      path_("PATH", (home_.path() / "browser-bin").string() + ":" + processPath()) {
    const std::string shellPath = shellPathFolder.empty() ? "/usr/bin:/bin" : shellPathFolder + ":/usr/bin:/bin";
    writeScript(home_.path() / "fake-shell", "PATH='" + shellPath + "' exec /usr/bin/env -0");
    writeTool("google-chrome", "if [ \"$1\" = --stay ]; then sleep 30; fi", home_.path() / "browser-bin");
    std::filesystem::create_directories(localBin());
}

std::filesystem::path AutomationToolHome::writeTool(const std::string& name, const std::string& body,
                                                    const std::filesystem::path& folder) const {
    const auto path = (folder.empty() ? localBin() : folder) / name;
    writeScript(path, "echo \"$*\" >> '" + (home_.path() / (name + ".log")).string() + "'\n" + body);
    return path;
}

std::vector<std::string> AutomationToolHome::log(const std::string& name) const {
    std::vector<std::string> lines;
    std::ifstream file(home_.path() / (name + ".log"));
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

}  // namespace sonatra::testing
