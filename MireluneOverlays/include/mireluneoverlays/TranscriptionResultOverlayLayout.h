#pragma once

#include <mireluneoverlays/TranscriptionResultPresentation.h>

#include <platform/Geometry.h>
#include <platform/ui/Screen.h>

#include <string>
#include <string_view>
#include <vector>

namespace mireluneoverlays {

// The sizes of the transcription result card, measured from its texts ahead of layout with the
// shared text measurer, so the panel and the card agree. Main thread.
namespace TranscriptionResultOverlayLayout {

// The panel's size while there is no result.
inline constexpr platform::Size emptyPanelSize{408, 208};
inline constexpr double defaultPanelFontSize = 13;
// The regular card: padding inside it, its transparent margin for the shadow, the space
// between its content and its buttons.
inline constexpr double cardPadding = 20;
inline constexpr double shadowMargin = 24;
inline constexpr double contentSpacing = 20;
inline constexpr double islandWidth = 420;
inline constexpr double cornerRadius = 20;
inline constexpr double dotColumnWidth = 18;

// A presentation shows its choices when it has at least one.
bool hasOptions(const TranscriptionResultPresentation& presentation);

double widestResultTextWidth(const std::vector<std::string>& texts, double fontSize);
// The regular card's content column.
double regularOverlayWidth(const TranscriptionResultPresentation& presentation, double panelFontSize, const platform::ui::Screen& screen);
// The regular card's height with its inner padding.
double regularBodyHeight(const TranscriptionResultPresentation& presentation, double panelFontSize, double overlayWidth,
                         const platform::ui::Screen& screen);
platform::Size regularPanelSize(const TranscriptionResultPresentation& presentation, double panelFontSize, const platform::ui::Screen& screen);
platform::Size dynamicIslandPanelSize(const TranscriptionResultPresentation& presentation, double panelFontSize,
                                      const platform::ui::Screen& screen, double notchHeight);

// How the choices are laid out in one look.
struct OptionListMetrics {
    double optionFontSize = 0;
    double rowMinimumHeight = 0;
    double measuringWidth = 0;
    double rowVerticalPadding = 0;
    double rowHorizontalPadding = 0;
    double rowSpacing = 0;
    friend bool operator==(const OptionListMetrics&, const OptionListMetrics&) = default;
};
OptionListMetrics regularOptionList(double panelFontSize, double overlayWidth);
OptionListMetrics dynamicIslandOptionList(double panelFontSize);
double optionRowHeight(const OptionListMetrics& metrics, std::string_view option);
// The rows, the spaces between them and the list's padding.
double estimatedOptionListHeight(const OptionListMetrics& metrics, const std::vector<std::string>& options);
// Beyond this the list scrolls.
double maximumOptionListHeight(const platform::ui::Screen& screen);

// How the single text is laid out in one look.
struct TextBlockMetrics {
    double fontSize = 0;
    double measuringWidth = 0;
    double heightCap = 0;
    friend bool operator==(const TextBlockMetrics&, const TextBlockMetrics&) = default;
};
TextBlockMetrics regularTextBlock(double panelFontSize, double overlayWidth);
TextBlockMetrics dynamicIslandTextBlock(double panelFontSize);
// The text's measured height, for one line at least.
double measuredTextHeight(const TextBlockMetrics& metrics, std::string_view text);
// The block's height: the measured height up to the cap, beyond which it scrolls.
double textBlockHeight(const TextBlockMetrics& metrics, std::string_view text);

// A capsule button of that font size.
double buttonHeight(double fontSize);
double regularButtonFontSize(double panelFontSize);
double dynamicIslandButtonFontSize(double panelFontSize);
double dynamicIslandTitleFontSize(double panelFontSize);

}  // namespace TranscriptionResultOverlayLayout

}  // namespace mireluneoverlays
