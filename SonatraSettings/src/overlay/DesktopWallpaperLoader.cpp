/*
 * Loads the desktop picture of a screen, reduced to what a target size in points needs.
 * loadWallpaper turns the longer target side into a pixel limit through the screen's scale factor,
 * and thumbnail decodes the file within that limit. A missing path, an unreadable file or an empty
 * target ends in nullopt.
 */
#include <sonatrasettings/overlay/DesktopWallpaperLoader.h>

#include <platform/Workspace.h>
#include <platform/ui/QtWorkspace.h>
#include <platform/ui/Screen.h>

#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace sonatrasettings::DesktopWallpaperLoader {

std::optional<DesktopWallpaper> loadMainScreenWallpaper(const QSizeF& targetPointSize) {
    if (!(targetPointSize.width() > 0 && targetPointSize.height() > 0)) return std::nullopt;
    return loadWallpaper(targetPointSize, platform::ui::Screen::main(), platform::ui::workspace());
}

std::optional<DesktopWallpaper> loadWallpaper(const QSizeF& targetPointSize, const platform::ui::Screen& screen,
                                              const platform::Workspace& workspace) {
    // The negated form rejects NaN as well as zero and negative sides.
    if (!(targetPointSize.width() > 0 && targetPointSize.height() > 0)) return std::nullopt;
    const auto path = workspace.desktopImagePath(screen.frame);
    if (!path) return std::nullopt;
    const double maxPixels = std::max(targetPointSize.width(), targetPointSize.height()) * screen.backingScaleFactor;
    auto pixels = thumbnail(*path, maxPixels);
    if (!pixels) return std::nullopt;
    return DesktopWallpaper{std::move(*pixels), targetPointSize};
}

std::optional<QImage> thumbnail(const std::filesystem::path& path, double maxPixels) {
    QImageReader reader(QString::fromStdString(path.string()));
    reader.setAutoTransform(true);
    QSize stored = reader.size();
    // Formats that cannot report their size before decoding end here too.
    if (!stored.isValid()) return std::nullopt;
    // The reader scales before the orientation turns the picture, so the limit applies to the
    // stored sides, whichever ends up the longer.
    const double longer = std::max(stored.width(), stored.height());
    // Pictures are only ever reduced: 6000 x 4000 with a limit of 3000 becomes 3000 x 2000.
    // Rounding down respects the limit, and the minimum of 1 saves very thin pictures, as 5000 x 3
    // at a limit of 1000 would otherwise get a height of 0.
    if (longer > maxPixels && maxPixels >= 1) {
        const double factor = maxPixels / longer;
        reader.setScaledSize(QSize(std::max(1, static_cast<int>(std::floor(stored.width() * factor))),
                                   std::max(1, static_cast<int>(std::floor(stored.height() * factor)))));
    }
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return image;
}

}  // namespace sonatrasettings::DesktopWallpaperLoader
