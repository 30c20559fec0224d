/*
 * Appends dated trace lines about the overlays to a log file in the user's state folder. Each call
 * to OverlayDebugLog makes sure the folder exists, moves a full log aside and then opens, writes
 * and closes the file, so no handle is kept between calls. Failures are swallowed, and the trace
 * descriptions give lengths and counts instead of the text itself.
 */
#include <mirelunefeature/dashboard/OverlayDebugLog.h>

#include <base/RawValues.h>
#include <base/Text.h>
#include <platform/StandardPaths.h>

#include <QDateTime>
#include <QLocale>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace mirelunefeature {

namespace {

namespace fs = std::filesystem;

// The folder made as the owner's alone; an existing one keeps its mode.
bool ensureLogFolder(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error)) return true;
    fs::create_directories(folder.parent_path(), error);
    // Only this last folder gets mode 0700; missing parents get the default mode. The second check
    // accepts a folder that something else made in the meantime.
    return ::mkdir(folder.c_str(), 0700) == 0 || fs::is_directory(folder, error);
}

void rotateIfFull(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return;
    // A log exactly at the limit is kept. The check runs before the append, so a file can pass the
    // limit by one line. The rename replaces an earlier ".1", leaving one old log.
    if (std::uintmax_t(status.st_size) <= overlayDebugLogRotationSize) return;
    std::error_code error;
    fs::rename(path, fs::path(path.string() + ".1"), error);
}

void appendLine(const fs::path& path, const std::string& line) {
    // O_NOFOLLOW makes the open fail on a symbolic link, and 0600 applies only when the file is
    // created.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0) return;
    std::size_t written = 0;
    // A write may take only part of the line, so the loop goes on from what was written; an error
    // leaves the line cut short.
    while (written < line.size()) {
        const ssize_t count = ::write(file, line.data() + written, line.size() - written);
        if (count <= 0) break;
        written += std::size_t(count);
    }
    ::close(file);
}

}  // namespace

fs::path overlayDebugLogPath() { return platform::StandardPaths::stateHome() / "Mirelune" / "Logs" / "MireluneOverlayDebug.log"; }

void OverlayDebugLog(const std::function<std::string()>& message) {
    const fs::path path = overlayDebugLogPath();
    if (!ensureLogFolder(path.parent_path())) return;
    rotateIfFull(path);
    const std::string date = QLocale().toString(QDateTime::currentDateTime(), QLocale::LongFormat).toStdString();
    // The message is built only here, so its cost is spared when the folder cannot be made.
    appendLine(path, date + " " + message() + "\n");
}

std::string overlayTraceDescription(const std::optional<std::string>& text) {
    if (!text) return "nil";
    return "[" + std::to_string(base::graphemeCount(*text)) + " characters]";
}

std::string overlayTraceDescription(const std::optional<mireluneoverlays::TranscriptionResultPresentation>& presentation) {
    if (!presentation) return "nil";
    const auto options = presentation->options();
    return "TranscriptionResultPresentation(mode: " + std::string(base::rawValue(presentation->mode)) +
           ", choices: " + std::to_string(options ? options->size() : 0) + ", isSelection: " + (presentation->isSelection ? "true" : "false") + ")";
}

}  // namespace mirelunefeature
