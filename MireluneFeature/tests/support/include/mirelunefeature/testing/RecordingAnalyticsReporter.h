/*
 * Stores analytics calls in public vectors for a test to read, and sends nothing anywhere. Each
 * call adds its method name to one shared list, and those with a payload also add a copy to the
 * list for their kind. The second "recordDictation" among the names therefore belongs to the
 * second stored dictation, which links the overall order to the payloads.
 */
#pragma once

#include <keelbase/analytics/AnalyticsReporting.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mirelunefeature::testing {

// Keeps every event it is handed, in arrival order per kind, and the names of all calls in order.
class RecordingAnalyticsReporter final : public keelbase::AnalyticsReporting {
public:
    void recordDictation(const keelbase::DictationAnalyticsEvent& event) override {
        calls.push_back("recordDictation");
        dictations.push_back(event);
    }
    // Carries no payload, so its name in the call list is the sole trace.
    void recordSiriRemoteBound() override { calls.push_back("recordSiriRemoteBound"); }
    void recordTappelinPreferences(const keelbase::TappelinPreferencesAnalytics& preferences) override {
        calls.push_back("recordTappelinPreferences");
        tappelinPreferences.push_back(preferences);
    }
    void recordOverlayPreferences(const keelbase::OverlayPreferencesAnalytics& preferences) override {
        calls.push_back("recordOverlayPreferences");
        overlayPreferences.push_back(preferences);
    }
    void recordAggregatedRemoteUsage(const keelbase::AggregatedRemoteUsageAnalyticsEvent& event) override {
        calls.push_back("recordAggregatedRemoteUsage");
        usage.push_back(event);
    }
    void setUserProperty(const std::string& name, const std::optional<std::string>& value) override {
        calls.push_back("setUserProperty");
        // An empty optional is kept as such, so a property set without a value stays distinct from
        // one set to an empty string. Repeated names add further pairs instead of replacing
        // earlier ones.
        userProperties.emplace_back(name, value);
    }

    std::vector<std::string> calls;
    std::vector<keelbase::DictationAnalyticsEvent> dictations;
    std::vector<keelbase::TappelinPreferencesAnalytics> tappelinPreferences;
    std::vector<keelbase::OverlayPreferencesAnalytics> overlayPreferences;
    std::vector<keelbase::AggregatedRemoteUsageAnalyticsEvent> usage;
    std::vector<std::pair<std::string, std::optional<std::string>>> userProperties;
};

}  // namespace mirelunefeature::testing
