#pragma once

#include <mirelunefeature/dashboard/DashboardSettingsBridge.h>

#include <memory>

namespace mirelunefeature {

class AnalyticsUsageAggregator;
class MireluneDashboardModel;

// The settings side the running program gives its dashboard: the model states and the history
// page are the dashboard's own members, the usage counts go to the dashboard's aggregator.
// Main thread.
std::unique_ptr<DashboardSettingsBridge> makeLiveSettingsBridge(MireluneDashboardModel& dashboard);

}  // namespace mirelunefeature
