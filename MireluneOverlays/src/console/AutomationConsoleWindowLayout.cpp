/*
 * Works out the console window's minimum, initial and maximum content sizes from the screen's
 * visible frame and from whether details are expanded. The size functions each give a fraction of
 * the screen or a constant, and windowSizes reconciles them so that minimum ≤ content ≤ maximum.
 */
#include <mireluneoverlays/console/AutomationConsoleWindowLayout.h>

#include <keelbase/presentation/VoiceCaptureStage.h>

#include <algorithm>
#include <cmath>

namespace mireluneoverlays {

bool usesAutomationConsoleWindowChrome(const keelbase::VoiceCaptureStage& stage) {
    using Stage = keelbase::VoiceCaptureStage;
    return stage.is<Stage::AutomationRunning>() || stage.is<Stage::AutomationCompleted>();
}

namespace AutomationConsoleWindowLayout {

namespace {

double clampedBetween(double value, double lower, double upper) { return std::min(std::max(value, lower), upper); }

const platform::Size& visible(const platform::ui::Screen& screen) { return screen.visibleFrame.size; }

}  // namespace

// Width follows the screen within 360 to 440, while the height is fixed. A visible width of 1200
// gives 384, and 1440 gives 460.8, cut to 440.
platform::Size compactContentSize(const platform::ui::Screen& on) {
    return {clampedBetween(0.32 * visible(on).width, 360, 440), 156};
}

// For a visible frame of 1440 by 900 this gives 547 by 324, both inside their limits.
platform::Size expandedContentSize(const platform::ui::Screen& on) {
    return {clampedBetween(std::round(0.38 * visible(on).width), 420, 560), clampedBetween(std::round(0.36 * visible(on).height), 260, 400)};
}

platform::Size maximumContentSize(const platform::ui::Screen& on) {
    return {std::round(0.5 * visible(on).width), std::round(0.5 * visible(on).height)};
}

platform::Size contentSize(const platform::ui::Screen& on, bool detailsExpanded) {
    return detailsExpanded ? expandedContentSize(on) : compactContentSize(on);
}

platform::Size minimumContentSize(bool detailsExpanded) { return detailsExpanded ? expandedMinimumContentSize : compactMinimumContentSize; }

// The minimum wins over the half-screen maximum on a small screen, because the maximum is raised
// to it first.
AutomationConsoleWindowSizes windowSizes(const platform::ui::Screen& on, bool detailsExpanded) {
    const platform::Size minimum = minimumContentSize(detailsExpanded);
    const platform::Size asked = maximumContentSize(on);
    // fmax, so a frame that is not a number still gives the minimum.
    const platform::Size maximum{std::fmax(asked.width, minimum.width), std::fmax(asked.height, minimum.height)};
    // clampedBetween lets a value that is not a number through; the fmax below then replaces it
    // with the minimum.
    const platform::Size content = contentSize(on, detailsExpanded);
    return {minimum,
            {std::fmin(std::fmax(content.width, minimum.width), maximum.width), std::fmin(std::fmax(content.height, minimum.height), maximum.height)},
            maximum};
}

}  // namespace AutomationConsoleWindowLayout

}  // namespace mireluneoverlays
