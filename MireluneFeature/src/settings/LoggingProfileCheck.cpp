/*
 * Finds out whether the Bluetooth logging profile is installed, first by its preference files and
 * then by asking a command-line program. checkLoggingProfile answers at the first file that
 * exists; otherwise loggingProfileQuery picks the program, runChild runs it with a five-second
 * limit and reportsLoggingProfile judges the outcome. With no file and no program to ask, the
 * answer is no profile.
 */
#include <mirelunefeature/settings/LoggingProfileCheck.h>

#include <base/Utf8.h>
#include <platform/ChildProcess.h>

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>

#include <csignal>
#include <memory>
#include <mutex>
#include <system_error>

namespace mirelunefeature::bridge {

namespace {

constexpr const char* profileFileName = "com.apple.MobileBluetooth.debug.plist";

// What the child's waiter thread gathers until the exit hands it over.
struct ChildCollection {
    // Guards output and timedOut, which the output, timeout and exit callbacks share.
    std::mutex mutex;
    std::string output;
    bool timedOut = false;
    QPromise<ChildOutcome> promise;
};

}  // namespace

QCoro::Task<ChildOutcome> runChild(std::string path, std::vector<std::string> arguments, std::chrono::milliseconds timeout) {
    // The callbacks hold shares of the collection, so it stays valid for them whatever becomes of
    // this coroutine.
    auto collection = std::make_shared<ChildCollection>();
    collection->promise.start();
    // Taken before the child starts, so an exit that comes at once still reaches the wait below.
    QFuture<ChildOutcome> finished = collection->promise.future();
    // Declared outside the try block so that the coroutine holds the child until its exit has been
    // reported.
    std::shared_ptr<platform::ChildProcess> child;
    auto weakChild = std::make_shared<std::weak_ptr<platform::ChildProcess>>();
    try {
        platform::ChildProcess::Options options;
        options.path = std::move(path);
        options.arguments = std::move(arguments);
        options.input = platform::ChildProcess::Input::null;
        options.timeout = timeout;
        child = platform::ChildProcess::start(
            options, {.output = [collection](platform::ChildProcess::Stream, std::string_view bytes) {
                          const std::lock_guard lock(collection->mutex);
                          collection->output.append(bytes);
                      },
                      .timeout = [collection, weakChild] {
                          {
                              const std::lock_guard lock(collection->mutex);
                              collection->timedOut = true;
                          }
                          // The flag is set before the kill, so the exit that the kill causes is
                          // reported as timed out. The inner block has released the mutex by now,
                          // so the signal is not sent under it.
                          if (auto running = weakChild->lock()) running->signal(SIGKILL);
                      },
                      .exit = [collection](int exitCode) {
                          const std::lock_guard lock(collection->mutex);
                          collection->promise.addResult(ChildOutcome{true, collection->timedOut, exitCode, collection->output});
                          collection->promise.finish();
                      }});
    } catch (const std::exception&) {
        co_return ChildOutcome{};
    }
    *weakChild = child;
    ChildOutcome outcome = co_await finished;
    co_return outcome;
}

std::vector<std::filesystem::path> loggingProfileFiles(const LoggingProfileProbe& probe) {
    return {probe.managedPreferencesRoot / profileFileName, probe.managedPreferencesRoot / probe.loginName / profileFileName};
}

// Picks the program and its arguments. The helper comes first and the profiles tool is tried only
// without it; a path whose existence cannot be determined counts as missing.
std::optional<std::pair<std::string, std::vector<std::string>>> loggingProfileQuery(const LoggingProfileProbe& probe) {
    std::error_code error;
    if (std::filesystem::exists(probe.helperPath, error)) return std::pair{probe.helperPath.string(), std::vector<std::string>{"check-profile"}};
    if (probe.profilesToolPath && std::filesystem::exists(*probe.profilesToolPath, error))
        return std::pair{probe.profilesToolPath->string(), std::vector<std::string>{"show", "-identifier", "com.apple.bluetooth.logging"}};
    return std::nullopt;
}

// A zero exit code is not enough: the output must also name the profile. The text searched for is
// a prefix of com.apple.bluetooth.logging, so that identifier matches too.
bool reportsLoggingProfile(const ChildOutcome& outcome) {
    return outcome.started && !outcome.timedOut && outcome.exitCode == 0 && base::isValidUtf8(outcome.output) &&
           outcome.output.find("com.apple.bluetooth") != std::string::npos;
}

QCoro::Task<bool> checkLoggingProfile(LoggingProfileProbe probe) {
    std::error_code error;
    for (const auto& file : loggingProfileFiles(probe))
        if (std::filesystem::exists(file, error)) co_return true;
    auto asked = loggingProfileQuery(probe);
    if (!asked) co_return false;
    auto query = runChild(std::move(asked->first), std::move(asked->second), std::chrono::seconds(5));
    const ChildOutcome outcome = co_await std::move(query);
    co_return reportsLoggingProfile(outcome);
}

}  // namespace mirelunefeature::bridge
