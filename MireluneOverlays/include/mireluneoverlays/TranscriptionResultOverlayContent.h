#pragma once

#include <mireluneoverlays/OverlayStrings.h>
#include <mireluneoverlays/TranscriptionResultOptionRow.h>
#include <mireluneoverlays/TranscriptionResultOverlayLayout.h>
#include <mireluneoverlays/TranscriptionResultPresentation.h>
#include <mireluneoverlays/VoiceOverlayVisualStyle.h>

#include <platform/Geometry.h>
#include <platform/ui/Screen.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mireluneoverlays {

// An option with its position, from 0: what the options list shows.
struct IndexedTranscriptionResultOption {
    std::int64_t id = 0;
    std::string text;
    friend bool operator==(const IndexedTranscriptionResultOption&, const IndexedTranscriptionResultOption&) = default;
};

// What the result card shows, read from the overlay model at each render, and what follows from
// it: the text the actions act on, the look and its metrics.
struct TranscriptionResultOverlayContent {
    enum class Background { dynamicIsland, liquidGradient, glass };

    TranscriptionResultPresentation presentation;
    platform::ui::Screen targetScreen;
    VoiceOverlayVisualStyle resolvedStyle = VoiceOverlayVisualStyle::siri;
    TranscriptionResultOverlayStrings strings;
    std::int64_t selectedOptionIndex = 0;
    double panelFontSize = TranscriptionResultOverlayLayout::defaultPanelFontSize;
    bool overlayLiquidGradientEnabled = true;

    bool isDynamicIsland() const { return resolvedStyle == VoiceOverlayVisualStyle::dynamicIsland; }
    // The highlighted option when the index names one, else the presentation's text.
    std::string resolvedText() const;
    // "Apply" for a rewrite, "Add" otherwise, shown as written.
    std::string confirmTitle() const;
    double currentNotchWidth() const { return targetScreen.resolvedNotchSize().width; }
    double currentNotchHeight() const { return targetScreen.resolvedNotchSize().height; }
    static std::vector<IndexedTranscriptionResultOption> indexedOptions(const std::vector<std::string>& options);
    Background overlayBackground() const;

    double regularOverlayWidth() const;
    double buttonFontSize() const;
    TranscriptionResultOverlayLayout::OptionListMetrics optionList() const;
    TranscriptionResultOptionRowLook optionRowLook() const;
    // The list's height, at most the maximum, beyond which it scrolls with indicators.
    double estimatedOptionListHeight() const;
    double optionListHeight() const;
    bool showsOptionScrollIndicators() const;
    TranscriptionResultOverlayLayout::TextBlockMetrics textBlock() const;
    double textBlockHeight() const;
    bool showsTextScrollIndicators() const;
    // The island card before it opens (the notch) and once it has.
    platform::Size closedIslandSize() const { return {currentNotchWidth(), currentNotchHeight()}; }
    platform::Size openIslandSize() const;
};

}  // namespace mireluneoverlays
