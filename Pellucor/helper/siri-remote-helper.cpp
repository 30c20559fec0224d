// The privileged helper: installed set-user-id root, it runs the packet-logger tool of its own
// root-owned runtime copy, and nothing else, for the capture service.
//
//   siri-remote-helper <its tool path> convert -s -f nhdr
//   siri-remote-helper check-profile

#include <pellucor/PrivilegedHelperLocation.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* toolArguments[] = {"convert", "-s", "-f", "nhdr"};

pid_t child = -1;

int refuse(const char* reason) {
    std::fprintf(stderr, "siri-remote-helper: %s\n", reason);
    return 64;
}

// The tool inside the runtime copy beside this executable.
std::string ownToolPath() {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return {};
    std::string path(self, static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/') + 1) + std::string(pellucor::PrivilegedHelperLocation::runtimeCopyName) + "/Resources/packetlogger";
}

// Root's own file that no one else may change.
bool isTrusted(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == 0 &&
           !(status.st_mode & (S_IWGRP | S_IWOTH));
}

void forward(int signal) {
    if (child > 0) kill(child, signal);
}

int runTool(const std::string& tool) {
    struct sigaction action {};
    action.sa_handler = forward;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    child = fork();
    if (child < 0) return refuse("cannot start the tool");
    if (child == 0) {
        char* arguments[] = {const_cast<char*>(tool.c_str()), const_cast<char*>(toolArguments[0]), const_cast<char*>(toolArguments[1]),
                             const_cast<char*>(toolArguments[2]), const_cast<char*>(toolArguments[3]), nullptr};
        char* environment[] = {nullptr};
        if (setuid(geteuid()) != 0) _exit(70);
        execve(tool.c_str(), arguments, environment);
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return 70;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "check-profile") == 0) {
        std::printf("This system has no Bluetooth logging profile.\n");
        return 1;
    }
    if (argc != 6) return refuse("expected: <tool path> convert -s -f nhdr, or check-profile");
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(argv[2 + i], toolArguments[i]) != 0) return refuse("the only arguments allowed are convert -s -f nhdr");
    const std::string tool = ownToolPath();
    if (tool.empty() || tool != argv[1]) return refuse("only the helper's own packet-logger tool may run");
    if (!isTrusted(tool)) return refuse("the packet-logger tool is not root's own, or others can change it");
    return runTool(tool);
}
