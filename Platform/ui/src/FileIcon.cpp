#include <platform/ui/FileIcon.h>

#include <platform/DesktopEntry.h>
#include <platform/ui/Icons.h>

#include <QFileInfo>
#include <QPainter>
#include <QPixmap>

#include <optional>

namespace platform::ui {

namespace {

// The entry's own icon, when it names one that exists.
std::optional<QIcon> namedIcon(const std::string& path) {
    const auto entry = platform::DesktopEntry::read(path);
    if (!entry) return std::nullopt;
    const auto name = entry->value(platform::DesktopEntry::mainGroup, "Icon");
    if (!name || name->empty()) return std::nullopt;
    const QString icon = QString::fromStdString(*name);
    if (QFileInfo(icon).isAbsolute()) {
        if (!QFileInfo(icon).isFile()) return std::nullopt;
        QIcon file(icon);
        return file.isNull() ? std::nullopt : std::optional(file);
    }
    // A relative path is neither a theme name nor a file the desktop would look up.
    if (icon.contains(QLatin1Char('/'))) return std::nullopt;
    if (!QIcon::hasThemeIcon(icon)) return std::nullopt;
    return QIcon::fromTheme(icon);
}

QIcon genericApplicationIcon() {
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    Icons::draw(painter, "app", QRectF(0, 0, 64, 64), QColor(128, 128, 128));
    painter.end();
    return QIcon(pixmap);
}

}  // namespace

QIcon fileIcon(const std::string& path) {
    if (auto icon = namedIcon(path)) return *icon;
    if (QIcon::hasThemeIcon(QStringLiteral("application-x-executable"))) return QIcon::fromTheme(QStringLiteral("application-x-executable"));
    return genericApplicationIcon();
}

}  // namespace platform::ui
