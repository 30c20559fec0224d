/*
 * Paints the pieces of the remote's picture, one function per piece, from the rectangle and state
 * its caller passes in. Nothing is kept between calls: booleans switch colours at once, while
 * numbers such as a highlight or a presence carry the motion, so a caller animates by repainting
 * with new values. Controls that shrink and glow hand their drawing to premiumHighlight as a
 * callback. The listening glow alone is composed in an image of its own before it reaches the
 * painter.
 */
#include "RemotePainting.h"

#include "RemoteColors.h"

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>

#include <QConicalGradient>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace padquill::remotepainting {

namespace {

using platform::ui::GradientStop;
using platform::ui::Shadow;
using namespace platform::ui::Paint;
using remotecolors::cyan;
using remotecolors::grey;

constexpr double highlightScale = 0.07;
constexpr double highlightGlowOpacity = 0.65;
constexpr double highlightGlowRadius = 10;
constexpr double rockerRadius = 18;
constexpr double shellRadius = 21;
constexpr double glowOutset = 3;
constexpr double glowRadius = 25;
constexpr double glowBlur = 12;

QPainterPath circle(const QRectF& rect) {
    QPainterPath path;
    path.addEllipse(rect);
    return path;
}

// The gradient spans the path's own bounding box, so stop 0 lies at its top edge and stop 1 at its
// bottom.
void fillVertical(QPainter& painter, const QPainterPath& path, const std::vector<GradientStop>& stops) {
    const QRectF bounds = path.boundingRect();
    fillLinearGradient(painter, path, bounds.topLeft(), bounds.bottomLeft(), stops);
}

void fillVertical(QPainter& painter, const QPainterPath& path, const QColor& top, const QColor& bottom) {
    fillVertical(painter, path, {{0, top}, {1, bottom}});
}

QRectF centredSquare(QPointF centre, double side) { return {centre.x() - side / 2, centre.y() - side / 2, side, side}; }

void symbol(QPainter& painter, std::string_view name, QPointF centre, double size, const QColor& tint, int weight) {
    platform::ui::Icons::draw(painter, name, centredSquare(centre, size), tint, weight);
}

}  // namespace

// Runs `draw` once, before returning, so the callbacks below may capture their locals by reference
// and draw in unscaled coordinates. The scale does not clamp `progress`, so a spring's overshoot
// shows: 1.1 scales to 0.923.
void premiumHighlight(QPainter& painter, const QPainterPath& outline, double progress, const QColor& glow,
                      const std::function<void()>& draw) {
    painter.save();
    const QPointF centre = outline.boundingRect().center();
    // Scaling about the origin would also move the control, so its centre is brought there and
    // back: with the centre at x = 50 and full progress, an edge at x = 30 lands on 50 - 20 × 0.93
    // = 31.4.
    painter.translate(centre);
    painter.scale(1 - highlightScale * progress, 1 - highlightScale * progress);
    painter.translate(-centre);
    // The glow goes down first so that the control covers it. Its opacity is capped, unlike the
    // scale: progress 0.5 gives 0.325, and 1 or more gives 0.65.
    if (progress > 0)
        drawShadow(painter, outline, Shadow{remotecolors::withOpacity(glow, highlightGlowOpacity * std::min(progress, 1.0)), highlightGlowRadius, {}});
    draw();
    painter.restore();
}

// `lit` swaps the colours at once while `highlight` moves separately, so a button can be grey
// again while it is still growing back.
void circleButton(QPainter& painter, const QRectF& rect, std::string_view icon, bool lit, double highlight) {
    const QPainterPath shape = circle(rect);
    premiumHighlight(painter, shape, highlight, cyan(), [&] {
        if (lit)
            fillVertical(painter, shape, cyan(), blue());
        else
            fillVertical(painter, shape, grey(0.16), grey(0.11));
        strokeCentred(painter, shape, black(0.2), 1);
        symbol(painter, icon, rect.center(), 11, lit ? white() : grey(0.9), platform::ui::mediumWeight);
    });
}

void powerButton(QPainter& painter, const QRectF& rect, bool lit, double highlight) {
    const QPainterPath shape = circle(rect);
    premiumHighlight(painter, shape, highlight, red(), [&] {
        // This lit fill is just 15% red, so what is already painted beneath shows through; the
        // outline and symbol carry the full red.
        if (lit)
            painter.fillPath(shape, red(0.15));
        else
            fillVertical(painter, shape, grey(0.93), grey(0.87));
        strokeCentred(painter, shape, lit ? red() : black(0.15), 1);
        symbol(painter, "power", rect.center() - QPointF(0, 1), 7.5, lit ? red() : grey(0.25), platform::ui::semiboldWeight);
    });
}

// The highlight takes the whole body as its outline, so both halves shrink together, yet each
// lights on its own. A lit half rounds just its outer corners, to fit the body and end straight at
// the middle.
void volumeRocker(QPainter& painter, const QRectF& rect, bool upper, bool lower, double highlight) {
    const QPainterPath body = roundedRect(rect, rockerRadius);
    premiumHighlight(painter, body, highlight, cyan(), [&] {
        fillVertical(painter, body, grey(0.16), grey(0.11));
        strokeCentred(painter, body, black(0.2), 1);
        const QRectF top(rect.left(), rect.top(), rect.width(), rect.height() / 2);
        const QRectF bottom(rect.left(), top.bottom(), rect.width(), rect.height() / 2);
        if (upper) fillVertical(painter, unevenRoundedRect(top, rockerRadius, rockerRadius, 0, 0), cyan(), blue());
        if (lower) fillVertical(painter, unevenRoundedRect(bottom, 0, 0, rockerRadius, rockerRadius), cyan(), blue());
        symbol(painter, "plus", top.center(), 11, upper ? white() : grey(0.9), platform::ui::mediumWeight);
        symbol(painter, "minus", bottom.center(), 11, lower ? white() : grey(0.9), platform::ui::mediumWeight);
    });
}

void siriSideButton(QPainter& painter, const QRectF& slot, double stripWidth) {
    // Centred on the slot, so narrowing from 2 to 1 moves each side in by 0.5.
    const QRectF strip(slot.center().x() - stripWidth / 2, slot.top(), stripWidth, slot.height());
    QPainterPath path;
    path.addRect(strip);
    drawShadow(painter, path, Shadow{black(0.22), 0.5, {0.8, 0}});
    fillVertical(painter, path, {{0.0, grey(0.98)}, {0.1, grey(0.92)}, {0.9, grey(0.92)}, {1.0, grey(0.45)}});
}

// Takes no opacity, so a fade has to be set on the painter by the caller.
void settingsButton(QPainter& painter, const QRectF& rect) {
    const QPainterPath shape = circle(rect);
    fillVertical(painter, shape, grey(0.93), grey(0.87));
    strokeCentred(painter, shape, black(0.15), 1);
    symbol(painter, "gearshape.fill", rect.center(), 7.5, grey(0.25), platform::ui::semiboldWeight);
}

void indicatorLight(QPainter& painter, const QRectF& rect) {
    const QPainterPath shape = roundedRect(rect, 1.5);
    drawShadow(painter, shape, Shadow{black(0.5), 0.5, {0, 0.5}});
    painter.fillPath(shape, grey(0.05));
    strokeCentred(painter, shape, white(0.25), 0.5);
}

void clickpad(QPainter& painter, const QRectF& rect, DirectionDots dots, bool centreLit, double centreHighlight) {
    const QPainterPath pad = circle(rect);
    drawShadow(painter, pad, Shadow{black(0.25), 2.2, {0, 1.8}});
    fillVertical(painter, pad, grey(0.20), grey(0.14));
    const QPointF centre = rect.center();
    // y grows downwards, so up is -39. In a pad of radius 45 the dots' centres sit 6 inside the
    // rim, clear of the centre button's radius of 22.5.
    const struct {
        bool active;
        QPointF offset;
    } directions[] = {{dots.up, {0, -39}}, {dots.down, {0, 39}}, {dots.left, {-39, 0}}, {dots.right, {39, 0}}};
    for (const auto& direction : directions) {
        const QPainterPath dot = circle(centredSquare(centre + direction.offset, 2.5 * (direction.active ? 1.5 : 1.0)));
        drawShadow(painter, dot, direction.active ? Shadow{cyan(0.8), 2, {}} : Shadow{black(0.2), 0.5, {}});
        painter.fillPath(dot, direction.active ? cyan() : white(0.9));
    }
    const QPainterPath button = circle(centredSquare(centre, 45));
    premiumHighlight(painter, button, centreHighlight, cyan(), [&] {
        if (centreLit)
            fillVertical(painter, button, cyan(), blue());
        else
            fillVertical(painter, button, grey(0.15), grey(0.11));
        strokeCentred(painter, button, black(0.35), 1);
    });
}

// `centre` counts from the pad's top-left corner, so (45, 45) is the middle of a 90-point pad.
// Presence drives size and opacity together: 0.5 gives a dot 4.5 across at half the painter's
// opacity. Above 1 the dot still grows but gets no more opaque.
void touchDot(QPainter& painter, const QRectF& clickpad, QPointF centre, double presence) {
    if (presence <= 0) return;
    const QPointF at = clickpad.topLeft() + centre;
    const QRectF rect = centredSquare(at, 9 * std::max(presence, 0.00001));
    painter.save();
    painter.setOpacity(painter.opacity() * std::min(presence, 1.0));
    QRadialGradient gradient(at, rect.width() / 2);
    gradient.setColorAt(0, cyan(0.85));
    gradient.setColorAt(1, blue(0.25));
    const QPainterPath dot = circle(rect);
    painter.fillPath(dot, gradient);
    strokeCentred(painter, dot, white(0.6), 0.75 * presence);
    painter.restore();
}

// Draws one shadow whose values slide between the two states: at 0.5 its alpha is 0.16, its radius
// 9 and its drop 4.5. `connectedLook` is not clamped here, so callers keep it within 0 to 1.
void shellBody(QPainter& painter, const QRectF& shell, double connectedLook) {
    const QPainterPath body = roundedRect(shell, shellRadius);
    const Shadow disconnected{black(0.12), 7, {0, 5.5}};
    const Shadow connected{green(0.2), 11, {0, 3.5}};
    const auto mix = [connectedLook](double from, double to) { return from + (to - from) * connectedLook; };
    const QColor colour = QColor::fromRgbF(float(mix(disconnected.color.redF(), connected.color.redF())),
                                           float(mix(disconnected.color.greenF(), connected.color.greenF())),
                                           float(mix(disconnected.color.blueF(), connected.color.blueF())),
                                           float(mix(disconnected.color.alphaF(), connected.color.alphaF())));
    drawShadow(painter, body, Shadow{colour, mix(disconnected.radius, connected.radius),
                                     {0, mix(disconnected.offset.y(), connected.offset.y())}});
    fillLinearGradient(painter, body, shell.topLeft(), shell.bottomRight(), {{0, grey(0.96)}, {0.5, grey(0.88)}, {1, grey(0.82)}});
    strokeCentred(painter, body, grey(0.65), 1);
    // Taking 0.5 off both the edges and the radius keeps the corners concentric with the shell's
    // and the 1-point line inside its edge.
    const QRectF rim = shell.adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath rimPath = roundedRect(rim, shellRadius - 0.5);
    QLinearGradient fade(rim.topLeft(), rim.bottomLeft());
    fade.setColorAt(0, white(0.9));
    fade.setColorAt(1, white(0.2));
    painter.strokePath(rimPath, QPen(QBrush(fade), 1));
}

// Blurs a white shape into a mask, then colours it with a ring of hues. The separate image is
// needed because SourceIn on the caller's painter would replace the picture already there.
void listeningGlow(QPainter& painter, const QRectF& shell, double startRadians, double opacity) {
    if (opacity <= 0) return;
    const QRectF rect = shell.adjusted(-glowOutset, -glowOutset, glowOutset, glowOutset);
    const QPainterPath shape = roundedRect(rect, glowRadius);
    // Leaves room for the blur on each side: with 24 here, a 102 × 394 shell gives a 108 × 400
    // glow and a 156 × 448 image.
    const double margin = std::ceil(glowBlur * 2);
    QImage layer((rect.size() + QSizeF(2 * margin, 2 * margin)).toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and SourceIn would colour any stray alpha among them.
    layer.fill(Qt::transparent);
    {
        QPainter glow(&layer);
        glow.translate(margin - rect.left(), margin - rect.top());
        drawShadow(glow, shape, Shadow{white(), glowBlur, {}});
        // From here the opaque ring replaces the white but keeps the alpha already in the image,
        // so the blur's shape survives.
        glow.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // Qt's conical gradient runs anticlockwise from its angle; the stops run backwards so the
        // colours follow each other clockwise.
        // Taken round the circle first: the angle since the epoch is too large for the gradient's float.
        QConicalGradient colours(rect.center(), -std::fmod(startRadians, 2 * std::numbers::pi) * 180 / std::numbers::pi);
        const QColor ring[] = {red(), orange(), yellow(), green(), blue(), remotecolors::purple(), red()};
        // Orange falls on 5/6, which is 300° anticlockwise and so 60° clockwise of red. Red sits
        // on both 0 and 1, the same direction, so the ring closes without a seam.
        for (int i = 0; i < 7; ++i) colours.setColorAt(1.0 - i / 6.0, ring[i]);
        glow.fillRect(rect.adjusted(-margin, -margin, margin, margin), colours);
    }
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawImage(rect.topLeft() - QPointF(margin, margin), layer);
    painter.restore();
}

}  // namespace padquill::remotepainting
