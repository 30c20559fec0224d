/*
 * Loads an SVG logo and paints it centred in a box. loadLogoImage() returns nothing for a missing
 * or invalid file; otherwise the result carries the renderer and a normalized size, which draw()
 * uses only for its proportions.
 */
#include <sonatrasettings/LogoImage.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace sonatrasettings {

QSizeF normalizedLogoSize(QSizeF loaded) {
    const double w = loaded.width(), h = loaded.height();
    // Written as negations so that NaN also ends up with the fallback size.
    if (!(w > 0) || !(h > 0)) return {24, 24};
    // The longer side becomes 128: 200 by 100 gives 128 by 64, and 100 by 200 gives 64 by 128.
    if (h < w) return {128, 128 / (w / h)};
    return {(w / h) * 128, 128};
}

std::optional<LogoImage> loadLogoImage(const std::filesystem::path& path) {
    std::error_code error;
    // With the error code, a failing file check counts as no file instead of throwing.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    auto renderer = std::make_shared<QSvgRenderer>(QString::fromStdString(path.string()));
    if (!renderer->isValid()) return std::nullopt;
    return LogoImage{renderer, normalizedLogoSize(QSizeF(renderer->defaultSize()))};
}

void LogoImage::draw(QPainter& painter, const QRectF& box) const {
    if (!renderer || box.isEmpty() || size.isEmpty()) return;
    const QSizeF fitted = size.scaled(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.center().x() - fitted.width() / 2, box.center().y() - fitted.height() / 2, fitted.width(),
                        fitted.height());
    const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Sized in device pixels to stay sharp: a target 20 wide at a scale of 1.5 needs 30.
    QImage image(QSize(int(std::ceil(target.width() * scale)), int(std::ceil(target.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return;
    // A new QImage has undefined pixels.
    image.fill(Qt::transparent);
    {
        QPainter layer(&image);
        layer.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        renderer->render(&layer, QRectF(QPointF(0, 0), QSizeF(image.size())));
    }
    // Set only after rendering, which works in raw pixels; drawImage() then shows the image at its
    // logical size.
    image.setDevicePixelRatio(scale);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target.topLeft(), image);
    painter.restore();
}

}  // namespace sonatrasettings
