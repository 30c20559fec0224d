#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "dashboard/ObservedRow.h"
#include "settings/DashboardAnalytics.h"

#include <mirelunefeature/AnalyticsUsageAggregator.h>

namespace mirelunefeature {

std::unique_ptr<DashboardAnalytics> MireluneDashboardModel::makeAnalytics() {
    DashboardAnalytics::Seams seams;
    seams.aggregator = environment_.analyticsAggregator;
    seams.defaults = &defaults_;
    seams.settings = MIRELUNE_OBSERVED_ROW_OF(this, keelbase::SonatraSettings, sonatraSettings);
    return std::make_unique<DashboardAnalytics>(std::move(seams));
}

#define MIRELUNE_DASHBOARD_ANALYTICS_MEMBER(result, name, parameters, arguments, qualifier) \
    MIRELUNE_FORWARDED_MEMBER(MireluneDashboardModel, analytics_, result, name, parameters, arguments, qualifier)
MIRELUNE_ANALYTICS_MEMBERS(MIRELUNE_DASHBOARD_ANALYTICS_MEMBER)
#undef MIRELUNE_DASHBOARD_ANALYTICS_MEMBER

}  // namespace mirelunefeature
