/*
 * Draws a named icon in white on a transparent 24 by 24 image, so that its drawn pixels can be
 * looked at or counted.
 */
#include <platform/ui/testing/SymbolPixels.h>

#include <platform/ui/Icons.h>

#include <QPainter>

namespace platform::ui::testing {

QImage drawnSymbol(const std::string& name) {
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Icons::draw(painter, name, QRectF(0, 0, 24, 24), Qt::white);
    return image;
}

// Faint antialiased pixels count as well; 0 means that nothing was drawn, 576 is the most.
int paintedSymbolPixels(const std::string& name) {
    const QImage image = drawnSymbol(name);
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) painted += qAlpha(image.pixel(x, y)) > 0;
    return painted;
}

}  // namespace platform::ui::testing
