#pragma once

#include <mirelunefeature/dashboard/Observed.h>
#include <mirelunefeature/settings/DashboardAnalyticsMembers.h>

#include "dashboard/ObservedRow.h"

#include <keelbase/settings/SonatraSettings.h>

namespace platform {
class UserDefaults;
}

namespace mirelunefeature {

// The settings pages' usage counters and full privacy mode. It keeps the counters it was given
// (or the process's); the privacy switch and the voice settings it moves it reaches through its
// seams. Main thread.
class DashboardAnalytics final {
public:
    struct Seams {
        AnalyticsUsageAggregator* aggregator = nullptr;  // none: the process's counters
        const platform::UserDefaults* defaults = nullptr;  // where full privacy mode is switched
        ObservedRow<keelbase::SonatraSettings> settings;  // read and changed in place
    };

    explicit DashboardAnalytics(Seams seams);

    MIRELUNE_ANALYTICS_MEMBERS(MIRELUNE_MEMBER_DECLARATION)

private:
    Seams seams_;
    AnalyticsUsageAggregator& aggregator_;
};

}  // namespace mirelunefeature
