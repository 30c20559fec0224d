#pragma once

#include <map>
#include <string>
#include <vector>

namespace sonatra {

// The program that finds a command in PATH as a shell would.
inline constexpr const char* whichProgram = "/usr/bin/which";

// The candidates in order, then `name` in each folder of the environment's PATH, each path once.
std::vector<std::string> executableSearchPaths(const std::string& name, const std::vector<std::string>& candidates,
                                               const std::map<std::string, std::string>& environment);

// `base` with a PATH of the executable's folder, the candidates' folders, the usual tool folders
// and then base's own PATH, each folder once.
std::map<std::string, std::string> executionEnvironment(const std::map<std::string, std::string>& base,
                                                        const std::string& executablePath,
                                                        const std::vector<std::string>& candidates);

}  // namespace sonatra
