#pragma once

#include <base/CancellationToken.h>

#include <memory>

namespace mirelunefeature {

// The handle of one of the dashboard's main-thread tasks: cancelling it stops the task at its next
// check. Two handles are equal when they name the same task.
class DashboardTask {
public:
    DashboardTask() : token_(std::make_shared<base::CancellationToken>()) {}

    void cancel() const { token_->cancel(); }
    bool isCancelled() const { return token_->isCancelled(); }
    const base::CancellationToken& token() const { return *token_; }

    friend bool operator==(const DashboardTask& a, const DashboardTask& b) { return a.token_ == b.token_; }

private:
    std::shared_ptr<base::CancellationToken> token_;
};

}  // namespace mirelunefeature
