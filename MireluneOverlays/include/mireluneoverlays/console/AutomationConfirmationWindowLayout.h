#pragma once

#include <mireluneoverlays/OverlayStrings.h>
#include <mireluneoverlays/VoiceCaptureOverlayAutomationSummary.h>

#include <platform/Geometry.h>
#include <platform/ui/Screen.h>
#include <platform/ui/TextMeasurer.h>

#include <optional>
#include <string_view>

namespace mireluneoverlays {

// The sizes of the standard automation confirmation card: how wide it is so that its two
// remote-button hint lines fit, and how large the capture panel is while it shows. The panel and
// the card read both from here, so they agree. Measures with TextMeasurer::shared().
namespace AutomationConfirmationWindowLayout {

// One clickable hint line: the text's width plus its symbol, spacing, padding and border.
double actionLineWidth(std::string_view text, const platform::ui::FontSpec& font);
// The font of the hint lines at a panel font size.
platform::ui::FontSpec actionLineFont(double panelFontSize);
double standardCardWidth(const VoiceCaptureOverlayStrings& strings, double panelFontSize, const platform::ui::Screen& on);
double cardHeight(const std::optional<VoiceCaptureOverlayAutomationSummary>& summary, double panelFontSize);
platform::Size contentSize(const std::optional<VoiceCaptureOverlayAutomationSummary>& summary, const VoiceCaptureOverlayStrings& strings,
                           double panelFontSize, const platform::ui::Screen& on);

}  // namespace AutomationConfirmationWindowLayout

}  // namespace mireluneoverlays
