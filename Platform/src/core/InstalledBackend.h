#pragma once

#include <memory>
#include <mutex>
#include <vector>

namespace platform::detail {

// The process-wide backend of a seam: made on first use, replaceable by tests. Backends handed
// out by reference stay alive for the process, so a reference taken before a swap never dangles.
template <class T>
class InstalledBackend {
public:
    template <class MakeDefault>
    const T& current(MakeDefault makeDefault) {
        std::lock_guard lock(mutex_);
        if (!current_) current_ = makeDefault();
        return *current_;
    }

    // Null goes back to the default on the next use.
    void install(std::shared_ptr<const T> backend) {
        std::lock_guard lock(mutex_);
        if (current_) retired_.push_back(std::move(current_));
        current_ = std::move(backend);
    }

private:
    std::mutex mutex_;
    std::shared_ptr<const T> current_;
    std::vector<std::shared_ptr<const T>> retired_;
};

// The one backend of seam T in the process. Never destroyed: a thread still in a backend when
// the process exits (a keychain read waiting on a prompt) never meets a destroyed one.
template <class T>
InstalledBackend<T>& installedBackend() {
    static auto* backend = new InstalledBackend<T>;
    return *backend;
}

}  // namespace platform::detail
