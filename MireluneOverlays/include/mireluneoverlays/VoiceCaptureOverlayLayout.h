#pragma once

#include <mireluneoverlays/VoiceCaptureOverlayPresentation.h>

#include <platform/Geometry.h>
#include <platform/ui/TextMeasurer.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mireluneoverlays {

// The geometry of the capture overlay's content: how much of the live text shows, how large each
// look is, and the metrics the views draw with. Pure functions over the shared text measurer and
// VoiceCaptureOverlayConfiguration; main thread.
namespace VoiceCaptureOverlayLayout {

inline constexpr double earWidth = 60;
inline constexpr double waveformWidth = 34;
inline constexpr double outerPadding = 12;
inline constexpr double standardCaptureHostSafety = 10;
inline constexpr double innerHorizontalPadding = 12;
inline constexpr double standardContentHorizontalPadding = 20;
inline constexpr double innerVerticalPadding = 10;
inline constexpr double textRowSpacing = 8;
inline constexpr double textBottomPadding = 8;
inline constexpr double textHorizontalPadding = 16;
inline constexpr double transcriptionInnerPadding = 8;
inline constexpr double transcriptionVerticalPadding = 6;
inline constexpr double transcriptionCaretSpacing = 2;
inline constexpr double lineWrapSlack = 4;
inline constexpr double cjkLineWrapSlack = 8;
inline constexpr double textFontSize = 11;
inline constexpr double maxTextContentWidth = 420;
inline constexpr double microphoneNameFontSize = 10.5;
inline constexpr double microphoneNameSpacing = 6;
inline constexpr double promptNameFontSize = 11.5;
inline constexpr double promptNameLineHeight = 16;
inline constexpr double microphoneNameLineHeight = 15;
inline constexpr double dynamicIslandPadding = 8;
inline constexpr double dynamicIslandHorizontalPadding = 16;
inline constexpr double dynamicIslandRowSpacing = 8;
inline constexpr double dynamicIslandMicrophoneTopSpacing = 8;
inline constexpr double siriOrbSize = 84;
inline constexpr double siriOrbScaleHeadroom = 1.15;
inline constexpr double siriOrbGlowHeadroom = 48;
inline constexpr double siriOverlayContentPadding = 14;
inline constexpr double siriOverlaySpacing = 10;
inline constexpr double siriTextOverlayMaxWidth = 420;
inline constexpr double siriOverlayTextCornerRadius = 18;
inline constexpr double siriOverlayLayoutSafety = 2;
inline constexpr double siriPromptNameRowHeight = 16;
inline constexpr double siriMicrophoneNameRowHeight = 15;
// The square that holds the orb, and how far the orb's drawing reaches from its centre.
inline constexpr double siriOrbViewSide = 193;
inline constexpr double siriOrbMaximumVisualRadius = 78;

// The font texts are measured in: the configured overlay font, or the system's at medium weight.
platform::ui::FontSpec measuringFont(double fontSize);
// The fonts of the label rows.
platform::ui::FontSpec promptNameFont();
platform::ui::FontSpec microphoneNameFont();

std::optional<std::string> normalizedLiveText(const std::optional<std::string>& text);
std::optional<std::string> truncatedLiveText(const std::optional<std::string>& text, double fontSize, bool isDynamicIsland,
                                             double notchWidth, double screenWidth);
double siriTextMaxWidth(double screenWidth);
double siriMetadataWidth(const std::optional<std::string>& promptName, const std::optional<std::string>& microphoneName,
                         double screenWidth);
platform::Size siriTextOverlaySize(const std::optional<std::string>& liveText, const std::optional<std::string>& promptName,
                                   const std::optional<std::string>& microphoneName, double fontSize, double screenWidth);
platform::Size siriContentSize(const std::optional<std::string>& liveText, const std::optional<std::string>& promptName,
                               const std::optional<std::string>& microphoneName, const std::optional<std::string>& statusText,
                               double fontSize, double screenWidth, VoiceCaptureOverlayPhase phase);
platform::Size standardCaptureHostContentSize(double fontSize, double notchWidth, double screenWidth);
platform::Size contentSize(const std::optional<std::string>& liveText, const std::optional<std::string>& promptName, double fontSize,
                           double notchWidth, double notchHeight, bool isDynamicIsland, double screenWidth);
double textContentMaxWidth(bool isDynamicIsland, double notchWidth, double fontSize, double screenWidth);
double promptHintWidth(const std::optional<std::string>& hint, double panelFontSize, bool showsSpinner);
double promptNameTextWidth(const std::optional<std::string>& name, bool isDynamicIsland, double screenWidth);
double microphoneNameTextWidth(std::string_view name, bool isDynamicIsland, double screenWidth);
double microphoneUnitWidth(const std::optional<std::string>& name, bool isDynamicIsland, double screenWidth);
std::string joinTokens(const std::vector<std::string>& tokens);
// Keeps the last `maxLines` lines of a text that needs more, behind a "…".
std::string truncateToFit(const std::string& text, double fontSize, double maxWidth, int maxLines);
platform::Size measureText(const std::string& text, double fontSize, double maxWidth, std::optional<double> wrapSlack = std::nullopt);
// The size the token flow of the live text takes; `includeLayoutFudge` adds the layout allowance.
platform::Size measureTokenFlow(const std::string& text, double fontSize, double maxWidth, std::optional<double> wrapSlack,
                                bool includeLayoutFudge);
double resolvedFontSize(const std::optional<std::string>& text, double preferredFontSize, bool isDynamicIsland, double notchWidth,
                        double notchHeight, platform::Size screenSize);

}  // namespace VoiceCaptureOverlayLayout

}  // namespace mireluneoverlays
