#pragma once

#include <base/Json.h>

#include <QCoro/QCoroTask>

#include <filesystem>
#include <optional>
#include <string>

namespace platform::testing {

// Makes sure a QCoreApplication exists for the rest of the test process.
void ensureApplication();

// Runs a coroutine to its end on the calling (main) thread, spinning the event loop.
template <class T>
T run(QCoro::Task<T> task) {
    ensureApplication();
    return QCoro::waitFor(std::move(task));
}
inline void run(QCoro::Task<void> task) {
    ensureApplication();
    QCoro::waitFor(std::move(task));
}

// Spins the main event loop until nothing is queued (queued calls, zero timers).
void processEvents();

// A fresh folder removed with everything in it at the end of the scope.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Sets (or, with none, unsets) an environment variable for the scope and restores it after.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, std::optional<std::string> value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

// Points HOME and every XDG variable into a temporary folder for the scope.
class ScopedHome {
public:
    ScopedHome();
    const std::filesystem::path& path() const { return directory_.path(); }

private:
    TemporaryDirectory directory_;
    ScopedEnvironment home_, data_, config_, state_, cache_, runtime_;
};

// Reads a file of the library's tests/fixtures folder.
std::string fixture(const std::string& name);

// The document with every object's keys in sorted order, for comparisons in which key order
// carries no meaning (numbers still compare by value).
base::Json withSortedKeys(const base::Json& document);

}  // namespace platform::testing
