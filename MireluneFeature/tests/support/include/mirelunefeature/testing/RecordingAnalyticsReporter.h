#pragma once

#include <keelbase/analytics/AnalyticsReporting.h>

#include <vector>

namespace mirelunefeature::testing {

// Keeps the dictation events it is handed; drops the rest.
class RecordingAnalyticsReporter final : public keelbase::AnalyticsReporting {
public:
    void recordDictation(const keelbase::DictationAnalyticsEvent& event) override { dictations.push_back(event); }
    void recordSiriRemoteBound() override {}
    void recordTappelinPreferences(const keelbase::TappelinPreferencesAnalytics&) override {}
    void recordOverlayPreferences(const keelbase::OverlayPreferencesAnalytics&) override {}
    void recordAggregatedRemoteUsage(const keelbase::AggregatedRemoteUsageAnalyticsEvent&) override {}
    void setUserProperty(const std::string&, const std::optional<std::string>&) override {}

    std::vector<keelbase::DictationAnalyticsEvent> dictations;
};

}  // namespace mirelunefeature::testing
