#pragma once

#include <platform/ui/Icons.h>

#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <string_view>

namespace mirelune {

// A symbol drawn square in one colour, as a menu line's or the tray item's icon.
inline QIcon symbolIcon(std::string_view name, const QColor& tint, int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    platform::ui::Icons::draw(painter, name, QRectF(0, 0, side, side), tint);
    painter.end();
    return QIcon(pixmap);
}

}  // namespace mirelune
