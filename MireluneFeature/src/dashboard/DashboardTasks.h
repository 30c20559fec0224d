#pragma once

#include <mirelunefeature/dashboard/DashboardTask.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <base/CancellationToken.h>
#include <base/Error.h>
#include <platform/Scheduler.h>

#include <QCoro/QCoroTask>
#include <QPointer>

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

// Cancels `task` when the dashboard goes, for as long as it lives.
class TiedToDashboard {
public:
    TiedToDashboard(const MireluneDashboardModel& model, const DashboardTask& task) : TiedToDashboard(model.delayedWorkLifetime(), task) {}
    // Cancels `task` with `lifetime`: that of one of the dashboard's objects.
    TiedToDashboard(const base::CancellationToken& lifetime, const DashboardTask& task)
        : lifetime_(lifetime), id_(lifetime_.onCancel([task] { task.cancel(); })) {}
    ~TiedToDashboard() { lifetime_.removeCancelCallback(id_); }
    TiedToDashboard(const TiedToDashboard&) = delete;
    TiedToDashboard& operator=(const TiedToDashboard&) = delete;

private:
    base::CancellationToken lifetime_;
    base::CancellationToken::CallbackId id_;
};

// A main-thread task that runs `step(dashboard)` `delay` from now unless it is cancelled first
// (or in any case, when `evenIfCancelled`); never once the dashboard is gone. The scheduler
// outlives every dashboard.
template <class Step>
DashboardTask startDelayed(MireluneDashboardModel& model, platform::Scheduler& scheduler, platform::Duration delay, Step step,
                           bool evenIfCancelled = false) {
    const DashboardTask task;
    [](QPointer<MireluneDashboardModel> self, platform::Scheduler* scheduler, platform::Duration delay, DashboardTask task, Step step,
       bool evenIfCancelled) -> QCoro::Task<void> {
        const TiedToDashboard tie(*self, task);
        const bool slept = co_await sleepUnlessCancelled(*scheduler, delay, task);
        if (self && (slept || evenIfCancelled)) step(*self);
    }(QPointer<MireluneDashboardModel>(&model), &scheduler, delay, task, std::move(step), evenIfCancelled);
    return task;
}

// Runs `work(dashboard)` on the main thread after what is queued there now, unless the
// dashboard is gone by then.
template <class Work>
void later(MireluneDashboardModel& model, Work work) {
    platform::postToMainThread([self = QPointer<MireluneDashboardModel>(&model), work = std::move(work)] {
        if (self) work(*self);
    });
}

}  // namespace mirelunefeature::dashboard
