#pragma once

#include <mirelunefeature/dashboard/DashboardTask.h>

#include <base/CancellationToken.h>
#include <base/Error.h>
#include <platform/Scheduler.h>

#include <QCoro/QCoroTask>

#include <utility>

namespace mirelunefeature::dashboard {

// Sleeps on the scheduler; false when `task` was cancelled before, during or right after the sleep.
inline QCoro::Task<bool> sleepUnlessCancelled(platform::Scheduler& scheduler, platform::Duration delay, DashboardTask task) {
    try {
        auto pause = scheduler.sleep(delay, task.token());
        co_await std::move(pause);
    } catch (const base::CancellationError&) {
        co_return false;
    }
    co_return !task.isCancelled();
}

// Cancels `task` when `lifetime` is cancelled, for as long as it lives.
class TiedToLifetime {
public:
    TiedToLifetime(base::CancellationToken lifetime, const DashboardTask& task)
        : lifetime_(std::move(lifetime)), id_(lifetime_.onCancel([task] { task.cancel(); })) {}
    ~TiedToLifetime() { lifetime_.removeCancelCallback(id_); }
    TiedToLifetime(const TiedToLifetime&) = delete;
    TiedToLifetime& operator=(const TiedToLifetime&) = delete;

private:
    base::CancellationToken lifetime_;
    base::CancellationToken::CallbackId id_;
};

}  // namespace mirelunefeature::dashboard
