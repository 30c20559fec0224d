/*
 * Builds the settings view and owns the one settings model shared by the process. The shorter
 * overloads pass on to the full one, filling in no deep link, the shared dashboard and the shared
 * settings model.
 */
#include <mirelunefeature/settings/DashboardSettingsView.h>

#include <mirelunefeature/dashboard/DashboardSettingsModel.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <utility>

namespace mirelunefeature {

std::unique_ptr<mirelunesettings::SettingsView> makeSettingsView(MireluneDashboardModel& dashboard, DashboardSettingsModel& model,
                                                                 std::optional<keelbase::SettingsDeepLink> deepLink,
                                                                 mirelunesettings::SettingsViewModel::ScreenReport onScreenViewed) {
    return std::make_unique<mirelunesettings::SettingsView>(
        mirelunesettings::SettingsModels{model, model, dashboard.tappelinModel(), model}, deepLink, std::move(onScreenViewed),
        mirelunesettings::SettingsEnvironment{.defaults = dashboard.environment().defaults, .bindings = dashboard.environment().bindings});
}

std::unique_ptr<mirelunesettings::SettingsView> makeSettingsView(mirelunesettings::SettingsViewModel::ScreenReport onScreenViewed) {
    return makeSettingsView(std::nullopt, std::move(onScreenViewed));
}

std::unique_ptr<mirelunesettings::SettingsView> makeSettingsView(std::optional<keelbase::SettingsDeepLink> deepLink,
                                                                 mirelunesettings::SettingsViewModel::ScreenReport onScreenViewed) {
    return makeSettingsView(MireluneDashboardModel::shared(), sharedDashboardSettingsModel(), deepLink, std::move(onScreenViewed));
}

namespace {

// Null before the first use and again after endSharedDashboardSettingsModel. It is tested and set
// without a lock, so its users must stay on one thread.
DashboardSettingsModel* sharedSettingsModelInstance = nullptr;

}  // namespace

DashboardSettingsModel& sharedDashboardSettingsModel() {
    if (!sharedSettingsModelInstance) sharedSettingsModelInstance = new DashboardSettingsModel(MireluneDashboardModel::shared());
    return *sharedSettingsModelInstance;
}

// The pointer is nulled before the delete runs, so a second call deletes null, which does nothing,
// and a later sharedDashboardSettingsModel() builds a new model. References handed out earlier
// dangle from here on, so views using the model must go first.
void endSharedDashboardSettingsModel() { delete std::exchange(sharedSettingsModelInstance, nullptr); }

}  // namespace mirelunefeature
