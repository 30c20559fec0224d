#pragma once

#include <QImage>
#include <QSizeF>

#include <filesystem>
#include <optional>

namespace platform {
class Workspace;
}

namespace platform::ui {
struct Screen;
}

namespace sonatrasettings {

// A desktop picture decoded as a thumbnail, drawn stretched into `pointSize`.
struct DesktopWallpaper {
    QImage pixels;
    QSizeF pointSize;
};

// Reads the main screen's desktop picture, decoding no more pixels than a miniature of the
// target size needs at the screen's backing scale. Synchronous; keeps nothing. Main thread.
namespace DesktopWallpaperLoader {

// None for a zero target (the screen is not consulted), without a desktop picture, or for a
// file that cannot be read.
std::optional<DesktopWallpaper> loadMainScreenWallpaper(const QSizeF& targetPointSize);
std::optional<DesktopWallpaper> loadWallpaper(const QSizeF& targetPointSize, const platform::ui::Screen& screen,
                                              const platform::Workspace& workspace);
// The picture at `path`, its orientation applied, its longer side at most `maxPixels` and
// never enlarged.
std::optional<QImage> thumbnail(const std::filesystem::path& path, double maxPixels);

}  // namespace DesktopWallpaperLoader

}  // namespace sonatrasettings
