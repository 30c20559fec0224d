#include "PlugInPaths.h"

#include <mireluneaudio/Identity.h>

#include <atomic>
#include <cstdlib>
#include <forward_list>
#include <mutex>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace mireluneaudio {
namespace {

// A path is published by swapping a pointer; every text ever set stays alive until exit, so a
// reader that loaded the old pointer keeps a valid string. Paths are set a handful of times.
class ConfiguredPath {
public:
    explicit ConfiguredPath(std::string_view initial) { set(initial); }

    const char* get() const { return current_.load(std::memory_order_acquire); }

    void set(std::string_view path) {
        std::lock_guard lock(mutex_);
        current_.store(kept_.emplace_front(path).c_str(), std::memory_order_release);
    }

private:
    std::atomic<const char*> current_{nullptr};
    std::mutex mutex_;
    std::forward_list<std::string> kept_;
};

ConfiguredPath& ring() {
    static ConfiguredPath path(runtimeFolderPath(identity::sharedMemoryFileName, identity::sharedMemoryFilePath));
    return path;
}

ConfiguredPath& log() {
    static ConfiguredPath path(runtimeFolderPath(identity::logFileName, identity::logFilePath));
    return path;
}

}  // namespace

std::string runtimeFolderPath(const char* name, const char* fallback) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat status {};
    const bool isPrivate = runtime && runtime[0] == '/' && ::lstat(runtime, &status) == 0 && S_ISDIR(status.st_mode) &&
                           status.st_uid == ::geteuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
    if (!isPrivate) return fallback;
    std::string path = runtime;
    if (!path.ends_with('/')) path += '/';
    return path + name;
}

const char* ringPath() { return ring().get(); }
const char* logPath() { return log().get(); }
void setRingPath(std::string_view path) { ring().set(path); }
void setLogPath(std::string_view path) { log().set(path); }

}  // namespace mireluneaudio
