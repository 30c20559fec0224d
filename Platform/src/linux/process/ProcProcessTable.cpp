/*
 * Lists the current user's processes from /proc, with parent pid and arguments. Every lookup goes
 * through readEntry, which reads a process's status and then its command line, and drops the
 * process if either cannot be read. The result is no snapshot of one moment, since processes may
 * start or end between the reads.
 */
#include <platform/ProcessTable.h>

#include <base/FileContents.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace platform {

namespace {

// A process may end while its files are read; the read then fails (ESRCH) and it counts as gone.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    return base::readTextFileIfReadable(path);
}

// The first number after "<key>:" in a status text.
std::optional<std::int64_t> statusNumber(std::string_view status, std::string_view key) {
    std::size_t at = 0;
    while (at < status.size()) {
        std::size_t end = status.find('\n', at);
        if (end == std::string_view::npos) end = status.size();
        std::string_view line = status.substr(at, end - at);
        // The colon must follow the key directly, so a longer name that merely starts with the key
        // does not match.
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == ':') {
            line.remove_prefix(key.size() + 1);
            // On a line with nothing but blanks find_first_not_of gives npos; min turns that into
            // the line's length, and the number then fails to parse.
            line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
            std::int64_t number = 0;
            const auto [next, error] = std::from_chars(line.data(), line.data() + line.size(), number);
            if (error == std::errc{}) return number;
            return std::nullopt;
        }
        at = end + 1;
    }
    return std::nullopt;
}

// Each argument ends with a zero byte, so the last one adds no empty entry, while empty arguments
// in between are kept: "a\0\0b\0" gives "a", "" and "b". An empty command line, as kernel threads
// have, gives no arguments.
std::vector<std::string> splitArguments(const std::string& commandLine) {
    std::vector<std::string> arguments;
    std::size_t at = 0;
    while (at < commandLine.size()) {
        std::size_t end = commandLine.find('\0', at);
        if (end == std::string::npos) end = commandLine.size();
        arguments.push_back(commandLine.substr(at, end - at));
        at = end + 1;
    }
    return arguments;
}

std::optional<std::int32_t> pidFromName(const std::string& name) {
    std::int32_t pid = 0;
    const auto [next, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    // The whole name must be a number, which leaves out entries such as "self" or "12a".
    if (error != std::errc{} || next != name.data() + name.size() || pid <= 0) return std::nullopt;
    return pid;
}

std::optional<ProcessTableEntry> readEntry(std::int32_t pid) {
    const std::filesystem::path folder = std::filesystem::path("/proc") / std::to_string(pid);
    const auto status = readFile(folder / "status");
    if (!status) return std::nullopt;
    const auto uid = statusNumber(*status, "Uid");
    const auto parent = statusNumber(*status, "PPid");
    // The Uid line holds several ids, of which the first, the real one, is compared. Another
    // user's process is thus reported just like one that does not exist.
    if (!uid || !parent || *uid != static_cast<std::int64_t>(getuid())) return std::nullopt;
    const auto commandLine = readFile(folder / "cmdline");
    if (!commandLine) return std::nullopt;
    return ProcessTableEntry{pid, static_cast<std::int32_t>(*parent), splitArguments(*commandLine)};
}

}  // namespace

std::vector<ProcessTableEntry> ProcessTable::processes() {
    std::vector<std::int32_t> pids;
    std::error_code error;
    // If /proc cannot be opened, the error code makes this an empty iteration, and the result is
    // an empty list.
    for (const auto& item : std::filesystem::directory_iterator("/proc", error)) {
        if (auto pid = pidFromName(item.path().filename().string())) pids.push_back(*pid);
    }
    // Directory order is not guaranteed; sorting gives callers ascending pids.
    std::sort(pids.begin(), pids.end());
    std::vector<ProcessTableEntry> entries;
    for (const auto pid : pids) {
        if (auto entry = readEntry(pid)) entries.push_back(std::move(*entry));
    }
    return entries;
}

std::optional<ProcessTableEntry> ProcessTable::process(std::int32_t pid) {
    if (pid <= 0) return std::nullopt;
    return readEntry(pid);
}

// Direct children only; grandchildren have another parentPID.
std::vector<ProcessTableEntry> ProcessTable::children(std::int32_t parentPID) {
    auto entries = processes();
    std::erase_if(entries, [parentPID](const ProcessTableEntry& entry) { return entry.parentPID != parentPID; });
    return entries;
}

}  // namespace platform
