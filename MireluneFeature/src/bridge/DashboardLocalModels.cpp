#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunefeature/bridge/LocalModelStates.h>

#include <sonatra/engines/local/LocalTranscriptionEngineStore.h>
#include <sonatra/models/TranscriptionModelManager.h>

#include <QPointer>

namespace mirelunefeature {

void MireluneDashboardModel::refreshLocalTranscriptionModelStates() {
    if (localTranscriptionModelStateRefreshTask_) return;
    localTranscriptionModelStateRefreshTask_ = DashboardTask();
    [](QPointer<MireluneDashboardModel> self) -> QCoro::Task<void> {
        if (!self) co_return;
        const std::shared_ptr<sonatra::TranscriptionModelManager> manager = self->transcriptionModelManager();
        auto reading = manager->snapshot();
        const sonatra::LocalTranscriptionModelManagerSnapshot snapshot = co_await std::move(reading);
        if (!self) co_return;
        self->set_localTranscriptionModelStates(bridge::mergedModelStates(self->localTranscriptionModelStates(), snapshot.states));
        self->set_loadedLocalModelIDs(self->localTranscriptionEngineStore()->currentState().loadedModelIDs);
        self->localTranscriptionModelStateRefreshTask_.reset();
    }(QPointer<MireluneDashboardModel>(this));
}

}  // namespace mirelunefeature
