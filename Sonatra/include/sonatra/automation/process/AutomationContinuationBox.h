#pragma once

#include <sonatra/automation/process/AutomationProcessOutput.h>

#include <QFuture>
#include <QPromise>

#include <functional>
#include <mutex>
#include <optional>

namespace sonatra {

// The one-shot completion of a run: whichever of launch failure, exit and time-out comes first
// completes it; the others find it used.
class AutomationContinuationBox {
public:
    AutomationContinuationBox();
    QFuture<AutomationProcessOutput> future() { return future_; }
    // True when this call completed the run. `beforeResuming` runs, only then, before the
    // waiting run resumes, so what it starts (a kill) is under way when the caller goes on.
    bool resumeOnce(AutomationProcessOutput output, const std::function<void()>& beforeResuming = {});

private:
    std::mutex lock_;
    std::optional<QPromise<AutomationProcessOutput>> continuation_;
    QFuture<AutomationProcessOutput> future_;
};

}  // namespace sonatra
