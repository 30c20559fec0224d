#include <mirelune/StatusItemIcon.h>

#include <platform/ui/Icons.h>

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace mirelune {

platform::ui::ColorScheme StatusItemIcon::panelScheme(std::string_view desktop, platform::ui::ColorScheme desktopScheme) {
    return desktop.find("GNOME") != std::string_view::npos ? platform::ui::ColorScheme::dark : desktopScheme;
}

QColor StatusItemIcon::ink(platform::ui::ColorScheme panel) {
    return panel == platform::ui::ColorScheme::dark ? QColor(Qt::white) : QColor(0x1c, 0x1c, 0x1e);
}

QIcon StatusItemIcon::make(platform::ui::ColorScheme panel) {
    QIcon icon;
    for (const int size : panelSizes)
        for (const double ratio : {1.0, 2.0}) icon.addPixmap(platform::ui::Icons::pixmap("appletvremote.gen4.fill", ink(panel), size, ratio));
    return icon;
}

}  // namespace mirelune
