#include "pty/CPty.h"

#include <platform/ChildSignals.h>

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* cptyTerminalType = "xterm-256color";

// Up to `count` NUL-terminated entries of the block; a count beyond what it holds gives what is there.
std::vector<std::string> cptyBlockEntries(const char* block, size_t length, int32_t count) {
    std::vector<std::string> entries;
    size_t position = 0;
    while (block && static_cast<int32_t>(entries.size()) < count && position < length) {
        const size_t end = ::strnlen(block + position, length - position);
        entries.emplace_back(block + position, end);
        position += end + 1;
    }
    return entries;
}

std::vector<std::string> cptyChildEnvironment(const char* block, size_t length, int32_t count) {
    std::map<std::string, std::string> variables;
    const QProcessEnvironment inherited = QProcessEnvironment::systemEnvironment();
    for (const QString& name : inherited.keys()) variables[name.toStdString()] = inherited.value(name).toStdString();
    for (const std::string& entry : cptyBlockEntries(block, length, count)) {
        const size_t equals = entry.find('=');
        if (equals == std::string::npos) continue;
        variables[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    variables["TERM"] = cptyTerminalType;
    std::vector<std::string> environment;
    for (const auto& [name, value] : variables) environment.push_back(name + "=" + value);
    return environment;
}

// The file execvp would run: a path with a slash as it is, else the first executable in PATH.
std::string cptyResolvedProgram(const char* path, const std::vector<std::string>& environment) {
    const std::string program = path;
    if (program.empty() || program.find('/') != std::string::npos) return program;
    std::string searchPath = "/usr/local/bin:/usr/bin:/bin";
    for (const std::string& entry : environment)
        if (entry.rfind("PATH=", 0) == 0) searchPath = entry.substr(5);
    size_t start = 0;
    while (start <= searchPath.size()) {
        size_t end = searchPath.find(':', start);
        if (end == std::string::npos) end = searchPath.size();
        std::string directory = searchPath.substr(start, end - start);
        const std::string candidate = (directory.empty() ? std::string(".") : directory) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return program;
}

std::vector<char*> cptyPointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

int32_t cptyStatusCode(int status) {
    if (WIFSTOPPED(status)) return 0;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

winsize cptyWindowSize(uint16_t columns, uint16_t rows) {
    winsize size{};
    size.ws_row = rows == 0 ? 24 : rows;
    size.ws_col = columns == 0 ? 80 : columns;
    return size;
}

}  // namespace

extern "C" {

int32_t cpty_spawn(const char* path, const char* argumentBlock, size_t argumentBlockLength, int32_t argumentCount,
                   uint16_t columns, uint16_t rows, int32_t* childPid, const char* environmentBlock,
                   size_t environmentBlockLength, int32_t environmentCount) {
    if (!path || !argumentBlock || argumentBlockLength == 0 || argumentCount < 1) return -1;
    // A multi-threaded parent may hold the allocator's or the environment's lock at the fork;
    // the child would wait for it forever, so it gets everything ready-made and only executes.
    std::vector<std::string> arguments = cptyBlockEntries(argumentBlock, argumentBlockLength, argumentCount);
    std::vector<std::string> environment = cptyChildEnvironment(environmentBlock, environmentBlockLength, environmentCount);
    const std::string program = cptyResolvedProgram(path, environment);
    std::vector<char*> argv = cptyPointers(arguments);
    std::vector<char*> envp = cptyPointers(environment);
    winsize size = cptyWindowSize(columns, rows);

    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) return -1;
    if (pid == 0) {
        platform::resetSignalsForExec();
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    const int flags = ::fcntl(master, F_GETFL);
    if (flags != -1) ::fcntl(master, F_SETFL, flags | O_NONBLOCK);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    if (childPid) *childPid = pid;
    return master;
}

int32_t cpty_read(int32_t fd, char* buffer, size_t capacity) {
    if (!buffer || capacity == 0) return -2;
    const ssize_t count = ::read(fd, buffer, capacity);
    if (count >= 0) return static_cast<int32_t>(count);
    return (errno == EAGAIN || errno == EINTR) ? -1 : -2;
}

ssize_t cpty_write(int32_t fd, const char* bytes, size_t count) {
    if (!bytes || count == 0) return 0;
    size_t written = 0;
    while (written < count) {
        const ssize_t result = ::write(fd, bytes + written, count - written);
        if (result > 0) {
            written += static_cast<size_t>(result);
        } else if (result < 0 && errno != EINTR) {
            return errno == EAGAIN ? static_cast<ssize_t>(written) : -1;
        }
    }
    return static_cast<ssize_t>(written);
}

int32_t cpty_resize(int32_t fd, uint16_t columns, uint16_t rows, int32_t childPid) {
    winsize size = cptyWindowSize(columns, rows);
    const int result = ::ioctl(fd, TIOCSWINSZ, &size);
    if (result == 0 && childPid >= 1) ::kill(childPid, SIGWINCH);
    return result;
}

int32_t cpty_signal(int32_t childPid, int32_t signalNumber) {
    if (childPid < 1) return -1;
    return ::kill(childPid, signalNumber) == 0 ? 0 : -1;
}

int32_t cpty_signal_group(int32_t childPid, int32_t signalNumber) {
    if (childPid < 1) return -1;
    return ::kill(-childPid, signalNumber) == 0 ? 0 : -1;
}

int32_t cpty_wait(int32_t childPid) {
    if (childPid < 1) return -1;
    int status = 0;
    const pid_t result = ::waitpid(childPid, &status, WNOHANG);
    if (result == 0) return -2;
    if (result < 0) return -1;
    return cptyStatusCode(status);
}

int32_t cpty_wait_blocking(int32_t childPid) {
    if (childPid < 1) return -1;
    int status = 0;
    pid_t result = -1;
    do {
        result = ::waitpid(childPid, &status, 0);
    } while (result < 0 && errno == EINTR);
    if (result < 0) return -1;
    return cptyStatusCode(status);
}

int32_t cpty_close(int32_t fd) {
    if (fd < 0) return fd;
    return ::close(fd);
}

}  // extern "C"
