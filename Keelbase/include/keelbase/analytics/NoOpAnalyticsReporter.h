#pragma once

#include <keelbase/analytics/AnalyticsReporting.h>

namespace keelbase {

// The reporter held until the program hands over the real one: every event is dropped.
class NoOpAnalyticsReporter final : public AnalyticsReporting {
public:
    void recordDictation(const DictationAnalyticsEvent& event) override;
    void recordSiriRemoteBound() override;
    void recordTappelinPreferences(const TappelinPreferencesAnalytics& preferences) override;
    void recordOverlayPreferences(const OverlayPreferencesAnalytics& preferences) override;
    void recordAggregatedRemoteUsage(const AggregatedRemoteUsageAnalyticsEvent& event) override;
    void setUserProperty(const std::string& name, const std::optional<std::string>& value) override;
};

}  // namespace keelbase
