#include <sonatra/automation/process/ResolvedAutomationExecutable.h>

#include <sonatra/automation/process/ExecutableSearch.h>
#include <sonatra/automation/process/SynchronousProcess.h>
#include <sonatra/automation/process/UserShellEnvironmentResolver.h>

#include <platform/ExecutableFile.h>

#include <base/Base64.h>
#include <base/Regex.h>
#include <base/Text.h>
#include <base/Utf8.h>

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

namespace sonatra {

namespace {

// "which" only looks through PATH; a bound keeps a wedged one from holding the caller forever.
constexpr int whichTimeoutSeconds = 10;

using Environment = std::map<std::string, std::string>;

Environment baseEnvironment(Environment application) {
    for (const auto& [name, value] : shellEnvironmentResolver().environment(application)) application[name] = value;
    return application;
}

std::optional<std::string> foundByWhich(const std::string& name, const std::map<std::string, std::string>& environment) {
    const auto output = runSynchronousProcess(whichProgram, {name}, environment, whichTimeoutSeconds);
    if (output.exitCode != 0) return std::nullopt;
    const auto text = base::utf8Text(output.stdout);
    if (!text || base::trimmed(*text).empty()) return std::nullopt;
    return base::trimmed(*text);
}

using base::containsAny;

std::optional<ResolvedAutomationExecutable> resolveIn(const std::string& name, const std::vector<std::string>& candidates,
                                                      const Environment& application) {
    const auto environment = baseEnvironment(application);
    std::optional<std::string> path;
    for (const auto& candidate : executableSearchPaths(name, candidates, environment)) {
        if (platform::isExecutableFile(candidate)) {
            path = candidate;
            break;
        }
    }
    if (!path) path = foundByWhich(name, environment);
    if (!path) return std::nullopt;
    return ResolvedAutomationExecutable{*path, executionEnvironment(environment, *path, candidates)};
}

}  // namespace

std::optional<ResolvedAutomationExecutable> resolveExecutable(const std::string& name, const std::vector<std::string>& candidates) {
    return resolveIn(name, candidates, applicationEnvironment());
}

QCoro::Task<std::optional<ResolvedAutomationExecutable>> resolveExecutableInBackground(std::vector<std::string> names,
                                                                                    std::vector<std::string> candidates) {
    // The answer travels through a promise of our own, which hands it to the awaiting thread as
    // every other cross-thread result of the system does; the pool task's own future is unused.
    auto promise = std::make_shared<QPromise<std::optional<ResolvedAutomationExecutable>>>();
    QFuture<std::optional<ResolvedAutomationExecutable>> resolved = promise->future();
    promise->start();
    // The process's environment is read here: a test or the program may change it on this
    // thread while the pool thread works.
    (void)QtConcurrent::run([promise, names = std::move(names), candidates = std::move(candidates), application = applicationEnvironment()] {
        std::optional<ResolvedAutomationExecutable> found;
        for (const auto& name : names) {
            if ((found = resolveIn(name, candidates, application))) break;
        }
        promise->addResult(std::move(found));
        promise->finish();
    });
    co_return co_await resolved;
}

std::optional<std::string> version(std::string_view text) {
    static const base::Regex pattern("(?i)\\b(?:version|v)[:\\s]+([0-9A-Za-z.\\-]+)");
    const auto match = pattern.firstMatch(text);
    return match ? match->group(1) : std::nullopt;
}

keelbase::CUAPermissionState permissionState(std::string_view name, std::string_view loweredText) {
    using keelbase::CUAPermissionState;
    if (loweredText.find(name) == std::string_view::npos) return CUAPermissionState::unknown;
    if (containsAny(loweredText, {"missing", "denied", "not granted"})) return CUAPermissionState::missing;
    if (containsAny(loweredText, {"granted", "ok", "ready"})) return CUAPermissionState::granted;
    return CUAPermissionState::unknown;
}

}  // namespace sonatra
