#pragma once

#include <mirelunesettings/SettingsView.h>

#include <keelbase/presentation/SettingsDeepLink.h>

#include <memory>
#include <optional>

namespace mirelunefeature {

class DashboardSettingsModel;
class MireluneDashboardModel;

// The settings window's content over a dashboard: every page but the keyboard's served by
// `model` (made over `dashboard`), the keyboard page by the dashboard's keyboard model, the pages
// standing on the dashboard's defaults and button bindings. First section general without a deep
// link. Main thread.
std::unique_ptr<mirelunesettings::SettingsView> makeSettingsView(MireluneDashboardModel& dashboard, DashboardSettingsModel& model,
                                                                 std::optional<keelbase::SettingsDeepLink> deepLink,
                                                                 mirelunesettings::SettingsViewModel::ScreenReport onScreenViewed);

// The same over the shared dashboard and its settings model.
std::unique_ptr<mirelunesettings::SettingsView> makeSettingsView(mirelunesettings::SettingsViewModel::ScreenReport onScreenViewed);
std::unique_ptr<mirelunesettings::SettingsView> makeSettingsView(std::optional<keelbase::SettingsDeepLink> deepLink,
                                                                 mirelunesettings::SettingsViewModel::ScreenReport onScreenViewed);

// The shared dashboard's settings model: made at the first call, kept until
// endSharedDashboardSettingsModel(), which comes before the dashboard's end.
DashboardSettingsModel& sharedDashboardSettingsModel();
void endSharedDashboardSettingsModel();

}  // namespace mirelunefeature
