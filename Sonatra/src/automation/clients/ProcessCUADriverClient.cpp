#include <sonatra/automation/clients/ProcessCUADriverClient.h>

#include <sonatra/automation/process/AutomationProcessRunner.h>
#include <sonatra/automation/process/ExecutableSearch.h>
#include <sonatra/automation/process/RunLauncher.h>
#include <sonatra/automation/clients/CUADriverStatusParser.h>
#include <sonatra/runtime/SecretRedactor.h>
#include <sonatra/automation/process/SynchronousProcess.h>
#include <sonatra/automation/process/UserShellEnvironmentResolver.h>

#include "runtime/OnQueue.h"

#include <platform/ChildProcess.h>
#include <platform/ExecutableFile.h>
#include <platform/Scheduler.h>
#include <platform/StandardPaths.h>

#include <base/JsonCoding.h>
#include <base/Text.h>
#include <base/Utf8.h>

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <cstring>
#include <variant>

namespace sonatra {

namespace {

// Cancels of runs that never came are not kept for ever.
constexpr std::size_t keptCancels = 64;

std::string text(const base::Bytes& bytes) { return base::utf8Text(bytes).value_or(""); }

struct CommandOutput {
    std::string stdout, stderr;
};

// A status command, redacted; a launch failure leaves its description on standard error.
CommandOutput runStatusCommand(const std::string& path, const std::vector<std::string>& arguments, int bound) {
    const auto output = runSynchronousProcess(path, arguments, applicationEnvironment(), bound);
    return {SecretRedactor::redact(text(output.stdout)), SecretRedactor::redact(text(output.stderr))};
}

}  // namespace

CUADriverClientError::CUADriverClientError(std::int64_t seconds)
    : base::Error("CUADriverClientError", 0, "Timed out after " + std::to_string(seconds) + " seconds."), seconds_(seconds) {}

CUADriverClientError CUADriverClientError::timedOut(std::int64_t seconds) { return CUADriverClientError(seconds); }

std::vector<std::string> ProcessCUADriverClient::defaultExecutableCandidates() {
    return {(platform::StandardPaths::home() / ".local/bin/cua-driver").string(),
            "/Applications/CuaDriver.app/Contents/MacOS/cua-driver", whichProgram};
}

ProcessCUADriverClient::ProcessCUADriverClient(std::vector<std::string> executableCandidates, int statusCommandBound)
    : executableCandidates_(std::move(executableCandidates)), statusCommandBound_(statusCommandBound) {}

std::optional<std::string> ProcessCUADriverClient::resolveExecutable() const {
    for (const auto& candidate : executableCandidates_) {
        if (candidate != whichProgram && platform::isExecutableFile(candidate)) return candidate;
    }
    const auto found = runSynchronousProcess(whichProgram, {"cua-driver"}, applicationEnvironment(), statusCommandBound_);
    const auto path = base::utf8Text(found.stdout);
    if (found.exitCode != 0 || !path || base::trimmed(*path).empty()) return std::nullopt;
    return base::trimmed(*path);
}

QCoro::Task<keelbase::CUADriverStatus> ProcessCUADriverClient::status() {
    auto queued = onQueue(processQueue_, [this] {
        const auto path = resolveExecutable();
        const base::Date now = platform::Scheduler::shared().now();
        if (!path) {
            keelbase::CUADriverStatus status;
            status.lastCheckedAt = now;
            return status;
        }
        const auto version = runStatusCommand(*path, {"--version"}, statusCommandBound_);
        const auto doctor = runStatusCommand(*path, {"doctor", "--json"}, statusCommandBound_);
        if (auto status = CUADriverStatusParser::parseDoctorJSON(doctor.stdout, path, platform::Scheduler::shared().now())) {
            return *status;
        }
        const auto plain = runStatusCommand(*path, {"status"}, statusCommandBound_);
        auto status = CUADriverStatusParser::parseText(plain.stdout + "\n" + plain.stderr, path, platform::Scheduler::shared().now());
        if (!status.version) status.version = base::trimmed(version.stdout);
        return status;
    });
    co_return co_await std::move(queued);
}

QCoro::Task<CUAExecutionResult> ProcessCUADriverClient::run(CUAExecutionRequest request) {
    auto queued = onQueue(launchQueue_, [this] { return resolveExecutable(); });
    const auto path = co_await std::move(queued);
    if (!path) throw base::Error("NSCocoaErrorDomain", 4, "cua-driver: " + std::string(std::strerror(ENOENT)));
    auto runningProcess = runProcess(*path, std::move(request));
    co_return co_await std::move(runningProcess);
}

// The bytes a run printed, and its one completion: the exit or the time-out, whichever comes first.
struct ProcessCUADriverClient::Outcome {
    std::mutex lock;
    base::Bytes stdout, stderr;
    std::optional<QPromise<std::variant<CUAExecutionResult, CUADriverClientError>>> continuation;

    // `beforeResuming` runs only when this call resumes the caller, and before it does.
    bool resumeOnce(std::variant<CUAExecutionResult, CUADriverClientError> value,
                    const std::function<void()>& beforeResuming = {}) {
        std::optional<QPromise<std::variant<CUAExecutionResult, CUADriverClientError>>> taken;
        {
            std::scoped_lock guard(lock);
            taken.swap(continuation);
        }
        if (!taken) return false;
        if (beforeResuming) beforeResuming();
        taken->addResult(std::move(value));
        taken->finish();
        return true;
    }
};

QCoro::Task<CUAExecutionResult> ProcessCUADriverClient::runProcess(std::string path, CUAExecutionRequest request) {
    auto outcome = std::make_shared<Outcome>();
    outcome->continuation.emplace();
    outcome->continuation->start();
    auto future = outcome->continuation->future();
    auto slot = std::make_shared<std::weak_ptr<platform::ChildProcess>>();
    auto slotLock = std::make_shared<std::mutex>();

    platform::ChildProcess::Handlers handlers{
        .output = [outcome](platform::ChildProcess::Stream stream, std::string_view bytes) {
            std::scoped_lock guard(outcome->lock);
            auto& target = stream == platform::ChildProcess::Stream::standardOutput ? outcome->stdout : outcome->stderr;
            target.insert(target.end(), bytes.begin(), bytes.end());
        },
        .timeout = [outcome, slot, slotLock, seconds = request.timeoutSeconds] {
            outcome->resumeOnce(CUADriverClientError::timedOut(seconds), [&] {
                std::scoped_lock guard(*slotLock);
                AutomationProcessRunner::endRun(slot->lock());
            });
        },
        .exit = [outcome, id = request.executionID](int exitCode) {
            std::string out, error;
            {
                std::scoped_lock guard(outcome->lock);
                if (!outcome->continuation) return;  // timed out: the result is no longer wanted
                out = SecretRedactor::redact(text(outcome->stdout));
                error = SecretRedactor::redact(text(outcome->stderr));
            }
            outcome->resumeOnce(CUAExecutionResult{id, exitCode, std::move(out), std::move(error)});
        }};
    const auto timeout = std::chrono::seconds(std::max<std::int64_t>(request.timeoutSeconds, 1));
    std::shared_ptr<platform::ChildProcess> process;
    {
        // Launched and registered in one step, so a cancel finds either the process or the remembered id.
        std::scoped_lock running(runningLock_);
        if (takeCancel(request.executionID)) co_return CUAExecutionResult{request.executionID, SIGTERM, "", ""};
        std::scoped_lock guard(*slotLock);
        process = RunLauncher::start(
            {.path = path, .arguments = {"run", "--json"}, .input = platform::ChildProcess::Input::pipe, .timeout = timeout},
            std::move(handlers));
        *slot = process;
        running_[request.executionID] = process;
    }
    process->write(base::writeJson(base::encode(request)));  // a driver that closed its input: EPIPE, ignored
    process->closeInput();

    const auto result = co_await future;
    forget(request.executionID);
    if (const auto* error = std::get_if<CUADriverClientError>(&result)) throw *error;
    co_return std::get<CUAExecutionResult>(result);
}

void ProcessCUADriverClient::cancel(const base::UUID& executionID) {
    std::shared_ptr<platform::ChildProcess> process;
    {
        std::scoped_lock guard(runningLock_);
        if (const auto found = running_.find(executionID); found != running_.end()) {
            process = found->second;
            running_.erase(found);
        } else {
            if (cancelledBeforeLaunch_.size() == keptCancels) cancelledBeforeLaunch_.pop_front();
            cancelledBeforeLaunch_.push_back(executionID);
        }
    }
    AutomationProcessRunner::endRun(process);
}

bool ProcessCUADriverClient::takeCancel(const base::UUID& executionID) {
    const auto found = std::find(cancelledBeforeLaunch_.begin(), cancelledBeforeLaunch_.end(), executionID);
    if (found == cancelledBeforeLaunch_.end()) return false;
    cancelledBeforeLaunch_.erase(found);
    return true;
}

void ProcessCUADriverClient::forget(const base::UUID& executionID) {
    std::scoped_lock guard(runningLock_);
    running_.erase(executionID);
}

}  // namespace sonatra
