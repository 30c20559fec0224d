#include <sonatra/automation/process/AutomationContinuationBox.h>

namespace sonatra {

AutomationContinuationBox::AutomationContinuationBox() : continuation_(std::in_place) {
    continuation_->start();
    future_ = continuation_->future();
}

bool AutomationContinuationBox::resumeOnce(AutomationProcessOutput output, const std::function<void()>& beforeResuming) {
    std::optional<QPromise<AutomationProcessOutput>> continuation;
    {
        std::scoped_lock guard(lock_);
        if (!continuation_) return false;
        continuation.swap(continuation_);
    }
    if (beforeResuming) beforeResuming();
    continuation->addResult(std::move(output));
    continuation->finish();
    return true;
}

}  // namespace sonatra
