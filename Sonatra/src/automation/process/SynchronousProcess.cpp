#include <sonatra/automation/process/SynchronousProcess.h>

#include <platform/ChildProcess.h>

#include <base/Error.h>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <optional>

namespace sonatra {

namespace {

constexpr auto terminationGrace = std::chrono::seconds(1);

// Filled by the child's waiter thread, which may outlive the call when the child is killed.
struct Collected {
    std::mutex lock;
    std::condition_variable changed;
    base::Bytes stdout, stderr;
    std::optional<int> exitCode;
    bool timedOut = false;
};

}  // namespace

SynchronousProcessOutput runSynchronousProcess(const std::string& path, const std::vector<std::string>& arguments,
                                               const std::map<std::string, std::string>& environment,
                                               int timeoutSeconds) {
    auto collected = std::make_shared<Collected>();
    platform::ChildProcess::Handlers handlers{
        .output = [collected](platform::ChildProcess::Stream stream, std::string_view bytes) {
            std::scoped_lock guard(collected->lock);
            auto& target = stream == platform::ChildProcess::Stream::standardOutput ? collected->stdout : collected->stderr;
            target.insert(target.end(), bytes.begin(), bytes.end());
        },
        .timeout = [collected] {
            std::scoped_lock guard(collected->lock);
            collected->timedOut = true;
            collected->changed.notify_all();
        },
        .exit = [collected](int exitCode) {
            std::scoped_lock guard(collected->lock);
            collected->exitCode = exitCode;
            collected->changed.notify_all();
        }};
    std::shared_ptr<platform::ChildProcess> child;
    try {
        child = platform::ChildProcess::start({.path = path,
                                               .arguments = arguments,
                                               .environment = environment,
                                               .timeout = std::chrono::seconds(std::max(timeoutSeconds, 1))},
                                              std::move(handlers));
    } catch (const base::Error& error) {
        const std::string description = error.message();
        return {127, {}, base::Bytes(description.begin(), description.end())};
    }

    std::unique_lock guard(collected->lock);
    collected->changed.wait(guard, [&] { return collected->exitCode || collected->timedOut; });
    if (collected->exitCode) return {*collected->exitCode, collected->stdout, collected->stderr};
    child->signal(SIGTERM);
    if (!collected->changed.wait_for(guard, terminationGrace, [&] { return collected->exitCode.has_value(); })) {
        child->signal(SIGKILL);
    }
    return {124, collected->stdout, collected->stderr};
}

}  // namespace sonatra
