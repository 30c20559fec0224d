/*
 * Derives what the result card shows from one snapshot of presentation, style, font size, screen
 * and selection. The methods choose between the island and the regular variant and leave the
 * arithmetic to the layout functions. They store no results, so each call computes from the
 * current fields, and measuring methods measure the text again each time.
 */
#include <mireluneoverlays/TranscriptionResultOverlayContent.h>

#include <platform/ui/Paint.h>

namespace mireluneoverlays {

namespace resultLayout = TranscriptionResultOverlayLayout;
namespace paint = platform::ui::Paint;

// The selected option counts only if its index is valid. With three options, an index of -1 or 3
// falls back to the presentation's own text, as does a missing or empty list.
std::string TranscriptionResultOverlayContent::resolvedText() const {
    if (!resultLayout::hasOptions(presentation)) return presentation.text;
    const auto options = *presentation.options();
    if (selectedOptionIndex < 0 || selectedOptionIndex >= std::int64_t(options.size())) return presentation.text;
    return options[std::size_t(selectedOptionIndex)];
}

std::string TranscriptionResultOverlayContent::confirmTitle() const { return presentation.isRewrite() ? "Apply" : "Add"; }

// Pairs each option with its position, so that options with equal text can still be told apart.
std::vector<IndexedTranscriptionResultOption> TranscriptionResultOverlayContent::indexedOptions(const std::vector<std::string>& options) {
    std::vector<IndexedTranscriptionResultOption> indexed;
    for (std::size_t index = 0; index < options.size(); ++index) indexed.push_back({std::int64_t(index), options[index]});
    return indexed;
}

// The island style wins over the gradient setting, which matters for the regular card only.
TranscriptionResultOverlayContent::Background TranscriptionResultOverlayContent::overlayBackground() const {
    if (isDynamicIsland()) return Background::dynamicIsland;
    return overlayLiquidGradientEnabled ? Background::liquidGradient : Background::glass;
}

double TranscriptionResultOverlayContent::regularOverlayWidth() const {
    return resultLayout::regularOverlayWidth(presentation, panelFontSize, targetScreen);
}

double TranscriptionResultOverlayContent::buttonFontSize() const {
    return isDynamicIsland() ? resultLayout::dynamicIslandButtonFontSize(panelFontSize) : resultLayout::regularButtonFontSize(panelFontSize);
}

// The regular metrics depend on the overlay's width, because rows wrap at what it leaves for text;
// the island metrics need only the font size.
resultLayout::OptionListMetrics TranscriptionResultOverlayContent::optionList() const {
    return isDynamicIsland() ? resultLayout::dynamicIslandOptionList(panelFontSize) : resultLayout::regularOptionList(panelFontSize, regularOverlayWidth());
}

TranscriptionResultOptionRowLook TranscriptionResultOverlayContent::optionRowLook() const {
    const auto list = optionList();
    // On the island, lighter than the system gray, which falls short of a readable contrast there.
    if (isDynamicIsland())
        return {list.optionFontSize, paint::white(), paint::white(0.72), paint::blue(0.2), paint::white(0.03), paint::blue(0.55), paint::white(0.1),
                resultLayout::cornerRadius, list.rowVerticalPadding, list.rowHorizontalPadding, list.rowMinimumHeight};
    // The values are matched to the struct's fields by position, so a change to the field order
    // must be repeated in both returns.
    return {list.optionFontSize, paint::white(), paint::white(0.92), paint::blue(0.15), paint::white(0.04), paint::blue(), paint::white(0.1),
            resultLayout::cornerRadius, list.rowVerticalPadding, list.rowHorizontalPadding, list.rowMinimumHeight};
}

double TranscriptionResultOverlayContent::estimatedOptionListHeight() const {
    const auto options = presentation.options();
    return options ? resultLayout::estimatedOptionListHeight(optionList(), *options) : 0;
}

// The list is as high as its rows, up to the screen's limit. With an estimate of 500 and a maximum
// of 460 it gets 460, and showsOptionScrollIndicators() returns true; with equal values it returns
// false.
double TranscriptionResultOverlayContent::optionListHeight() const {
    return std::min(estimatedOptionListHeight(), resultLayout::maximumOptionListHeight(targetScreen));
}

bool TranscriptionResultOverlayContent::showsOptionScrollIndicators() const {
    return estimatedOptionListHeight() > resultLayout::maximumOptionListHeight(targetScreen);
}

resultLayout::TextBlockMetrics TranscriptionResultOverlayContent::textBlock() const {
    return isDynamicIsland() ? resultLayout::dynamicIslandTextBlock(panelFontSize) : resultLayout::regularTextBlock(panelFontSize, regularOverlayWidth());
}

double TranscriptionResultOverlayContent::textBlockHeight() const { return resultLayout::textBlockHeight(textBlock(), presentation.text); }

bool TranscriptionResultOverlayContent::showsTextScrollIndicators() const {
    const auto block = textBlock();
    // Compares the uncapped height. textBlockHeight() is already limited to heightCap and could
    // never exceed it.
    return resultLayout::measuredTextHeight(block, presentation.text) > block.heightCap;
}

platform::Size TranscriptionResultOverlayContent::openIslandSize() const {
    // The panel sizes its island window with the same function, so a change to the formula reaches
    // both.
    return resultLayout::dynamicIslandPanelSize(presentation, panelFontSize, targetScreen, currentNotchHeight());
}

}  // namespace mireluneoverlays
