#pragma once

#include <platform/Geometry.h>
#include <platform/ui/Screen.h>

namespace keelbase {
struct VoiceCaptureStage;
}

namespace mireluneoverlays {

// Whether the overlay is drawn as the automation console: while a run is in progress or has just
// completed. Only the case counts, never its payload.
bool usesAutomationConsoleWindowChrome(const keelbase::VoiceCaptureStage& stage);

// What the console's window is given, all three consistent: minimum ≤ content ≤ maximum.
struct AutomationConsoleWindowSizes {
    platform::Size minimum;
    platform::Size content;
    platform::Size maximum;
    friend bool operator==(const AutomationConsoleWindowSizes&, const AutomationConsoleWindowSizes&) = default;
};

// The console window's content sizes on a screen's visible frame (points). Pure.
namespace AutomationConsoleWindowLayout {

inline constexpr platform::Size compactMinimumContentSize{360, 148};
// Also the minimum of the console in general (a name the function below takes here).
inline constexpr platform::Size expandedMinimumContentSize{420, 260};

platform::Size compactContentSize(const platform::ui::Screen& on);
platform::Size expandedContentSize(const platform::ui::Screen& on);
platform::Size maximumContentSize(const platform::ui::Screen& on);
platform::Size contentSize(const platform::ui::Screen& on, bool detailsExpanded);
platform::Size minimumContentSize(bool detailsExpanded);

// The sizes the window is given: on a small visible frame the maximum alone would fall below the
// minimum, so per dimension it is raised to the minimum and the content kept between the two.
// The overlay panel sets its window sizes only through this.
AutomationConsoleWindowSizes windowSizes(const platform::ui::Screen& on, bool detailsExpanded);

}  // namespace AutomationConsoleWindowLayout

}  // namespace mireluneoverlays
