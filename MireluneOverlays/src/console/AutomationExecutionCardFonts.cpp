/*
 * Derives a card's fonts from the panel font size, each a fixed step smaller but held at its own
 * floor.
 */
#include <mireluneoverlays/console/AutomationExecutionCardFonts.h>

#include <cmath>

namespace mireluneoverlays {

namespace {

using platform::ui::FontSpec;

// With a step of 4 and a floor of 8.5, panel size 13 gives 9 and panel size 12 gives 8.5 instead
// of 8.
FontSpec sized(double panelFontSize, double step, double floor, int weight) {
    return FontSpec::system(std::fmax(panelFontSize - step, floor), weight);
}

}  // namespace

FontSpec monospacedVersion(FontSpec font) {
    font.monospaced = true;
    return font;
}

AutomationExecutionCardFonts AutomationExecutionCardFonts::make(double f, bool emphasizeTitle) {
    using namespace platform::ui;
    FontSpec chevron = sized(f, 4, 8.5, boldWeight);
    // Added after the floor is applied, so the chevron stays half a point above the badge at small
    // sizes too.
    chevron.size += 0.5;
    FontSpec sectionTitle = sized(f, 1.5, 10, semiboldWeight);
    if (emphasizeTitle) sectionTitle.size += 0.5;
    return {
        .badge = sized(f, 4, 8.5, semiboldWeight),
        .toolName = monospacedVersion(sized(f, 2, 9.5, mediumWeight)),
        .detailsLabel = sized(f, 3.5, 9, semiboldWeight),
        .chevron = chevron,
        .preview = sized(f, 2, 9.5, regularWeight),
        .blockTitle = sized(f, 3.5, 9, semiboldWeight),
        .text = sized(f, 2, 9.5, regularWeight),
        .sectionTitle = sectionTitle,
    };
}

}  // namespace mireluneoverlays
