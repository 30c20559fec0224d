#pragma once

#include <platform/ui/Icons.h>

#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <string_view>

namespace prefalda {

// A symbol as a toolbar button's icon, in one colour, sharp on the screen's pixel ratio.
inline QIcon toolbarSymbol(std::string_view name, const QColor& tint, qreal pixelRatio) {
    QPixmap pixmap(QSize(16, 16) * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    platform::ui::Icons::draw(painter, name, QRectF(0, 0, 16, 16), tint);
    painter.end();
    return QIcon(pixmap);
}

}  // namespace prefalda
