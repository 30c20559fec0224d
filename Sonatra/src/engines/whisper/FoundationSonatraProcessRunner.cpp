#include <sonatra/engines/whisper/FoundationSonatraProcessRunner.h>

#include <sonatra/automation/process/AutomationProcessRunner.h>
#include <sonatra/automation/process/RunLauncher.h>

#include <platform/ChildProcess.h>

#include <base/Utf8.h>

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>

#include <memory>
#include <mutex>

namespace sonatra {

namespace {

// Filled on the child's waiter thread, read once the child has ended.
struct Output {
    std::mutex mutex;
    std::string standardOutput;
    std::string standardError;
};

std::string decoded(std::string bytes) { return base::isValidUtf8(bytes) ? std::move(bytes) : std::string(); }

}  // namespace

QCoro::Task<SonatraProcessResult> FoundationSonatraProcessRunner::run(std::filesystem::path executableURL, std::vector<std::string> arguments,
                                                                      base::CancellationToken token) {
    token.checkCancellation();
    auto output = std::make_shared<Output>();
    auto exited = std::make_shared<QPromise<int>>();
    exited->start();
    platform::ChildProcess::Handlers handlers;
    handlers.output = [output](platform::ChildProcess::Stream stream, std::string_view bytes) {
        std::lock_guard lock(output->mutex);
        (stream == platform::ChildProcess::Stream::standardOutput ? output->standardOutput : output->standardError).append(bytes);
    };
    handlers.exit = [exited](int exitCode) {
        exited->addResult(exitCode);
        exited->finish();
    };
    const std::shared_ptr<platform::ChildProcess> child = RunLauncher::start(
        {.path = executableURL.string(), .arguments = std::move(arguments), .input = platform::ChildProcess::Input::inherit}, std::move(handlers));
    const auto endOnCancel = token.onCancel([child] { AutomationProcessRunner::endRun(child); });
    const int status = co_await exited->future();
    token.removeCancelCallback(endOnCancel);
    token.checkCancellation();
    std::lock_guard lock(output->mutex);
    co_return SonatraProcessResult{status, decoded(std::move(output->standardOutput)), decoded(std::move(output->standardError))};
}

}  // namespace sonatra
