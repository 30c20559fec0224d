#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace platform {
class UserDefaults;
}

namespace mirelune {

using AnalyticsParameter = std::variant<std::string, std::int64_t, double>;
using AnalyticsParameters = std::map<std::string, AnalyticsParameter>;

// The analytics and crash-report service the usage events go to. Main thread.
class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;

    // Configures the service from its configuration resource; false when there is none.
    virtual bool configureFromResource() = 0;
    virtual void setAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void setCrashReportCollectionEnabled(bool enabled) = 0;
    virtual void logEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
    // An absent value clears the property.
    virtual void setUserProperty(const std::string& name, const std::optional<std::string>& value) = 0;

    // The program's service: the one this build has unless a test installed another.
    static AnalyticsSdk& shared();
    // Installs `sdk` (null: the build's own again); the caller keeps it alive.
    static void setShared(AnalyticsSdk* sdk);
};

// Sets both collection switches to whether analytics collection is allowed now.
void applyAnalyticsCollectionSwitches(AnalyticsSdk& sdk, const platform::UserDefaults& defaults);

}  // namespace mirelune
