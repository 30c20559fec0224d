#pragma once

#include <mirelunefeature/dashboard/DashboardProperties.h>
#include <mirelunefeature/dashboard/Observed.h>
#include <mirelunefeature/settings/DashboardAutomationDependenciesProperties.h>

#include "dashboard/ObservedRow.h"

#include <keelbase/settings/SonatraSettings.h>

#include <base/LivenessToken.h>

#include <QCoro/QCoroTask>

#include <QObject>

#include <functional>
#include <string>
#include <vector>

namespace platform {
class Scheduler;
}

namespace mirelunefeature {

// The outside automation tools of the voice AI page: their installers opened in a terminal and
// their readiness checked. It keeps the live answers and signals their changes; the dashboard
// re-exposes both under the same names. The settings sections that store the answers, and the
// log, it reaches through its seams. Its checks do nothing more once it has gone. Main thread.
class DashboardAutomationDependencies final : public QObject {
    Q_OBJECT

public:
    using Probe = std::function<QCoro::Task<keelbase::AutomationDependencyStatus>(keelbase::AIAutomationMethod, bool openingBrowser)>;
    struct Seams {
        platform::Scheduler* scheduler = nullptr;  // the time of a check
        Probe probe;  // none: the tools themselves are asked
        ObservedRow<keelbase::SonatraSettings> settings;  // read and assigned
        std::function<void(std::vector<std::string> lines)> log;
    };

    explicit DashboardAutomationDependencies(Seams seams);
    DashboardAutomationDependencies(const DashboardAutomationDependencies&) = delete;
    DashboardAutomationDependencies& operator=(const DashboardAutomationDependencies&) = delete;

    MIRELUNE_AUTOMATION_DEPENDENCIES_PROPERTIES(MIRELUNE_OBSERVED_ACCESSORS)
    MIRELUNE_AUTOMATION_DEPENDENCIES_MEMBERS(MIRELUNE_MEMBER_DECLARATION)

Q_SIGNALS:
    void changed(mirelunefeature::DashboardProperty property);

private:
    // The live answer, else the stored one; the script runner needs nothing.
    keelbase::AutomationDependencyReadiness installerReadiness(keelbase::AIAutomationMethod method) const;
    QCoro::Task<keelbase::AutomationDependencyStatus> probe(keelbase::AIAutomationMethod method, bool openingBrowser);
    QCoro::Task<void> recheckComputerUse();
    QCoro::Task<void> recheckBrowserUse(bool openingBrowser);
    void storeStatus(keelbase::AIAutomationMethod method, const keelbase::AutomationDependencyStatus& status);

    Seams seams_;
    MIRELUNE_AUTOMATION_DEPENDENCIES_PROPERTIES(MIRELUNE_OBSERVED_FIELD)
    // Watched by the checks, which may outlive the object.
    base::LivenessToken liveness_;
};

}  // namespace mirelunefeature
