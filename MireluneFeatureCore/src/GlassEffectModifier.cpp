/*
 * Paints the two backgrounds that content sits on, both picking their colours from the widget's
 * palette at each paint. Child widgets are drawn after their parent, so they appear on top of the
 * glass.
 */
#include <mirelunefeaturecore/GlassEffectModifier.h>

#include <platform/ui/Paint.h>

#include <QPainter>

namespace mirelunefeaturecore {

namespace Paint = platform::ui::Paint;

GlassEffectModifier::GlassEffectModifier(double cornerRadius, QWidget* parent) : QWidget(parent), cornerRadius_(cornerRadius) {}

void GlassEffectModifier::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the antialiased outline inside the widget's rectangle.
    const QPainterPath shape = Paint::roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius_);
    // On a light page the frosting lightens, so the page's dark text keeps its contrast.
    if (Paint::isLight(palette())) {
        painter.fillPath(shape, Paint::white(0.7));
        Paint::strokeInside(painter, shape, Paint::black(0.1), 1);
    } else {
        Paint::fillUltraThinMaterial(painter, shape);
        Paint::strokeInside(painter, shape, Paint::white(0.14), 1);
    }
}

// Opens its own painter on the widget, so call it from that widget's paintEvent while no other
// painter is active there.
void paintPageBackground(QWidget& widget) {
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor page = widget.palette().color(QPalette::Window);
    page.setAlphaF(0.96);
    painter.fillPath(Paint::roundedRect(QRectF(widget.rect()), 14), page);
}

}  // namespace mirelunefeaturecore
