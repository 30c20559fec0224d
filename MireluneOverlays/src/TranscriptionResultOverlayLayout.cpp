/*
 * Computes the sizes of the result overlay from text, font size and screen. Metrics for a list or
 * a text block are built first, heights are measured with them, and the two panel functions add
 * buttons, gaps and margins and clamp the sum. The regular width is settled before any regular
 * height, since the text wraps at it. The functions keep no state of their own, so the card and
 * its window get equal results from equal input.
 */
#include <mireluneoverlays/TranscriptionResultOverlayLayout.h>

#include <platform/ui/TextMeasurer.h>

#include <algorithm>
#include <cmath>

namespace mireluneoverlays::TranscriptionResultOverlayLayout {

namespace {

using platform::Size;
using platform::ui::FontSpec;

const platform::ui::TextMeasurer& resultMeasurer() { return platform::ui::TextMeasurer::shared(); }
// Extra size for fonts above 13: a size of 16 at 6 per point gives 18, and 13 or less gives 0, so
// small fonts never shrink a limit.
double growth(double panelFontSize, double perPoint) { return std::max((panelFontSize - 13) * perPoint, 0.0); }
double textHeight(std::string_view text, double fontSize, double width) {
    return std::ceil(resultMeasurer().wrappedHeight(text, FontSpec::system(fontSize), width));
}
// The widths inside a regular row: the selection dot's column, the row's spacing, its padding
// and the list's.
constexpr double rowChrome = dotColumnWidth + 8 + 2 * 10 + 2 * 2;
// Added once to a list's total height, not once at each end.
constexpr double listPadding = 4;
// Added to wrapped text heights so that the last line has some room to spare.
constexpr double lineSlack = 3;

}  // namespace

// A missing list and an empty one are treated alike: the presentation's plain text is shown
// instead.
bool hasOptions(const TranscriptionResultPresentation& presentation) {
    const auto options = presentation.options();
    return options && !options->empty();
}

// Measures each text unwrapped; with no texts the result is 0.
double widestResultTextWidth(const std::vector<std::string>& texts, double fontSize) {
    double widest = 0;
    for (const auto& text : texts) widest = std::max(widest, resultMeasurer().width(text, FontSpec::system(fontSize)));
    return widest;
}

double regularOverlayWidth(const TranscriptionResultPresentation& presentation, double panelFontSize, const platform::ui::Screen& screen) {
    const auto texts = hasOptions(presentation) ? *presentation.options() : std::vector<std::string>{presentation.text};
    // Uses the same font size as the rows in regularOptionList(), so that the preferred width fits
    // the widest option on one line.
    const double widest = widestResultTextWidth(texts, std::max(panelFontSize - 1, 9.0));
    const double preferred = std::max(std::ceil(widest + rowChrome), 440.0);
    // On a screen 1440 wide with font size 13 the cap is min(1256, 760) = 760; on one 600 wide it
    // is 440, as 416 is too small. Both the preferred width and the cap are at least 440, so the
    // result is too.
    const double cap = std::min(std::max(screen.visibleFrame.size.width - 184, 440.0), 760 + growth(panelFontSize, 6));
    return std::min(preferred, cap);
}

OptionListMetrics regularOptionList(double panelFontSize, double overlayWidth) {
    const double option = std::max(panelFontSize - 1, 9.0);
    // At a panel font size of 13 the option font is 12 and the minimum row height max(32, 31) =
    // 32. The measuring width leaves out rowChrome, so that the measured wrapping matches the
    // space a row leaves for its text.
    return {option, std::max(option + 20, panelFontSize + 18), std::max(overlayWidth - rowChrome, 0.0), 6, 10, 6};
}

OptionListMetrics dynamicIslandOptionList(double panelFontSize) {
    const double option = std::max(panelFontSize - 2, 8.5);
    // At 13 the option font is 11 and the minimum row height max(27, 25) = 27. The measuring width
    // is fixed because the island's width does not follow the text.
    return {option, std::max(option + 16, panelFontSize + 12), 346, 4, 8, 4};
}

double optionRowHeight(const OptionListMetrics& metrics, std::string_view option) {
    return std::max(metrics.rowMinimumHeight,
                    textHeight(option, metrics.optionFontSize, metrics.measuringWidth) + lineSlack + 2 * metrics.rowVerticalPadding);
}

// Spacing goes between rows only, not after the last one. Three regular rows of 32 give 4 + 96 + 2
// * 6 = 112.
double estimatedOptionListHeight(const OptionListMetrics& metrics, const std::vector<std::string>& options) {
    double total = listPadding;
    for (std::size_t index = 0; index < options.size(); ++index)
        total += optionRowHeight(metrics, options[index]) + (index + 1 < options.size() ? metrics.rowSpacing : 0);
    return total;
}

// A visible height of 900 allows 560; at 500 the floor of 180 applies.
double maximumOptionListHeight(const platform::ui::Screen& screen) { return std::max(screen.visibleFrame.size.height - 340, 180.0); }

TextBlockMetrics regularTextBlock(double panelFontSize, double overlayWidth) {
    return {panelFontSize, std::max(overlayWidth, 0.0), 160 + growth(panelFontSize, 4)};
}

TextBlockMetrics dynamicIslandTextBlock(double panelFontSize) {
    return {std::max(panelFontSize - 2, 8.5), 388, 120 + growth(panelFontSize, 3)};
}

double measuredTextHeight(const TextBlockMetrics& metrics, std::string_view text) {
    return textHeight(text, metrics.fontSize, metrics.measuringWidth) + lineSlack;
}

double textBlockHeight(const TextBlockMetrics& metrics, std::string_view text) {
    // Empty text still gets the height of one font size plus slack. The cap is applied last, so it
    // wins over the floor.
    return std::min(std::max(measuredTextHeight(metrics, text), metrics.fontSize + lineSlack), metrics.heightCap);
}

// A font size of 16 gives 37.6; at 14 the result would be 32.9, so the floor of 34 applies.
double buttonHeight(double fontSize) { return std::max(fontSize * 2.35, 34.0); }
double regularButtonFontSize(double panelFontSize) { return std::max(panelFontSize + 1, 13.0); }
double dynamicIslandButtonFontSize(double panelFontSize) { return std::max(panelFontSize, 12.0); }
double dynamicIslandTitleFontSize(double panelFontSize) { return std::max(panelFontSize - 1.5, 9.0); }

double regularBodyHeight(const TranscriptionResultPresentation& presentation, double panelFontSize, double overlayWidth,
                         const platform::ui::Screen& screen) {
    const double content =
        hasOptions(presentation)
            ? std::min(estimatedOptionListHeight(regularOptionList(panelFontSize, overlayWidth), *presentation.options()),
                       maximumOptionListHeight(screen))
            : textBlockHeight(regularTextBlock(panelFontSize, overlayWidth), presentation.text);
    return buttonHeight(regularButtonFontSize(panelFontSize)) + content + contentSpacing + 2 * cardPadding;
}

Size regularPanelSize(const TranscriptionResultPresentation& presentation, double panelFontSize, const platform::ui::Screen& screen) {
    const double width = regularOverlayWidth(presentation, panelFontSize, screen);
    const double body = regularBodyHeight(presentation, panelFontSize, width, screen);
    // At a visible height of 900 and a font size of 13 the ceiling is min(852, 560) = 560. It
    // never drops below 188, so it cannot contradict the floor in the next line.
    const double ceiling = std::min(std::max(screen.visibleFrame.size.height - 48, 188.0), 560 + growth(panelFontSize, 8));
    return {width + 2 * cardPadding + 2 * shadowMargin, std::min(std::max(body + 2 * shadowMargin, 188.0), ceiling)};
}

Size dynamicIslandPanelSize(const TranscriptionResultPresentation& presentation, double panelFontSize, const platform::ui::Screen& screen,
                            double notchHeight) {
    const double titleLine = resultMeasurer().lineHeight(FontSpec::system(dynamicIslandTitleFontSize(panelFontSize), platform::ui::semiboldWeight));
    const bool options = hasOptions(presentation);
    const double body = options ? std::min(estimatedOptionListHeight(dynamicIslandOptionList(panelFontSize), *presentation.options()),
                                           maximumOptionListHeight(screen))
                                : textBlockHeight(dynamicIslandTextBlock(panelFontSize), presentation.text);
    const double button = buttonHeight(panelFontSize);
    // The taller of two stacks decides: the body with its title line, or a line of the panel's
    // font size with two buttons. At 13 the second is 13 + 8 + 34 + 8 + 34 = 97.
    const double content = std::max(body + std::ceil(titleLine) + lineSlack + 6, panelFontSize + 8 + button + 8 + button);
    const double total = notchHeight + 10 + content + 12;
    const double floor = growth(panelFontSize, 4) + (options ? 304 : 220);
    // The ceiling is raised to the floor if needed, so on a low screen the floor wins: with
    // options, font size 13 and a visible height of 300, the panel is 304 high rather than 252.
    const double ceiling = std::max(screen.visibleFrame.size.height - 48, floor);
    return {islandWidth, std::min(std::max(total, floor), ceiling)};
}

}  // namespace mireluneoverlays::TranscriptionResultOverlayLayout
