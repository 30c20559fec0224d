#include <sonatra/automation/process/ExecutableSearch.h>

#include <sonatra/automation/process/OrderedSet.h>

#include <platform/StandardPaths.h>

#include <filesystem>

namespace sonatra {

namespace {

std::vector<std::string> pathEntries(const std::map<std::string, std::string>& environment) {
    std::vector<std::string> entries;
    const auto found = environment.find("PATH");
    if (found == environment.end()) return entries;
    std::size_t start = 0;
    const std::string& path = found->second;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        if (end > start) entries.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

std::string folderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

std::vector<std::string> fixedToolFolders() {
    const std::string home = platform::StandardPaths::home().string();
    return {home + "/.npm-global/bin", home + "/.local/bin", "/opt/homebrew/bin", "/usr/local/bin",
            "/usr/bin", "/bin", "/usr/sbin", "/sbin"};
}

}  // namespace

std::vector<std::string> executableSearchPaths(const std::string& name, const std::vector<std::string>& candidates,
                                               const std::map<std::string, std::string>& environment) {
    OrderedSet<std::string> paths(candidates);
    for (const auto& folder : pathEntries(environment)) paths.insert((std::filesystem::path(folder) / name).string());
    return paths.elements();
}

std::map<std::string, std::string> executionEnvironment(const std::map<std::string, std::string>& base,
                                                        const std::string& executablePath,
                                                        const std::vector<std::string>& candidates) {
    OrderedSet<std::string> folders;
    folders.insert(folderOf(executablePath));
    for (const auto& candidate : candidates) folders.insert(folderOf(candidate));
    for (const auto& folder : fixedToolFolders()) folders.insert(folder);
    for (const auto& folder : pathEntries(base)) folders.insert(folder);
    std::string path;
    for (const auto& folder : folders) path += (path.empty() ? "" : ":") + folder;
    auto environment = base;
    environment["PATH"] = path;
    return environment;
}

}  // namespace sonatra
