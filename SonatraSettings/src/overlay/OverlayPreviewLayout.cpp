/*
 * Works out where each piece of the miniature overlay goes, as rectangles, fonts and colours,
 * without painting anything. layoutOverlayPreview fits the frame and screen into the offered size,
 * resolves the style name and transcription size, then hands the half-filled layout to a
 * PreviewBuilder, which runs one style's method to add the rest. Each style places its texts down
 * a running cursor that starts below the container's top. Many lengths are a design value times
 * the scale, with a floor that takes over at small scales.
 */
#include <sonatrasettings/overlay/OverlayPreviewLayout.h>

#include <algorithm>
#include <cmath>

namespace sonatrasettings {

namespace {

using platform::ui::FontSpec;
using platform::ui::TextMeasurer;

// addBars reads exactly five entries, so a table passed to it must keep that length.
constexpr double narrowBarHeights[] = {4, 7, 9, 7, 4};
constexpr double islandBarHeights[] = {2, 3.5, 5, 3.5, 2};

// Builds the mock overlay's pieces one style at a time.
class PreviewBuilder {
public:
    // L and screen are copied here, so the layout's scale and screen must be set before a builder
    // is made. The arguments themselves are kept by reference and must outlive it.
    PreviewBuilder(OverlayPreviewLayout& layout, const OverlayPreviewInputs& inputs, const std::string& sample, const TextMeasurer& measurer)
        : layout_(layout), inputs_(inputs), sample_(sample), measurer_(measurer), L(layout.scale), screen(layout.screen) {}

    void capsule(bool top);
    void siri();
    void dynamicIsland();

private:
    struct Measured {
        PreviewText text;
        double width = 0, height = 0;
    };

    // A text no wider than `limit`: wrapping to its wrapped height, else cut to one line.
    Measured measure(std::string text, FontSpec font, double opacity, double limit, bool wraps, bool centredLines) const {
        Measured measured{{std::move(text), std::move(font), opacity, {}, centredLines, wraps}};
        // A short text keeps its own width, which lets the siri bubble shrink around it.
        measured.width = std::min(measurer_.width(measured.text.text, measured.text.font), limit);
        measured.height = wraps ? measurer_.wrappedHeight(measured.text.text, measured.text.font, limit) : measurer_.lineHeight(measured.text.font);
        return measured;
    }
    void place(Measured measured, double centreX, double y) {
        measured.text.rect = QRectF(centreX - measured.width / 2, y, measured.width, measured.height);
        layout_.texts.push_back(std::move(measured.text));
    }
    // Bars share one centre line, and limit caps a bar's height without touching its width. With a
    // limit of 4, heights 2, 3.5, 5, 3.5, 2 become 2, 3.5, 4, 3.5, 2.
    void addBars(const double* heights, double width, double spacing, double radius, double limit, QPointF leftCentre, const QColor& color) {
        double x = leftCentre.x();
        for (int i = 0; i < 5; ++i) {
            const double height = std::min(heights[i], limit);
            layout_.bars.push_back({QRectF(x, leftCentre.y() - height / 2, width, height), radius, color});
            x += width + spacing;
        }
    }
    FontSpec transcriptionFont() const { return previewTranscriptionFont(inputs_.overlayFontName, layout_.transcriptionPointSize); }

    OverlayPreviewLayout& layout_;
    const OverlayPreviewInputs& inputs_;
    const std::string& sample_;
    const TextMeasurer& measurer_;
    const double L;
    const QRectF screen;
};

void PreviewBuilder::capsule(bool top) {
    // The smaller of two widths, each with its own floor. A screen 200 wide at L = 0.15 gives
    // max(200 - 12, 120) = 188 and max(136, 160) = 160, so the panel is 160 wide.
    const double width = std::min(std::max(screen.width() - std::max(64 * L, 12.0), 120.0), std::max(0.68 * screen.width(), 160.0));
    const double padH = std::max(16 * L, 3.0), padV = std::max(10 * L, 3.0), spacing = 5 * L;
    const double content = width - 2 * padH;
    std::vector<Measured> column;
    if (inputs_.showPromptName)
        column.push_back(measure(OverlayPreviewLayout::promptSample, FontSpec::system(std::max(22 * L, 4.0), platform::ui::semiboldWeight), 0.74,
                                 content, true, true));
    column.push_back(measure(sample_, transcriptionFont(), 1, content, true, false));
    const double waveformWidth = 5 * 1.5 + 4 * 1.5;
    std::optional<Measured> name;
    // The name shares its row with the bars, so its limit gives up their 13.5 points and the
    // 4-point gap.
    if (inputs_.showMicrophoneName)
        name = measure(OverlayPreviewLayout::microphoneSample, FontSpec::system(7.5, platform::ui::mediumWeight), 0.78,
                       std::max(content - waveformWidth - 4, 0.0), true, false);
    const double rowHeight = std::max(9.0, name ? name->height : 0.0);
    double height = rowHeight;
    // The last item brings its spacing too, since the waveform row follows. The placing loop below
    // advances by the same amounts, which leaves its cursor at the row's top.
    for (const auto& item : column) height += item.height + spacing;
    const double panelHeight = height + 2 * padV;
    const double centreX = screen.center().x();
    // A taller panel grows downwards in the top style and upwards in the bottom one.
    const double y = top ? screen.top() + 72 * L : screen.bottom() - 140 * L - panelHeight;
    layout_.panel = PreviewPanel{QRectF(centreX - width / 2, y, width, panelHeight), std::max(20 * L, 5.0), inputs_.overlayLiquidGradientEnabled,
                                 inputs_.overlayLiquidGradientEnabled ? 0.0 : 0.36};
    double cursor = y + padV;
    for (auto& item : column) {
        const double itemHeight = item.height;
        place(std::move(item), centreX, cursor);
        cursor += itemHeight + spacing;
    }
    const double rowWidth = waveformWidth + (name ? 4 + name->width : 0);
    // Bars and name are centred as one group, so the bars move left of centre once a name is
    // shown.
    const double rowLeft = centreX - rowWidth / 2, rowCentreY = cursor + rowHeight / 2;
    addBars(narrowBarHeights, 1.5, 1.5, 0.75, 9, {rowLeft, rowCentreY}, Qt::white);
    if (name) {
        const double nameHeight = name->height;
        place(std::move(*name), rowLeft + waveformWidth + 4 + name->width / 2, rowCentreY - nameHeight / 2);
    }
}

// Positions are worked out from the bottom up: the sphere's box hangs on the screen's lower edge
// and the bubble's top follows from its own height, so longer texts push the bubble upwards while
// the sphere stays put.
void PreviewBuilder::siri() {
    const double sphere = std::max(80 * L, 20.0);
    const double boxWidth = std::max(180 * L, 70.0);
    const double bubbleLimit = std::max(std::min(360 * L, screen.width() - 64 * L), 72.0);
    const double padH = std::max(14 * L, 6.0), padV = std::max(8 * L, 4.0), spacing = std::max(5 * L, 2.0);
    const double inner = std::max(bubbleLimit - 2 * padH, 0.0);
    std::vector<Measured> header;
    if (inputs_.showPromptName)
        header.push_back(measure(OverlayPreviewLayout::promptSample, FontSpec::system(std::max(18 * L, 5.0), platform::ui::semiboldWeight), 0.9,
                                 inner, false, true));
    if (inputs_.showMicrophoneName)
        header.push_back(measure(OverlayPreviewLayout::microphoneSample, FontSpec::system(std::max(14 * L, 4.0), platform::ui::mediumWeight),
                                 0.74, inner, false, true));
    Measured transcript = measure(sample_, transcriptionFont(), 1, inner, true, true);
    const double headerSpacing = std::max(3 * L, 1.0);
    double headerHeight = 0, innerWidth = transcript.width;
    for (const auto& item : header) {
        headerHeight += item.height;
        innerWidth = std::max(innerWidth, item.width);
    }
    // There are at most two headers, so a single gap is enough. With heights 5 and 4,
    // headerSpacing 1 and spacing 2, the headers take 5 + 1 + 4 + 2 = 12 above the transcript.
    if (header.size() > 1) headerHeight += headerSpacing;
    const double bubbleHeight = 2 * padV + transcript.height + (header.empty() ? 0 : headerHeight + spacing);
    const double bubbleWidth = innerWidth + 2 * padH;
    const double sphereBoxHeight = sphere + 32 * L;
    const double groupBottom = screen.bottom() - 70 * L;
    // At a small scale the sphere keeps its least size while the space above it shrinks with the
    // scale, so the bubble keeps at least its own least padding from the sphere's box.
    const double bubbleGap = std::max(5 * L, 4.0);
    const double bubbleTop = groupBottom - sphereBoxHeight - bubbleGap - bubbleHeight;
    const double centreX = screen.center().x();
    layout_.panel = PreviewPanel{QRectF(centreX - bubbleWidth / 2, bubbleTop, bubbleWidth, bubbleHeight), std::max(13 * L, 5.0),
                                 inputs_.overlayLiquidGradientEnabled, inputs_.overlayLiquidGradientEnabled ? 0.0 : 0.36};
    double cursor = bubbleTop + padV;
    for (auto& item : header) {
        const double itemHeight = item.height;
        place(std::move(item), centreX, cursor);
        cursor += itemHeight + headerSpacing;
    }
    // The loop added headerSpacing after the last header as well; swapping it for spacing brings
    // the cursor to the height counted above: 5 + 1 + 4 + 1 = 11, then + 2 - 1 = 12.
    if (!header.empty()) cursor += spacing - headerSpacing;
    place(std::move(transcript), centreX, cursor);
    layout_.sphereBox = QRectF(centreX - boxWidth / 2, groupBottom - sphereBoxHeight, boxWidth, sphereBoxHeight);
    // The box is 32 * L taller than the sphere, so 16 * L below it leaves the same above.
    layout_.sphere = QRectF(centreX - sphere / 2, groupBottom - 16 * L - sphere, sphere, sphere);
}

void PreviewBuilder::dynamicIsland() {
    const auto metrics = DynamicIslandPreviewMetrics::at(L);
    layout_.island = metrics;
    const double T = std::max(8 * L, 3.0), E = std::max(16 * L, 5.0);
    const double width = std::min(metrics.totalWidth * 1.53, screen.width() - 64 * L);
    const double centreX = screen.center().x();
    const double textWidth = std::max(width - 2 * E, 0.0);
    const double rowLeft = centreX - metrics.totalWidth / 2, rowCentreY = screen.top() + metrics.rowHeight / 2;
    const double waveformWidth = 5 * 0.7 + 4 * 0.5;
    // The bars span 5.5 points and are centred in the left wing: in a wing of 22 they start 8.25
    // from its left edge. A row 8 high caps them at 4.
    addBars(islandBarHeights, 0.7, 0.5, 0.35, metrics.rowHeight / 2, {rowLeft + (metrics.wingWidth - waveformWidth) / 2, rowCentreY},
            QColor::fromRgbF(1, 1, 1, 0.9f));
    const double dotLeft = rowLeft + metrics.totalWidth - 2 - 3.5;
    // A 3.5 square with radius 1.75 is a circle, so the green dot can travel in the bars list. It
    // ends 2 points before the row's right edge.
    layout_.bars.push_back({QRectF(dotLeft, rowCentreY - 1.75, 3.5, 3.5), 1.75, QColor(52, 199, 89)});
    double cursor = screen.top() + metrics.rowHeight;
    const auto add = [&](Measured measured) {
        // T goes above each text, and the island's shape adds it once more below the last one.
        cursor += T;
        const double height = measured.height;
        place(std::move(measured), centreX, cursor);
        cursor += height;
    };
    if (inputs_.showPromptName)
        add(measure(OverlayPreviewLayout::promptSample, FontSpec::system(std::max(22 * L, 4.0), platform::ui::semiboldWeight), 0.74, textWidth,
                    false, false));
    add(measure(sample_, transcriptionFont(), 1, textWidth, true, false));
    if (inputs_.showMicrophoneName)
        add(measure(OverlayPreviewLayout::microphoneSample, FontSpec::system(std::max(18 * L, 3.5), platform::ui::mediumWeight), 0.68,
                    textWidth, false, false));
    layout_.islandShape = QRectF(centreX - width / 2, screen.top(), width, cursor + T - screen.top());
    layout_.islandBottomRadius = 1.2 * metrics.cornerBase;
}

// Only the siri size has a floor: F = 10 at L = 0.15 gives 5.1, raised to 6. At L = 0.2 and F = 20
// siri gets 0.2 * 41 = 8.2, top and bottom 0.2 * 72 = 14.4, and the island 85 percent of that,
// 12.24.
double transcriptionPointSize(const std::string& style, double F, double L) {
    if (style == "siri") return std::max(L * ((F - 10) * 0.7 + 34), 6.0);
    const double size = L * ((F - 10) * 1.2 + 60);
    return style == "dynamicIsland" ? size * 0.85 : size;
}

}  // namespace

DynamicIslandPreviewMetrics DynamicIslandPreviewMetrics::at(double L) {
    // Row height and corners stop shrinking at scale 0.2, while the notch goes on with L. At L =
    // 0.2 the wings are raised from 13.8 to 22 and the notch is 39.06, 83.06 in total.
    const double k = std::max(L, 0.2);
    DynamicIslandPreviewMetrics metrics;
    metrics.wingWidth = std::max(60 * 1.15 * L, 22.0);
    metrics.notchWidth = 186 * 1.05 * L;
    metrics.rowHeight = std::max(32 * 0.62 * k, 8.0);
    metrics.cornerBase = std::max(20 * k, 3.5);
    metrics.totalWidth = metrics.notchWidth + 2 * metrics.wingWidth;
    return metrics;
}

// Any other name, the empty one included, becomes siri, so the final branch of
// layoutOverlayPreview is left with top and bottom alone.
std::string resolvedOverlayStyle(const std::string& style) {
    for (const char* known : {"siri", "dynamicIsland", "top", "bottom"})
        if (style == known) return style;
    return "siri";
}

// Rounding to whole points lets nearly equal sizes share a key: 253.4 by 158.6 gives 253x159.
std::string wallpaperLoadKey(const QSizeF& screen) {
    return std::to_string(std::lround(screen.width())) + "x" + std::to_string(std::lround(screen.height()));
}

QColor previewScreenGrey(platform::ui::ColorScheme scheme) {
    const float level = scheme == platform::ui::ColorScheme::dark ? 0.11f : 0.93f;
    return QColor::fromRgbF(level, level, level);
}

FontSpec previewTranscriptionFont(const std::string& family, double size) {
    if (family.empty() || family == "System") return FontSpec::system(size, platform::ui::mediumWeight);
    return FontSpec{family, size, platform::ui::regularWeight, false};
}

OverlayPreviewLayout layoutOverlayPreview(const QSizeF& offered, platform::ui::ColorScheme scheme, const OverlayPreviewInputs& inputs,
                                          const std::string& transcriptionSample, const TextMeasurer& measurer) {
    OverlayPreviewLayout layout;
    using L = OverlayPreviewLayout;
    // This leaves 12 points free on either side, so an offered width of 350 gives a frame of 326.
    // The offered height has no say in the scale and only centres the frame.
    layout.innerWidth = offered.width() - 24;
    layout.scale = layout.innerWidth / L::frameWidth;
    const double s = layout.scale;
    const double frameHeight = L::frameHeight * s;
    layout.frame = QRectF(12, (offered.height() - frameHeight) / 2, layout.innerWidth, frameHeight);
    layout.screen = QRectF(layout.frame.x() + L::screenLeft * s, layout.frame.y() + L::screenTop * s, L::screenWidth * s, L::screenHeight * s);
    layout.wallpaperLoadKey = wallpaperLoadKey(layout.screen.size());
    layout.screenFill = previewScreenGrey(scheme);
    layout.resolvedStyle = resolvedOverlayStyle(inputs.overlayStyle);
    layout.transcriptionPointSize = transcriptionPointSize(layout.resolvedStyle, inputs.transcriptionFontSize, s);
    PreviewBuilder builder(layout, inputs, transcriptionSample, measurer);
    if (layout.resolvedStyle == "dynamicIsland")
        builder.dynamicIsland();
    else if (layout.resolvedStyle == "siri")
        builder.siri();
    else
        builder.capsule(layout.resolvedStyle == "top");
    return layout;
}

}  // namespace sonatrasettings
