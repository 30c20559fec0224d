#pragma once

#include <mirelune/AnalyticsSdk.h>

#include <keelbase/analytics/AnalyticsReporting.h>

namespace platform {
class UserDefaults;
}

namespace mirelune {

// The usage events as the analytics service receives them: fixed event names, parameter keys,
// value forms and lengths. Nothing is sent while analytics collection is off (read from
// `defaults` at every call). Main thread.
class ProductAnalyticsReporter final : public keelbase::AnalyticsReporting {
public:
    ProductAnalyticsReporter();
    ProductAnalyticsReporter(AnalyticsSdk& sdk, const platform::UserDefaults& defaults);

    void recordDictation(const keelbase::DictationAnalyticsEvent& event) override;
    void recordSiriRemoteBound() override;
    void recordTappelinPreferences(const keelbase::TappelinPreferencesAnalytics& preferences) override;
    void recordOverlayPreferences(const keelbase::OverlayPreferencesAnalytics& preferences) override;
    void recordAggregatedRemoteUsage(const keelbase::AggregatedRemoteUsageAnalyticsEvent& event) override;
    void setUserProperty(const std::string& name, const std::optional<std::string>& value) override;

    static constexpr int maximumButtonKeys = 20;

private:
    bool isEnabled() const;
    void log(const std::string& name, const AnalyticsParameters& parameters);
    void setProperty(const std::string& name, const std::optional<std::string>& value);

    AnalyticsSdk& sdk_;
    const platform::UserDefaults& defaults_;
};

// Screen views of the windows, the popover and the settings sections.
namespace AnalyticsScreenReporter {
void recordScreen(const std::string& screenName, const std::string& screenClass);
void recordScreen(const std::string& screenName, const std::string& screenClass, AnalyticsSdk& sdk,
                  const platform::UserDefaults& defaults);
}  // namespace AnalyticsScreenReporter

// Configures the analytics service once per process, the first time it is asked; whether a
// configuration was found.
namespace AnalyticsBootstrap {
bool configured();
// What configured() does on its one evaluation.
bool configure(AnalyticsSdk& sdk, const platform::UserDefaults& defaults);
}  // namespace AnalyticsBootstrap

}  // namespace mirelune
