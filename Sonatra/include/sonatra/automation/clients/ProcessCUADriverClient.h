#pragma once

#include <sonatra/automation/clients/CUADriverClient.h>

#include <platform/SerialQueue.h>

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {
class ChildProcess;
}

namespace sonatra {

// Runs the "cua-driver" program. Its status commands run on a queue of the client's own,
// "com.mirelune.Sonatra.CUA", and a run's PATH search on another, "com.mirelune.Sonatra.CUA.launch",
// so that a run never waits behind status checks; each command is bounded (10 s unless told), so
// no caller's thread blocks and a driver that never answers cannot hold status(). The executable
// is found afresh on every call. A cancel that comes before its run has launched is remembered:
// that run does not launch and ends as a cancelled one does, with SIGTERM as its exit code. A run
// is under the run launcher (RunLauncher): its cancel or time-out ends all it started, and it ends
// with the program. Needs the application object (the queues).
class ProcessCUADriverClient final : public CUADriverClient {
public:
    // ~/.local/bin/cua-driver, the application bundle's path and "/usr/bin/which".
    static std::vector<std::string> defaultExecutableCandidates();

    // `statusCommandBound` limits each status command and the PATH search.
    explicit ProcessCUADriverClient(std::vector<std::string> executableCandidates = defaultExecutableCandidates(),
                                    int statusCommandBound = 10);

    QCoro::Task<keelbase::CUADriverStatus> status() override;
    QCoro::Task<CUAExecutionResult> run(CUAExecutionRequest request) override;
    void cancel(const base::UUID& executionID) override;

private:
    struct Outcome;
    std::optional<std::string> resolveExecutable() const;  // on the queue
    QCoro::Task<CUAExecutionResult> runProcess(std::string path, CUAExecutionRequest request);
    void forget(const base::UUID& executionID);
    bool takeCancel(const base::UUID& executionID);  // under runningLock_

    std::vector<std::string> executableCandidates_;
    int statusCommandBound_;
    platform::SerialQueue processQueue_{"com.mirelune.Sonatra.CUA"};
    platform::SerialQueue launchQueue_{"com.mirelune.Sonatra.CUA.launch"};
    std::mutex runningLock_;
    std::unordered_map<base::UUID, std::shared_ptr<platform::ChildProcess>> running_;
    std::deque<base::UUID> cancelledBeforeLaunch_;  // the latest few
};

}  // namespace sonatra
