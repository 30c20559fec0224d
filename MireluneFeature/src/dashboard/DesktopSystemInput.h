#pragma once

#include <mirelunefeature/dashboard/DashboardSystemInput.h>

#include <platform/EventTap.h>

#include <memory>

namespace platform {
class Accessibility;
class Scheduler;
class SyntheticInput;
class Workspace;
}  // namespace platform

namespace mirelunefeature {

// The dashboard's system-input port over the running desktop: text delivery and the focused
// field through TextInputInjection on the clipboard, the accessibility seam, the workspace and
// synthetic keys, and the physical keyboard's mirror on a listen-only tap. Needs the GUI
// application. Main thread.
std::unique_ptr<DashboardSystemInput> makeDesktopSystemInput(std::shared_ptr<platform::Accessibility> accessibility,
                                                             platform::Workspace& workspace,
                                                             std::shared_ptr<platform::SyntheticInput> input,
                                                             platform::Scheduler& scheduler,
                                                             platform::EventTapFactory makeEventTap);

}  // namespace mirelunefeature
