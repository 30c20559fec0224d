#pragma once

#include <keelbase/analytics/AnalyticsReporting.h>

#include <memory>
#include <utility>

namespace mirelunefeature {

class AnalyticsUsageAggregator;

// The usage counters and full privacy mode, declared by DashboardAnalytics and forwarded by the
// dashboard: (result, name, parameters, arguments, qualifier).
#define MIRELUNE_ANALYTICS_MEMBERS(X)                                                                                    \
    /* The environment's counters, else the process's. */                                                               \
    X(AnalyticsUsageAggregator&, analyticsAggregator, (), (), const)                                                     \
    /* The program's reporter handed in and the counters started. */                                                    \
    X(void, configureAnalytics, (std::shared_ptr<keelbase::AnalyticsReporting> reporter), (std::move(reporter)), )       \
    /* The flush that is due, or every count at once when forced (at termination). */                                   \
    X(void, flushAnalytics, (bool force), (force), )                                                                     \
    /* While full privacy mode is on, the stored speech provider and the default prompt and automation models move */   \
    /* to local choices, each saved on its own. */                                                                       \
    X(void, applyFullPrivacyModeIfNeeded, (), (), )

}  // namespace mirelunefeature
