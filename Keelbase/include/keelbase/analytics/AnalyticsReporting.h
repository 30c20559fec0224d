#pragma once

#include <keelbase/analytics/AggregatedRemoteUsageAnalyticsEvent.h>
#include <keelbase/analytics/DictationAnalyticsEvent.h>
#include <keelbase/analytics/OverlayPreferencesAnalytics.h>
#include <keelbase/analytics/TappelinPreferencesAnalytics.h>

#include <optional>
#include <string>

namespace keelbase {

// The seam through which usage events leave the feature library. The program supplies the
// implementation that forwards them to the analytics service; the implementation decides
// where its work runs. No operation reports errors.
class AnalyticsReporting {
public:
    virtual ~AnalyticsReporting() = default;

    virtual void recordDictation(const DictationAnalyticsEvent& event) = 0;
    virtual void recordSiriRemoteBound() = 0;
    virtual void recordTappelinPreferences(const TappelinPreferencesAnalytics& preferences) = 0;
    virtual void recordOverlayPreferences(const OverlayPreferencesAnalytics& preferences) = 0;
    virtual void recordAggregatedRemoteUsage(const AggregatedRemoteUsageAnalyticsEvent& event) = 0;
    // An absent value clears the property.
    virtual void setUserProperty(const std::string& name, const std::optional<std::string>& value) = 0;
};

}  // namespace keelbase
