/*
 * Passes refresh, playback and usage-recording calls on to the dashboard's local model, history
 * and analytics capabilities. makeLiveSettingsBridge builds the bridge, which takes the
 * capabilities once from the dashboard and sends each call through that stored set, adding no
 * state or checks.
 */
#include <mirelunefeature/settings/LiveSettingsBridge.h>

#include <mirelunefeature/AnalyticsUsageAggregator.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "settings/DashboardAnalytics.h"
#include "settings/DashboardHistoryBrowser.h"
#include "settings/DashboardLocalModels.h"

namespace mirelunefeature {

namespace {

class LiveSettingsBridge final : public DashboardSettingsBridge {
public:
    explicit LiveSettingsBridge(const MireluneDashboardModel& dashboard) : capabilities_(dashboard.capabilities()) {}

    void refreshLocalTranscriptionModelStates() override { capabilities_.localModels.refreshLocalTranscriptionModelStates(); }
    void refreshVoiceOperationHistoryEntries() override { capabilities_.historyBrowser.refreshVoiceOperationHistoryEntries(); }
    void stopVoiceOperationHistoryAudio() override { capabilities_.historyBrowser.stopVoiceOperationHistoryAudio(); }

    // The aggregator is fetched from the analytics capability at each recording call and not kept
    // here.
    void recordTrackpadTouches(bool isActive) override { capabilities_.analytics.analyticsAggregator().recordTrackpadTouches(isActive); }
    void recordButtonPress(keelbase::RemoteCommand command) override { capabilities_.analytics.analyticsAggregator().recordButtonPress(command); }
    void recordSiriRemoteConnectedIfNeeded() override { capabilities_.analytics.analyticsAggregator().recordSiriRemoteConnectedIfNeeded(); }

private:
    // Held by value; the dashboard itself is used only in the constructor.
    DashboardCapabilities capabilities_;
};

}  // namespace

std::unique_ptr<DashboardSettingsBridge> makeLiveSettingsBridge(MireluneDashboardModel& dashboard) {
    return std::make_unique<LiveSettingsBridge>(dashboard);
}

}  // namespace mirelunefeature
