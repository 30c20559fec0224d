#pragma once

#include <memory>

namespace mirelune {

class ShellDashboard;
class ShellViews;

// The shared dashboard, reached at each call, so that nothing creates it before the launch does.
std::unique_ptr<ShellDashboard> makeLiveShellDashboard();
// The settings libraries' views over the shared dashboard.
std::unique_ptr<ShellViews> makeLiveShellViews();

}  // namespace mirelune
