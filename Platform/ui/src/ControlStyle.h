#pragma once

#include <QProxyStyle>
#include <QStyleOptionSlider>

namespace platform::ui {

// The application's style with check boxes, radio buttons and scroll bars of its own: a box's
// boundary is mixed from the palette's text and base colours, so that an unchecked box stands out
// 3:1 from what lies around it in either appearance (the base style's outline, a shade of the
// window colour, all but vanishes on a dark window); a scroll bar is a capsule mixed from the
// window's text and colour on the window itself (the base style draws a light grey bar on a dark
// window). Everything else is the base style's.
class ControlStyle final : public QProxyStyle {
public:
    explicit ControlStyle(const QString& baseStyle);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const override;

private:
    void drawScrollBar(const QStyleOptionSlider& option, QPainter& painter, const QWidget* widget) const;
};

}  // namespace platform::ui
