#include <mirelunefeature/settings/LiveSettingsBridge.h>

#include <mirelunefeature/AnalyticsUsageAggregator.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

namespace mirelunefeature {

namespace {

class LiveSettingsBridge final : public DashboardSettingsBridge {
public:
    explicit LiveSettingsBridge(MireluneDashboardModel& dashboard) : dashboard_(dashboard) {}

    void refreshLocalTranscriptionModelStates() override { dashboard_.refreshLocalTranscriptionModelStates(); }
    void refreshVoiceOperationHistoryEntries() override { dashboard_.refreshVoiceOperationHistoryEntries(); }
    void stopVoiceOperationHistoryAudio() override { dashboard_.stopVoiceOperationHistoryAudio(); }

    void recordTrackpadTouches(bool isActive) override { dashboard_.analyticsAggregator().recordTrackpadTouches(isActive); }
    void recordButtonPress(keelbase::RemoteCommand command) override { dashboard_.analyticsAggregator().recordButtonPress(command); }
    void recordSiriRemoteConnectedIfNeeded() override { dashboard_.analyticsAggregator().recordSiriRemoteConnectedIfNeeded(); }

private:
    MireluneDashboardModel& dashboard_;
};

}  // namespace

std::unique_ptr<DashboardSettingsBridge> makeLiveSettingsBridge(MireluneDashboardModel& dashboard) {
    return std::make_unique<LiveSettingsBridge>(dashboard);
}

}  // namespace mirelunefeature
