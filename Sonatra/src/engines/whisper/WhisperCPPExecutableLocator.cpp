#include <sonatra/engines/whisper/WhisperCPPExecutableLocator.h>

#include <platform/ExecutableFile.h>
#include <platform/StandardPaths.h>

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <string_view>

extern char** environ;

namespace sonatra {

namespace {

constexpr std::array<std::string_view, 3> toolNames{"whisper-cli", "whisper-cpp", "main"};

std::vector<std::filesystem::path> pathFolders(const std::map<std::string, std::string>& environment) {
    const auto found = environment.find("PATH");
    const std::string path = found == environment.end() ? std::string() : found->second;
    std::vector<std::filesystem::path> folders;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        const std::filesystem::path piece(path.substr(start, end - start));
        // A relative piece would run whatever lies in the current folder under that name.
        if (piece.is_absolute()) folders.push_back(piece);
        start = end + 1;
    }
    return folders;
}

// The versions inside an install root, newest first; an unreadable date is the oldest.
std::vector<std::filesystem::path> versionsNewestFirst(const std::filesystem::path& root) {
    struct Version {
        std::filesystem::path path;
        std::filesystem::file_time_type modified;
    };
    std::vector<Version> versions;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(root, error), end; !error && entry != end; entry.increment(error)) {
        if (entry->path().filename().string().starts_with(".")) continue;
        std::error_code dateError;
        auto modified = std::filesystem::last_write_time(entry->path(), dateError);
        versions.push_back({entry->path(), dateError ? std::filesystem::file_time_type::min() : modified});
    }
    std::stable_sort(versions.begin(), versions.end(), [](const Version& a, const Version& b) { return a.modified > b.modified; });
    std::vector<std::filesystem::path> paths;
    for (auto& version : versions) paths.push_back(std::move(version.path));
    return paths;
}

}  // namespace

WhisperCPPExecutableLocator WhisperCPPExecutableLocator::standard(std::optional<std::filesystem::path> explicitExecutableURL) {
    WhisperCPPExecutableLocator locator;
    locator.explicitExecutableURL = std::move(explicitExecutableURL);
    for (char** variable = environ; variable && *variable; ++variable) {
        const std::string_view entry(*variable);
        const auto equals = entry.find('=');
        if (equals != std::string_view::npos) locator.environment.emplace(entry.substr(0, equals), entry.substr(equals + 1));
    }
    if (QCoreApplication::instance()) {
        locator.bundledFolder = std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / "libexec" / "mirelune";
    }
    locator.searchFolders = {"/home/linuxbrew/.linuxbrew/bin", "/usr/local/bin", "/usr/bin"};
    locator.installRoots = {"/home/linuxbrew/.linuxbrew/Cellar/whisper-cpp", platform::StandardPaths::home() / ".linuxbrew" / "Cellar" / "whisper-cpp"};
    return locator;
}

std::optional<std::filesystem::path> WhisperCPPExecutableLocator::executableURL() const {
    const auto counts = [](const std::filesystem::path& candidate) { return platform::isExecutableFile(candidate.string()); };
    if (explicitExecutableURL && counts(*explicitExecutableURL)) return explicitExecutableURL;
    if (!bundledFolder.empty()) {
        for (const auto name : toolNames) {
            if (counts(bundledFolder / name)) return bundledFolder / name;
        }
    }
    std::vector<std::filesystem::path> folders;
    auto candidates = pathFolders(environment);
    candidates.insert(candidates.end(), searchFolders.begin(), searchFolders.end());
    for (const auto& folder : candidates) {
        auto normal = folder.lexically_normal();
        if (!normal.has_filename() && normal != normal.root_path()) normal = normal.parent_path();
        if (std::find(folders.begin(), folders.end(), normal) == folders.end()) folders.push_back(normal);
    }
    for (const auto& folder : folders) {
        for (const auto name : toolNames) {
            if (counts(folder / name)) return folder / name;
        }
    }
    for (const auto& root : installRoots) {
        for (const auto& version : versionsNewestFirst(root)) {
            for (const auto name : toolNames) {
                if (counts(version / "bin" / name)) return version / "bin" / name;
            }
        }
    }
    return std::nullopt;
}

}  // namespace sonatra
