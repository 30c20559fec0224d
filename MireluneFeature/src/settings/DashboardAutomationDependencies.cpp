#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunefeature/automation/CUADriverStatusMapping.h>
#include <mirelunefeature/settings/AutomationInstaller.h>

#include <sonatra/automation/clients/AIAgentAutomationClient.h>
#include <sonatra/automation/scripts/TerminalOpener.h>

#include <base/Error.h>
#include <platform/Scheduler.h>

#include <QPointer>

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

QCoro::Task<AutomationDependencyStatus> MireluneDashboardModel::probeAutomationDependency(AIAutomationMethod method, bool openingBrowser) {
    if (environment_.probeAutomationDependency) {
        auto scripted = environment_.probeAutomationDependency(method, openingBrowser);
        co_return co_await std::move(scripted);
    }
    const std::unique_ptr<sonatra::AIAgentAutomationClient> client = sonatra::makeAIAgentAutomationClient(method);
    auto probe = openingBrowser ? client->statusForRun({}) : client->status();
    co_return co_await std::move(probe);
}

AutomationDependencyReadiness MireluneDashboardModel::automationInstallerReadiness(AIAutomationMethod method) const {
    const auto liveOrStored = [&](const AutomationDependencyStatus& live) {
        if (live.readiness != AutomationDependencyReadiness::unknown) return live.readiness;
        return sonatraSettings().automationConfiguration.section(method).dependencyStatus.readiness;
    };
    switch (method) {
    case AIAutomationMethod::auto_: return AutomationDependencyReadiness::unknown;
    case AIAutomationMethod::scriptAutomation: return AutomationDependencyReadiness::ready;
    case AIAutomationMethod::computerUse: return liveOrStored(computerUseAutomationStatus());
    case AIAutomationMethod::browserUse: return liveOrStored(browserUseAutomationStatus());
    }
    return AutomationDependencyReadiness::unknown;
}

void MireluneDashboardModel::openAutomationInstaller(AIAutomationMethod method) {
    const auto row = bridge::automationInstallerRow(method, automationInstallerReadiness(method));
    if (!row) {
        appendLiveEventLines({"Script Automation has no external installer"});
        return;
    }
    std::string failure;
    try {
        if (sonatra::openInTerminal(sonatra::defaultTerminalPrograms(), bridge::installerTerminalCommand(row->commands))) {
            appendLiveEventLines({"Opened " + row->title + " installer commands in Terminal"});
            return;
        }
        failure = "Unable to open installer in Terminal";
    } catch (const base::Error& error) {
        failure = error.message();
    }
    appendLiveEventLines({row->title + " installer failed: " + failure});
}

void MireluneDashboardModel::recheckAutomationDependencyStatus(AIAutomationMethod method) { recheckAutomationDependencyStatus(method, false); }

void MireluneDashboardModel::recheckAutomationDependencyStatus(AIAutomationMethod method, bool openingBrowser) {
    switch (method) {
    case AIAutomationMethod::scriptAutomation: {
        keelbase::SonatraSettings settings = sonatraSettings();
        settings.automationConfiguration.updateSection(method, [&](keelbase::AIAutomationSectionConfiguration& section) {
            section.dependencyStatus = checkingStatus(scheduler_.now());
            section.dependencyStatus.readiness = AutomationDependencyReadiness::ready;
        });
        set_sonatraSettings(std::move(settings));
        return;
    }
    case AIAutomationMethod::auto_:
    case AIAutomationMethod::computerUse: recheckComputerUse(); return;
    case AIAutomationMethod::browserUse: recheckBrowserUse(openingBrowser); return;
    }
}

void MireluneDashboardModel::openCUADriverInstaller() { openAutomationInstaller(AIAutomationMethod::computerUse); }

void MireluneDashboardModel::recheckCUADriverStatus() { recheckComputerUse(); }

QCoro::Task<void> MireluneDashboardModel::recheckComputerUse() {
    set_computerUseAutomationStatus(checkingStatus(scheduler_.now()));
    QPointer<MireluneDashboardModel> self(this);
    auto probe = probeAutomationDependency(AIAutomationMethod::computerUse, false);
    const AutomationDependencyStatus status = co_await std::move(probe);
    if (!self) co_return;
    set_computerUseAutomationStatus(status);
    set_cuaDriverStatus(::mirelunefeature::cuaDriverStatus(status));
    keelbase::SonatraSettings settings = sonatraSettings();
    settings.automationConfiguration.updateSection(AIAutomationMethod::computerUse,
                                                   [&](keelbase::AIAutomationSectionConfiguration& section) { section.dependencyStatus = status; });
    set_sonatraSettings(std::move(settings));
}

QCoro::Task<void> MireluneDashboardModel::recheckBrowserUse(bool openingBrowser) {
    set_browserUseAutomationStatus(checkingStatus(scheduler_.now()));
    QPointer<MireluneDashboardModel> self(this);
    auto probe = probeAutomationDependency(AIAutomationMethod::browserUse, openingBrowser);
    const AutomationDependencyStatus status = co_await std::move(probe);
    if (!self) co_return;
    set_browserUseAutomationStatus(status);
    keelbase::SonatraSettings settings = sonatraSettings();
    settings.automationConfiguration.updateSection(AIAutomationMethod::browserUse,
                                                   [&](keelbase::AIAutomationSectionConfiguration& section) { section.dependencyStatus = status; });
    set_sonatraSettings(std::move(settings));
}

}  // namespace mirelunefeature
