#pragma once

#include <platform/ui/Appearance.h>
#include <platform/ui/TextMeasurer.h>

#include <QColor>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <string>
#include <vector>

namespace sonatrasettings {

// What the overlay page hands its preview: the six settings the miniature shows.
struct OverlayPreviewInputs {
    std::string overlayStyle;
    double transcriptionFontSize = 24;
    std::string overlayFontName = "System";
    bool showPromptName = true;
    bool showMicrophoneName = true;
    bool overlayLiquidGradientEnabled = true;

    friend bool operator==(const OverlayPreviewInputs&, const OverlayPreviewInputs&) = default;
};

// The island's sizes at a layout scale.
struct DynamicIslandPreviewMetrics {
    double wingWidth = 0;
    double notchWidth = 0;
    double rowHeight = 0;
    double cornerBase = 0;
    double totalWidth = 0;

    static DynamicIslandPreviewMetrics at(double layoutScale);
    friend bool operator==(const DynamicIslandPreviewMetrics&, const DynamicIslandPreviewMetrics&) = default;
};

// One sample text of the mock overlay, always white at `opacity`.
struct PreviewText {
    std::string text;
    platform::ui::FontSpec font;
    double opacity = 1;
    QRectF rect;
    bool centredLines = false;
    bool wraps = false;
};

// A small rounded bar or dot in one colour.
struct PreviewBar {
    QRectF rect;
    double radius = 0;
    QColor color;
};

// The capsule's or bubble's background: a fill (the black-to-clear gradient, or the
// translucent material), a black dimming and a white outline, in one rounded rectangle.
struct PreviewPanel {
    QRectF rect;
    double cornerRadius = 0;
    bool liquidGradient = false;
    double dimming = 0;
    static constexpr double outlineOpacity = 0.18;
    static constexpr double outlineWidth = 0.8;
};

// Everything the miniature draws, in the preview's own coordinates: a laptop frame picture of
// 3207 × 1942 units whose screen opening (324, 66, 2560 × 1666) shows the desktop picture or a
// grey, and the overlay drawn at the opening's scale. A pure function of the offered size, the
// colour scheme and the inputs; texts are measured by the measurer given.
struct OverlayPreviewLayout {
    static constexpr double frameWidth = 3207, frameHeight = 1942;
    static constexpr double screenLeft = 324, screenTop = 66, screenWidth = 2560, screenHeight = 1666;
    static constexpr const char* promptSample = "Transcript Cleanup";
    static constexpr const char* microphoneSample = "Brio 90";

    double innerWidth = 0;  // P, the offered width less 12 points each side
    double scale = 0;       // s, P over the frame's width; also the layout scale L
    QRectF frame;
    QRectF screen;
    std::string wallpaperLoadKey;
    QColor screenFill;  // where no desktop picture is shown
    std::string resolvedStyle;
    double transcriptionPointSize = 0;

    std::optional<PreviewPanel> panel;  // the capsule or the Siri bubble
    std::optional<DynamicIslandPreviewMetrics> island;
    QRectF islandShape;  // black, square on top, rounded below
    double islandBottomRadius = 0;
    std::optional<QRectF> sphere;
    QRectF sphereBox;
    std::vector<PreviewBar> bars;
    std::vector<PreviewText> texts;

    // The longest side of desktop picture worth decoding at that backing scale.
    double maxWallpaperPixels(double backingScale) const { return std::max(screen.width(), screen.height()) * backingScale; }
};

// "siri", "dynamicIsland", "top" or "bottom" exactly; anything else is "siri".
std::string resolvedOverlayStyle(const std::string& style);
// The width and height rounded half away from zero, "260x169".
std::string wallpaperLoadKey(const QSizeF& screen);
// White level 0.11 in the dark, 0.93 in the light.
QColor previewScreenGrey(platform::ui::ColorScheme scheme);
// The sample transcription's font: the family named, or the system font at medium weight.
platform::ui::FontSpec previewTranscriptionFont(const std::string& family, double size);

OverlayPreviewLayout layoutOverlayPreview(const QSizeF& offered, platform::ui::ColorScheme scheme, const OverlayPreviewInputs& inputs,
                                          const std::string& transcriptionSample,
                                          const platform::ui::TextMeasurer& measurer = platform::ui::TextMeasurer::shared());

}  // namespace sonatrasettings
