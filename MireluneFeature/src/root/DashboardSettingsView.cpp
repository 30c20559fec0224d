/*
 * Puts the settings page together from the dashboard and its settings model. The two shorter
 * overloads supply what the caller left out and end in the one that takes both models, so a caller
 * with its own dashboard goes through the same construction.
 */
#include <mirelunefeature/root/DashboardSettingsView.h>

#include <mirelunefeature/dashboard/DashboardSettingsModel.h>
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

namespace mirelunefeature {

std::unique_ptr<mirelunesettings::SettingsView> makeSettingsView(MireluneDashboardModel& dashboard, DashboardSettingsModel& model,
                                                                 std::optional<keelbase::SettingsDeepLink> deepLink,
                                                                 mirelunesettings::SettingsViewModel::ScreenReport onScreenViewed) {
    // The settings model fills three of the four model slots; the remaining one, third in order,
    // is the dashboard's own tappelinModel().
    return std::make_unique<mirelunesettings::SettingsView>(
        mirelunesettings::SettingsModels{model, model, dashboard.tappelinModel(), model}, deepLink, std::move(onScreenViewed),
        mirelunesettings::SettingsEnvironment{.defaults = dashboard.environment().defaults, .bindings = dashboard.environment().bindings});
}

std::unique_ptr<mirelunesettings::SettingsView> makeSettingsView(mirelunesettings::SettingsViewModel::ScreenReport onScreenViewed) {
    // The nullopt makes this a two-argument call, which selects the deep-link overload with no
    // link.
    return makeSettingsView(std::nullopt, std::move(onScreenViewed));
}

std::unique_ptr<mirelunesettings::SettingsView> makeSettingsView(std::optional<keelbase::SettingsDeepLink> deepLink,
                                                                 mirelunesettings::SettingsViewModel::ScreenReport onScreenViewed) {
    return makeSettingsView(MireluneDashboardModel::shared(), sharedDashboardSettingsModel(), deepLink, std::move(onScreenViewed));
}

DashboardSettingsModel& sharedDashboardSettingsModel() {
    // Never destroyed, like the dashboard it serves.
    static DashboardSettingsModel* const model = new DashboardSettingsModel(MireluneDashboardModel::shared());
    return *model;
}

}  // namespace mirelunefeature
