#include "settings/DashboardAutomationDependencies.h"

#include <mirelunefeature/automation/CUADriverStatusMapping.h>
#include <mirelunefeature/settings/AutomationInstaller.h>

#include <sonatra/automation/clients/AIAgentAutomationClient.h>
#include <sonatra/automation/scripts/TerminalOpener.h>

#include <base/Error.h>
#include <base/LivenessWatch.h>
#include <platform/Scheduler.h>

#include <memory>
#include <utility>

namespace mirelunefeature {

namespace {

using keelbase::AIAutomationMethod;
using keelbase::AutomationDependencyReadiness;
using keelbase::AutomationDependencyStatus;

AutomationDependencyStatus checkingStatus(base::Date now) {
    AutomationDependencyStatus status = AutomationDependencyStatus::unknown();
    status.lastCheckedAt = now;
    return status;
}

}  // namespace

#define MIRELUNE_AUTOMATION_DEPENDENCIES_SETTER(kind, type, name, initial) \
    MIRELUNE_OBSERVED_SETTER(DashboardAutomationDependencies, kind, type, name)
MIRELUNE_AUTOMATION_DEPENDENCIES_PROPERTIES(MIRELUNE_AUTOMATION_DEPENDENCIES_SETTER)
#undef MIRELUNE_AUTOMATION_DEPENDENCIES_SETTER

DashboardAutomationDependencies::DashboardAutomationDependencies(Seams seams) : seams_(std::move(seams)) {}

QCoro::Task<AutomationDependencyStatus> DashboardAutomationDependencies::probe(AIAutomationMethod method, bool openingBrowser) {
    if (seams_.probe) {
        auto scripted = seams_.probe(method, openingBrowser);
        co_return co_await std::move(scripted);
    }
    const std::unique_ptr<sonatra::AIAgentAutomationClient> client = sonatra::makeAIAgentAutomationClient(method);
    auto probe = openingBrowser ? client->statusForRun({}) : client->status();
    co_return co_await std::move(probe);
}

AutomationDependencyReadiness DashboardAutomationDependencies::installerReadiness(AIAutomationMethod method) const {
    const auto liveOrStored = [&](const AutomationDependencyStatus& live) {
        if (live.readiness != AutomationDependencyReadiness::unknown) return live.readiness;
        return seams_.settings.get().automationConfiguration.section(method).dependencyStatus.readiness;
    };
    switch (method) {
    case AIAutomationMethod::auto_: return AutomationDependencyReadiness::unknown;
    case AIAutomationMethod::scriptAutomation: return AutomationDependencyReadiness::ready;
    case AIAutomationMethod::computerUse: return liveOrStored(computerUseAutomationStatus());
    case AIAutomationMethod::browserUse: return liveOrStored(browserUseAutomationStatus());
    }
    return AutomationDependencyReadiness::unknown;
}

void DashboardAutomationDependencies::openAutomationInstaller(AIAutomationMethod method) {
    const auto row = bridge::automationInstallerRow(method, installerReadiness(method));
    if (!row) {
        seams_.log({"Script Automation has no external installer"});
        return;
    }
    std::string failure;
    try {
        if (sonatra::openInTerminal(sonatra::defaultTerminalPrograms(), bridge::installerTerminalCommand(row->commands))) {
            seams_.log({"Opened " + row->title + " installer commands in Terminal"});
            return;
        }
        failure = "Unable to open installer in Terminal";
    } catch (const base::Error& error) {
        failure = error.message();
    }
    seams_.log({row->title + " installer failed: " + failure});
}

void DashboardAutomationDependencies::recheckAutomationDependencyStatus(AIAutomationMethod method) {
    recheckAutomationDependencyStatus(method, false);
}

void DashboardAutomationDependencies::recheckAutomationDependencyStatus(AIAutomationMethod method, bool openingBrowser) {
    switch (method) {
    case AIAutomationMethod::scriptAutomation: {
        AutomationDependencyStatus status = checkingStatus(seams_.scheduler->now());
        status.readiness = AutomationDependencyReadiness::ready;
        storeStatus(method, status);
        return;
    }
    case AIAutomationMethod::auto_:
    case AIAutomationMethod::computerUse: recheckComputerUse(); return;
    case AIAutomationMethod::browserUse: recheckBrowserUse(openingBrowser); return;
    }
}

void DashboardAutomationDependencies::openCUADriverInstaller() { openAutomationInstaller(AIAutomationMethod::computerUse); }

void DashboardAutomationDependencies::recheckCUADriverStatus() { recheckComputerUse(); }

QCoro::Task<void> DashboardAutomationDependencies::recheckComputerUse() {
    const base::LivenessWatch self = liveness_.watch();
    set_computerUseAutomationStatus(checkingStatus(seams_.scheduler->now()));
    auto check = probe(AIAutomationMethod::computerUse, false);
    const AutomationDependencyStatus status = co_await std::move(check);
    if (!self) co_return;
    set_computerUseAutomationStatus(status);
    set_cuaDriverStatus(::mirelunefeature::cuaDriverStatus(status));
    storeStatus(AIAutomationMethod::computerUse, status);
}

QCoro::Task<void> DashboardAutomationDependencies::recheckBrowserUse(bool openingBrowser) {
    const base::LivenessWatch self = liveness_.watch();
    set_browserUseAutomationStatus(checkingStatus(seams_.scheduler->now()));
    auto check = probe(AIAutomationMethod::browserUse, openingBrowser);
    const AutomationDependencyStatus status = co_await std::move(check);
    if (!self) co_return;
    set_browserUseAutomationStatus(status);
    storeStatus(AIAutomationMethod::browserUse, status);
}

void DashboardAutomationDependencies::storeStatus(AIAutomationMethod method, const AutomationDependencyStatus& status) {
    keelbase::SonatraSettings settings = seams_.settings.get();
    settings.automationConfiguration.updateSection(method, [&](keelbase::AIAutomationSectionConfiguration& section) { section.dependencyStatus = status; });
    seams_.settings.set(std::move(settings));
}

}  // namespace mirelunefeature
