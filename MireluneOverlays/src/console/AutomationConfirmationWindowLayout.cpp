/*
 * Works out the size of the confirmation window from its strings, its summary, the panel font size
 * and the screen. contentSize combines standardCardWidth and cardHeight and limits both to the
 * visible frame. The action lines are measured in the font from actionLineFont, so the width
 * follows the panel font size.
 */
#include <mireluneoverlays/console/AutomationConfirmationWindowLayout.h>

#include <mireluneoverlays/console/AutomationConfirmationFontMetrics.h>

#include <algorithm>

namespace mireluneoverlays::AutomationConfirmationWindowLayout {

namespace {

// Each point of panel font above 13 widens and heightens the card.
double extraFontSize(double panelFontSize) { return std::max(panelFontSize - 13, 0.0); }

// The symbol, its spacing, the horizontal padding and the border of one action line.
constexpr double actionLineChrome = 14 + 6 + 12 + 2;

}  // namespace

double actionLineWidth(std::string_view text, const platform::ui::FontSpec& font) {
    return platform::ui::TextMeasurer::shared().width(text, font) + actionLineChrome;
}

platform::ui::FontSpec actionLineFont(double panelFontSize) {
    return platform::ui::FontSpec::system(AutomationConfirmationFontMetrics::action(panelFontSize), platform::ui::semiboldWeight);
}

// The wider of the two action lines sets the width, within bounds that grow with the font. At font
// size 13 the bounds are 260 and 560, so a text measuring 300 gives 300 + 34 + 28 = 362.
double standardCardWidth(const VoiceCaptureOverlayStrings& strings, double panelFontSize, const platform::ui::Screen& on) {
    const auto font = actionLineFont(panelFontSize);
    const double line = std::max(actionLineWidth(strings.confirmCenterButtonHint, font), actionLineWidth(strings.cancelBackButtonHint, font));
    const double extra = extraFontSize(panelFontSize);
    const double minW = 260 + 8 * extra, maxW = 560 + 12 * extra;
    // On a very narrow screen the upper bound is raised to minW, so the two bounds never cross.
    const double upper = std::max(std::min(maxW, on.visibleFrame.size.width - 96), minW);
    return std::min(std::max(line + 28, minW), upper);
}

// A proposal with a script, no model summary and a warning gives 318 - 18 + 44 = 344 at font size
// 13, and 20 more at size 15.
double cardHeight(const std::optional<VoiceCaptureOverlayAutomationSummary>& summary, double panelFontSize) {
    const double extra = extraFontSize(panelFontSize);
    if (!summary) return 272 + 10 * extra;
    double base = !summary->decodedScriptProposal ? 290 : summary->decodedScriptProposal->script ? 318 : 300;
    if (!summary->selectedModelProviderSummary) base -= 18;
    if (summary->lowConfidenceWarning) base += 44;
    return std::max(base + 10 * extra, 272.0);
}

platform::Size contentSize(const std::optional<VoiceCaptureOverlayAutomationSummary>& summary, const VoiceCaptureOverlayStrings& strings,
                           double panelFontSize, const platform::ui::Screen& on) {
    const platform::Size visible = on.visibleFrame.size;
    // The floors of 280 and 240 keep the limits usable on a tiny screen. With a visible frame of
    // 1440 by 900, a card of 362 by 344 gives a window of 410 by 344.
    return {std::min(std::max(visible.width - 48, 280.0), standardCardWidth(strings, panelFontSize, on) + 48),
            std::min(std::max(visible.height - 96, 240.0), cardHeight(summary, panelFontSize))};
}

}  // namespace mireluneoverlays::AutomationConfirmationWindowLayout
