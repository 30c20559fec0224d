#include "PlugInPaths.h"

#include <mireluneaudio/Identity.h>

#include <atomic>
#include <forward_list>
#include <mutex>
#include <string>

namespace mireluneaudio {
namespace {

// A path is published by swapping a pointer; every text ever set stays alive until exit, so a
// reader that loaded the old pointer keeps a valid string. Paths are set a handful of times.
class ConfiguredPath {
public:
    explicit ConfiguredPath(const char* initial) : current_(initial) {}

    const char* get() const { return current_.load(std::memory_order_acquire); }

    void set(std::string_view path) {
        std::lock_guard lock(mutex_);
        current_.store(kept_.emplace_front(path).c_str(), std::memory_order_release);
    }

private:
    std::atomic<const char*> current_;
    std::mutex mutex_;
    std::forward_list<std::string> kept_;
};

ConfiguredPath& ring() {
    static ConfiguredPath path(identity::sharedMemoryFilePath);
    return path;
}

ConfiguredPath& log() {
    static ConfiguredPath path(identity::logFilePath);
    return path;
}

}  // namespace

const char* ringPath() { return ring().get(); }
const char* logPath() { return log().get(); }
void setRingPath(std::string_view path) { ring().set(path); }
void setLogPath(std::string_view path) { log().set(path); }

}  // namespace mireluneaudio
