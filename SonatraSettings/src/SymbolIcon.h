#pragma once

#include <platform/ui/Icons.h>

#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <string_view>

namespace sonatrasettings {

// A kit symbol as a button icon in one tint.
inline QIcon symbolIcon(std::string_view name, const QColor& tint, int size = 14) {
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    platform::ui::Icons::draw(painter, name, QRectF(0, 0, size, size), tint);
    painter.end();
    return QIcon(pixmap);
}

}  // namespace sonatrasettings
