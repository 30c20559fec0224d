#include <platform/LoginItem.h>

#include <platform/DesktopEntry.h>
#include <platform/StandardPaths.h>

#include "core/InstalledBackend.h"

#include <base/Error.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void throwSystemError(const std::string& what, int code) {
    throw base::Error("LoginItem", code, what + ": " + std::strerror(code));
}

void writeAll(int fd, const std::string& text, const fs::path& file) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throwSystemError("Cannot write " + file.string(), errno);
        written += std::size_t(n);
    }
}

// The entry goes to a temporary file beside it first, then replaces it in one rename, so a
// session starting meanwhile sees the old entry or the new one, never half of one.
void replaceAtomically(const fs::path& file, const std::string& text) {
    std::string temporary = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) throwSystemError("Cannot create a file in " + file.parent_path().string(), errno);
    try {
        if (::fchmod(fd, 0644) != 0) throwSystemError("Cannot set the mode of " + temporary, errno);
        writeAll(fd, text, temporary);
        if (::fsync(fd) != 0) throwSystemError("Cannot write " + temporary, errno);
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        throwSystemError("Cannot write " + temporary, code);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        throwSystemError("Cannot replace " + file.string(), code);
    }
}

class XdgAutostartLoginItem final : public LoginItem {
public:
    explicit XdgAutostartLoginItem(fs::path programPath) : programPath_(std::move(programPath)) {}

    void registerItem() const override {
        if (programPath_.empty()) throw base::Error("LoginItem", ENOENT, "The program's file is no longer installed.");
        const fs::path file = autostartEntryPath();
        std::error_code error;
        fs::create_directories(file.parent_path(), error);
        if (error) throwSystemError("Cannot create " + file.parent_path().string(), error.value());
        replaceAtomically(file, "[Desktop Entry]\n"
                                "Type=Application\n"
                                "Name=Mirelune\n"
                                "Exec=" + desktopEntryExecArgument(programPath_.string()) + "\n"
                                "Terminal=false\n"
                                "X-GNOME-Autostart-enabled=true\n");
    }

    void unregisterItem() const override {
        const fs::path file = autostartEntryPath();
        if (::unlink(file.c_str()) != 0 && errno != ENOENT) throwSystemError("Cannot remove " + file.string(), errno);
    }

    LoginItemStatus status() const override {
        const auto entry = DesktopEntry::read(autostartEntryPath());
        if (!entry || !entry->hasGroup(DesktopEntry::mainGroup)) return LoginItemStatus::notRegistered;
        const bool hidden = entry->boolean(DesktopEntry::mainGroup, "Hidden").value_or(false);
        const bool enabled = entry->boolean(DesktopEntry::mainGroup, "X-GNOME-Autostart-enabled").value_or(true);
        return !hidden && enabled ? LoginItemStatus::enabled : LoginItemStatus::notRegistered;
    }

private:
    fs::path programPath_;
};

fs::path runningProgram() {
    std::error_code error;
    const fs::path link = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : installedProgramPath(link);
}

}  // namespace

fs::path installedProgramPath(const fs::path& executableLink) {
    static constexpr std::string_view deletedMark = " (deleted)";
    std::error_code error;
    if (fs::is_regular_file(executableLink, error)) return executableLink;
    const std::string text = executableLink.string();
    if (!text.ends_with(deletedMark)) return {};
    const fs::path replacement = text.substr(0, text.size() - deletedMark.size());
    return fs::is_regular_file(replacement, error) ? replacement : fs::path();
}

std::string desktopEntryExecArgument(const std::string& path) {
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    // The string layer: its escapes are undone before the quotes are read.
    std::string value;
    for (char c : quoted) {
        switch (c) {
        case '\\': value += "\\\\"; break;
        case '\n': value += "\\n"; break;
        case '\t': value += "\\t"; break;
        case '\r': value += "\\r"; break;
        default: value += c; break;
        }
    }
    return value;
}

fs::path LoginItem::autostartEntryPath() { return StandardPaths::configHome() / "autostart" / "mirelune.desktop"; }

std::shared_ptr<const LoginItem> LoginItem::xdgAutostart(fs::path programPath) {
    return std::make_shared<XdgAutostartLoginItem>(std::move(programPath));
}

const LoginItem& LoginItem::mainApp() {
    return detail::installedBackend<LoginItem>().current([] { return xdgAutostart(runningProgram()); });
}

void LoginItem::setMainApp(std::shared_ptr<const LoginItem> item) { detail::installedBackend<LoginItem>().install(std::move(item)); }

}  // namespace platform
