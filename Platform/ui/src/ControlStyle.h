#pragma once

#include <QProxyStyle>

namespace platform::ui {

// The application's style with check boxes and radio buttons of its own: their boundary is mixed
// from the palette's text and base colours, so that an unchecked box stands out 3:1 from what
// lies around it in either appearance (the base style's outline, a shade of the window colour,
// all but vanishes on a dark window). Everything else is the base style's.
class ControlStyle final : public QProxyStyle {
public:
    explicit ControlStyle(const QString& baseStyle);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
};

}  // namespace platform::ui
