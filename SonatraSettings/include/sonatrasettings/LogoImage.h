#pragma once

#include <QSizeF>

#include <filesystem>
#include <memory>
#include <optional>

class QPainter;
class QRectF;
class QSvgRenderer;

namespace sonatrasettings {

// A brand mark read from an SVG file, with its nominal size normalised so that the longer side
// is 128 points (24 × 24 when the file gives no size). Drawn in its own colours.
struct LogoImage {
    std::shared_ptr<QSvgRenderer> renderer;
    QSizeF size;

    // Renders the mark into `box` at the painter's device pixels, fitted with its aspect kept
    // and centred.
    void draw(QPainter& painter, const QRectF& box) const;
};

// The nominal size of a mark whose file gives `loaded`.
QSizeF normalizedLogoSize(QSizeF loaded);

// None when the file is missing or is not an SVG the renderer can draw. Main thread.
std::optional<LogoImage> loadLogoImage(const std::filesystem::path& path);

}  // namespace sonatrasettings
