#pragma once

namespace mirelunefeature {

class DashboardAnalytics;
class DashboardAutomationDependencies;
class DashboardHistoryBrowser;
class DashboardInstallers;
class DashboardLocalModels;
class DashboardProviderCredentials;
class DashboardTestRecording;

// The dashboard's settings-side capability objects, as it hands them to the settings pages' model
// and the settings bridge, which reach them directly; each lives as long as the dashboard.
struct DashboardCapabilities {
    DashboardHistoryBrowser& historyBrowser;
    DashboardLocalModels& localModels;
    DashboardProviderCredentials& providerCredentials;
    DashboardAnalytics& analytics;
    DashboardAutomationDependencies& automationDependencies;
    DashboardInstallers& installers;
    DashboardTestRecording& testRecording;
};

}  // namespace mirelunefeature
