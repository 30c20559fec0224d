#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "dashboard/ObservedRow.h"
#include "settings/DashboardAutomationDependencies.h"

namespace mirelunefeature {

std::unique_ptr<DashboardAutomationDependencies> MireluneDashboardModel::makeAutomationDependencies() {
    DashboardAutomationDependencies::Seams seams;
    seams.scheduler = &scheduler_;
    seams.probe = environment_.probeAutomationDependency;
    seams.settings = MIRELUNE_OBSERVED_ROW_OF(this, keelbase::SonatraSettings, sonatraSettings);
    seams.log = [this](std::vector<std::string> lines) { appendLiveEventLines(lines); };
    auto dependencies = std::make_unique<DashboardAutomationDependencies>(std::move(seams));
    connect(dependencies.get(), &DashboardAutomationDependencies::changed, this, &MireluneDashboardModel::changed);
    return dependencies;
}

#define MIRELUNE_DASHBOARD_AUTOMATION_DEPENDENCIES_PROPERTY(kind, type, name, initial) \
    MIRELUNE_FORWARDED_PROPERTY(MireluneDashboardModel, automationDependencies_, type, name)
MIRELUNE_AUTOMATION_DEPENDENCIES_PROPERTIES(MIRELUNE_DASHBOARD_AUTOMATION_DEPENDENCIES_PROPERTY)
#undef MIRELUNE_DASHBOARD_AUTOMATION_DEPENDENCIES_PROPERTY

#define MIRELUNE_DASHBOARD_AUTOMATION_DEPENDENCIES_MEMBER(result, name, parameters, arguments, qualifier) \
    MIRELUNE_FORWARDED_MEMBER(MireluneDashboardModel, automationDependencies_, result, name, parameters, arguments, qualifier)
MIRELUNE_AUTOMATION_DEPENDENCIES_MEMBERS(MIRELUNE_DASHBOARD_AUTOMATION_DEPENDENCIES_MEMBER)
#undef MIRELUNE_DASHBOARD_AUTOMATION_DEPENDENCIES_MEMBER

}  // namespace mirelunefeature
