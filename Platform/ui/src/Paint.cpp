/*
 * Builds outlines, fills, strokes, gradients, soft shadows and colours for QPainter drawing,
 * through stateless helpers that work on the painter or image handed in. The stroke and fill
 * helpers save and restore the painter around their changes. Shadows take the longest path: the
 * outline is rasterised, its alpha blurred and cached, and a tinted copy drawn behind the caller's
 * shape. That cache of blurred masks is the one piece of state kept between calls.
 */
#include <platform/ui/Paint.h>

#include <QPalette>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace platform::ui {

namespace {

// Scales the alpha the colour already has instead of replacing it: alpha 0.5 at opacity 0.5 gives
// 0.25.
QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return color;
}

// Locations are clamped because Qt's gradients only take positions from 0 to 1.
QGradientStops qStops(const std::vector<GradientStop>& stops) {
    QGradientStops converted;
    for (const auto& stop : stops) converted.append({std::clamp(stop.location, 0.0, 1.0), stop.color});
    return converted;
}

// Three box blurs approximate a Gaussian of the given radius; the alpha channel only.
void blurAlpha(QImage& image, int radius) {
    if (radius <= 0) return;
    const int w = image.width(), h = image.height();
    std::vector<int> alpha(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) alpha[std::size_t(y) * w + x] = qAlpha(image.pixel(x, y));
    // Reach of the box on each side, so a radius of 10 gives 3 and a window of 7 samples. Below 3
    // the division gives 0, and the minimum of 1 keeps some blur.
    const int box = std::max(1, radius / 3);
    const auto pass = [&](bool horizontal) {
        const int lines = horizontal ? h : w, length = horizontal ? w : h;
        for (int line = 0; line < lines; ++line) {
            const auto at = [&](int i) -> int& {
                return horizontal ? alpha[std::size_t(line) * w + i] : alpha[std::size_t(i) * w + line];
            };
            // The line is averaged from a copy, since writing in place would feed blurred values
            // back into the running sum.
            std::vector<int> copy(length);
            for (int i = 0; i < length; ++i) copy[i] = at(i);
            int sum = 0;
            // Samples beyond the ends count as transparent: the clamp only keeps the index valid,
            // the factor zeroes them.
            for (int i = -box; i <= box; ++i) sum += copy[std::clamp(i, 0, length - 1)] * (i >= 0 && i < length);
            for (int i = 0; i < length; ++i) {
                at(i) = sum / (2 * box + 1);
                // Slides the window by one instead of summing it again. With a box of 3, moving on
                // from 5 drops sample 2 and adds sample 9.
                const int out = i - box, in = i + box + 1;
                if (out >= 0) sum -= copy[out];
                if (in < length) sum += copy[in];
            }
        }
    };
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgba(0, 0, 0, alpha[std::size_t(y) * w + x]));
}

// A blurred alpha silhouette of the path, keyed by the path's own outline and the radius.
const QImage& shadowMask(const QPainterPath& path, double radius) {
    static std::map<std::tuple<QString, int>, QImage> cache;
    const QRectF bounds = path.boundingRect();
    QString key;
    // Moved to the origin, so the same shape at another position finds the same mask.
    const QPainterPath local = path.translated(-bounds.topLeft());
    for (int i = 0; i < local.elementCount(); ++i)
        key += QString::number(local.elementAt(i).x, 'f', 1) + ',' + QString::number(local.elementAt(i).y, 'f', 1) + ';';
    // Room for the blur to fade out on every side. A radius of 10 leaves 20 pixels, while three
    // passes of reach 3 spread by 9.
    const int margin = int(std::ceil(radius * 2));
    auto entry = cache.find({key, margin});
    if (entry != cache.end()) return entry->second;
    QImage image(int(std::ceil(bounds.width())) + 2 * margin, int(std::ceil(bounds.height())) + 2 * margin, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The scope ends the painter before blurAlpha() touches the pixels.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(local.translated(margin, margin), Qt::black);
    }
    blurAlpha(image, int(std::round(radius)));
    // Clearing invalidates references returned earlier, so a caller must finish with the mask, or
    // copy it, before asking for another. It happens before the insertion, which keeps the new
    // reference good.
    if (cache.size() > 64) cache.clear();
    return cache.emplace(std::tuple{key, margin}, image).first->second;
}

}  // namespace

QPainterPath Paint::roundedRect(const QRectF& rect, double radius) {
    QPainterPath path;
    // At most half the shorter side: a 100 by 20 rectangle asked for 30 gets 10.
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    path.addRoundedRect(rect, r, r);
    return path;
}

QPainterPath Paint::capsule(const QRectF& rect) { return roundedRect(rect, std::min(rect.width(), rect.height()) / 2); }

QPainterPath Paint::unevenRoundedRect(const QRectF& rect, double topLeading, double topTrailing, double bottomTrailing,
                                      double bottomLeading) {
    // Half the shorter side, so two neighbouring corners can't overlap.
    const double limit = std::min(rect.width(), rect.height()) / 2;
    const double tl = std::clamp(topLeading, 0.0, limit), tr = std::clamp(topTrailing, 0.0, limit);
    const double br = std::clamp(bottomTrailing, 0.0, limit), bl = std::clamp(bottomLeading, 0.0, limit);
    QPainterPath path;
    path.moveTo(rect.left() + tl, rect.top());
    path.lineTo(rect.right() - tr, rect.top());
    // Qt counts angles anticlockwise from three o'clock, so 90 starts at the top and -90 sweeps
    // clockwise, as the whole outline runs. With a radius of 0 the line before has already reached
    // the corner.
    path.arcTo(QRectF(rect.right() - 2 * tr, rect.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(rect.right(), rect.bottom() - br);
    path.arcTo(QRectF(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(rect.left() + bl, rect.bottom());
    path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(rect.left(), rect.top() + tl);
    path.arcTo(QRectF(rect.left(), rect.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

void Paint::strokeCentred(QPainter& painter, const QPainterPath& path, const QColor& color, double width) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path, QPen(color, width));
    painter.restore();
}

void Paint::strokeInside(QPainter& painter, const QPainterPath& path, const QColor& color, double width) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The clip cuts off the outer half of the stroke, hence the doubled pen: a width of 1 strokes
    // 2 and keeps the inner 1. Intersecting respects a clip the caller has set.
    painter.setClipPath(path, Qt::IntersectClip);
    painter.strokePath(path, QPen(color, 2 * width));
    painter.restore();
}

// Start and end are in the painter's coordinates, not relative to the path.
void Paint::fillLinearGradient(QPainter& painter, const QPainterPath& path, QPointF start, QPointF end,
                               const std::vector<GradientStop>& stops) {
    QLinearGradient gradient(start, end);
    gradient.setStops(qStops(stops));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, gradient);
    painter.restore();
}

// Only the alpha of the stops matters: a pixel of alpha 200 under a stop of alpha 0.5 ends at
// about 100.
void Paint::applyLinearAlphaMask(QImage& image, QPointF start, QPointF end, const std::vector<GradientStop>& stops) {
    QImage mask(image.size(), QImage::Format_ARGB32_Premultiplied);
    // Same ratio as the image, so the points are in logical units and the mask covers it exactly:
    // 200 pixels at ratio 2 are 100 units.
    mask.setDevicePixelRatio(image.devicePixelRatio());
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        QLinearGradient gradient(start, end);
        gradient.setStops(qStops(stops));
        painter.fillRect(QRectF(QPointF(0, 0), QSizeF(image.size()) / image.devicePixelRatio()), gradient);
    }
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(QPointF(0, 0), mask);
}

// A plain translucent black fill; what lies below is not blurred.
void Paint::fillUltraThinMaterial(QPainter& painter, const QPainterPath& path) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, black(ultraThinMaterialOpacity));
    painter.restore();
}

void Paint::drawShadow(QPainter& painter, const QPainterPath& path, const Shadow& shadow) {
    if (shadow.color.alpha() == 0 || path.isEmpty()) return;
    // Copied because the tint would otherwise recolour the cached mask for later shadows.
    QImage tinted = shadowMask(path, shadow.radius).copy();
    {
        QPainter tint(&tinted);
        // SourceIn keeps the mask's alpha as a factor on the shadow colour, including that
        // colour's own alpha.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(tinted.rect(), shadow.color);
    }
    // Must match the margin in shadowMask(), or the shadow shifts. Bounds at (50, 50), radius 4
    // and offset (0, 2) draw at (42, 44).
    const double margin = std::ceil(shadow.radius * 2);
    painter.drawImage(path.boundingRect().topLeft() + shadow.offset - QPointF(margin, margin), tinted);
}

QColor Paint::white(double opacity) { return withOpacity(QColor(255, 255, 255), opacity); }
QColor Paint::ink(const QPalette& palette, double opacity) { return withOpacity(palette.color(QPalette::WindowText), opacity); }
// An amount of 0 gives under, 1 gives over. Both alphas are dropped, so the result is opaque.
QColor Paint::mixed(const QColor& over, const QColor& under, double amount) {
    return QColor::fromRgbF(float(under.redF() + (over.redF() - under.redF()) * amount), float(under.greenF() + (over.greenF() - under.greenF()) * amount),
                            float(under.blueF() + (over.blueF() - under.blueF()) * amount));
}
// Judged by contrast: light means the window background is lighter than its text; a tie counts as
// dark.
bool Paint::isLight(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() > palette.color(QPalette::WindowText).lightness();
}
QColor Paint::black(double opacity) { return withOpacity(QColor(0, 0, 0), opacity); }
QColor Paint::clear() { return QColor(0, 0, 0, 0); }
// These accents are fixed values, the same on light and dark palettes, unlike ink().
QColor Paint::green(double opacity) { return withOpacity(QColor(48, 209, 88), opacity); }
QColor Paint::red(double opacity) { return withOpacity(QColor(255, 69, 58), opacity); }
QColor Paint::orange(double opacity) { return withOpacity(QColor(255, 159, 10), opacity); }
QColor Paint::yellow(double opacity) { return withOpacity(QColor(255, 214, 10), opacity); }
QColor Paint::blue(double opacity) { return withOpacity(QColor(10, 132, 255), opacity); }
QColor Paint::gray(double opacity) { return withOpacity(QColor(142, 142, 147), opacity); }

}  // namespace platform::ui
