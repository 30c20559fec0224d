#pragma once

#include <mirelunefeature/dashboard/DashboardTask.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <platform/Scheduler.h>

#include "dashboard/DashboardTaskLifetime.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <utility>

namespace mirelunefeature::dashboard {

// Cancels `task` when the dashboard goes, for as long as it lives.
class TiedToDashboard : public TiedToLifetime {
public:
    TiedToDashboard(const MireluneDashboardModel& model, const DashboardTask& task) : TiedToLifetime(model.delayedWorkLifetime(), task) {}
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
