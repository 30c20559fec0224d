#include <mirelune/AnalyticsSdk.h>

#include <mirelunestorage/AppPrivacySettings.h>

#include <base/Resources.h>

namespace mirelune {

namespace {

// No analytics service exists for this build: its configuration resource
// "AnalyticsService.json" ships nowhere, and whatever reaches the service is dropped.
class UnconfiguredAnalyticsSdk final : public AnalyticsSdk {
public:
    bool configureFromResource() override { return base::Resources::path("Mirelune", "AnalyticsService.json").has_value(); }
    void setAnalyticsCollectionEnabled(bool) override {}
    void setCrashReportCollectionEnabled(bool) override {}
    void logEvent(const std::string&, const AnalyticsParameters&) override {}
    void setUserProperty(const std::string&, const std::optional<std::string>&) override {}
};

AnalyticsSdk* installedSdk = nullptr;

}  // namespace

AnalyticsSdk& AnalyticsSdk::shared() {
    static UnconfiguredAnalyticsSdk builtIn;
    return installedSdk ? *installedSdk : builtIn;
}

void AnalyticsSdk::setShared(AnalyticsSdk* sdk) { installedSdk = sdk; }

void applyAnalyticsCollectionSwitches(AnalyticsSdk& sdk, const platform::UserDefaults& defaults) {
    const bool enabled = mirelunestorage::AppPrivacySettings::isAnalyticsCollectionEnabled(defaults);
    sdk.setAnalyticsCollectionEnabled(enabled);
    sdk.setCrashReportCollectionEnabled(enabled);
}

}  // namespace mirelune
