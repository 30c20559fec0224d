#pragma once

#include <memory>

namespace mirelunefeature {
class MireluneDashboardModel;
}

namespace mirelune {

class ShellDashboard;
class ShellViews;

// The shared dashboard, reached at each call, so that nothing creates it before the launch does.
std::unique_ptr<ShellDashboard> makeLiveShellDashboard();
// Over a dashboard of the caller's.
std::unique_ptr<ShellDashboard> makeLiveShellDashboard(mirelunefeature::MireluneDashboardModel& model);
// The settings libraries' views over the shared dashboard and its one settings model, reached at
// the first view made.
std::unique_ptr<ShellViews> makeLiveShellViews();
// Over a dashboard of the caller's, with a settings model of the views' own.
std::unique_ptr<ShellViews> makeLiveShellViews(mirelunefeature::MireluneDashboardModel& model);

}  // namespace mirelune
