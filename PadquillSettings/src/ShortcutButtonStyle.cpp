/*
 * Paints the background of a shortcut button: it scales the painter for the pressed state, fills
 * the plate to suit the colour scheme, then adds a cyan tint and outline while recording.
 */
#include <padquillsettings/ShortcutButtonStyle.h>

#include <keyvarn/KeyvarnStyle.h>

#include <platform/ui/Paint.h>

#include <QPainter>

namespace padquillsettings {

namespace {

QColor cyan(double opacity) {
    const auto c = keyvarn::KeyvarnStyle::Color::cyan();
    return QColor(c.red, c.green, c.blue, static_cast<int>(255 * opacity));
}

}  // namespace

void ShortcutButtonStyle::paintBackground(QPainter& painter, const QRectF& rect, bool isPressed, platform::ui::ColorScheme scheme) const {
    namespace Paint = platform::ui::Paint;
    const double factor = scale(isPressed);
    // Moving the centre to the origin and back makes the plate scale about its centre. The
    // transform stays on the painter, so whatever the caller draws next is scaled too unless it
    // restores the painter.
    painter.translate(rect.center());
    painter.scale(factor, factor);
    painter.translate(-rect.center());
    const QPainterPath plate = Paint::roundedRect(rect, cornerRadius);
    if (scheme == platform::ui::ColorScheme::dark)
        Paint::fillUltraThinMaterial(painter, plate);
    else
        painter.fillPath(plate, Paint::black(0.06));
    if (isRecording) painter.fillPath(plate, cyan(0.2));
    Paint::strokeInside(painter, plate, isRecording ? cyan(1) : Paint::clear(), strokeWidth);
}

}  // namespace padquillsettings
