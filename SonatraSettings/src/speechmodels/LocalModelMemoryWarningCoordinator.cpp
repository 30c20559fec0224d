#include <sonatrasettings/speechmodels/LocalModelMemoryWarningCoordinator.h>

#include <coroutine>

namespace sonatrasettings {

struct LocalModelMemoryWarningCoordinator::Waiter {
    std::coroutine_handle<> handle;
    bool answered = false;
    bool value = false;
};

struct LocalModelMemoryWarningCoordinator::Awaiter {
    std::shared_ptr<Waiter> waiter;
    bool await_ready() const noexcept { return waiter->answered; }
    void await_suspend(std::coroutine_handle<> handle) const noexcept { waiter->handle = handle; }
    bool await_resume() const noexcept { return waiter->value; }
};

LocalModelMemoryWarningCoordinator::~LocalModelMemoryWarningCoordinator() { resolve(false); }

QCoro::Task<bool> LocalModelMemoryWarningCoordinator::shouldProceed(std::string modelName,
                                                                    std::optional<keelbase::LocalModelMemoryAssessment> assessment) {
    if (!assessment || assessment->availableMemoryBytes >= assessment->requiredMemoryBytes) co_return true;
    resolve(false);
    auto waiter = std::make_shared<Waiter>();
    continuation_ = waiter;
    warning_ = Warning{base::UUID::random(), std::move(modelName), *assessment};
    Q_EMIT warningChanged();
    // Only the waiter is touched after this point: the coordinator may be gone when it resumes.
    Awaiter answering{waiter};
    const bool answer = co_await answering;
    co_return answer;
}

void LocalModelMemoryWarningCoordinator::resolve(bool value) {
    const bool hadWarning = warning_.has_value();
    warning_.reset();
    if (hadWarning) Q_EMIT warningChanged();
    const auto waiter = std::exchange(continuation_, nullptr);
    if (!waiter) return;
    waiter->value = value;
    waiter->answered = true;
    if (waiter->handle) waiter->handle.resume();
}

}  // namespace sonatrasettings
