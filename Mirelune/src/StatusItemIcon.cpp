#include <mirelune/StatusItemIcon.h>

#include <platform/ui/Contrast.h>
#include <platform/ui/Icons.h>

#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace mirelune {

namespace {

const QColor white(Qt::white);
const QColor nearBlack(0x1c, 0x1c, 0x1e);
constexpr const char* symbol = "appletvremote.gen4.fill";

// The symbol in near black over the same symbol in white, grown by a pixel each way.
QPixmap outlined(int size, double ratio) {
    const QPixmap halo = platform::ui::Icons::pixmap(symbol, white, size, ratio);
    QPixmap drawn(halo.size());
    drawn.setDevicePixelRatio(halo.devicePixelRatio());
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    const double step = 1.0 / ratio;
    for (const double dx : {-step, 0.0, step})
        for (const double dy : {-step, 0.0, step}) painter.drawPixmap(QPointF(dx, dy), halo);
    painter.drawPixmap(QPointF(0, 0), platform::ui::Icons::pixmap(symbol, nearBlack, size, ratio));
    return drawn;
}

}  // namespace

std::optional<QColor> StatusItemIcon::ink(const Tray& tray, std::string_view desktop) {
    if (tray.symbolColor) return tray.symbolColor;
    if (tray.background) {
        using platform::ui::contrastRatio;
        return contrastRatio(white, *tray.background) >= contrastRatio(nearBlack, *tray.background) ? white : nearBlack;
    }
    if (desktop.find("GNOME") != std::string_view::npos) return white;
    return std::nullopt;
}

QIcon StatusItemIcon::make(std::optional<QColor> ink) {
    QIcon icon;
    for (const int size : panelSizes)
        for (const double ratio : {1.0, 2.0})
            icon.addPixmap(ink ? platform::ui::Icons::pixmap(symbol, *ink, size, ratio) : outlined(size, ratio));
    return icon;
}

}  // namespace mirelune
