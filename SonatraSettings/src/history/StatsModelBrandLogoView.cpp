#include "StatsModelBrandLogoView.h"

#include "HistoryLook.h"

#include <sonatrasettings/history/StatsModelBrandLogo.h>

#include <platform/ui/Paint.h>

#include <QFontMetricsF>

namespace sonatrasettings {

void StatsModelBrandLogoView::paint(QPainter& painter, const QRectF& square, const std::string& modelString) {
    using namespace platform::ui;
    const double size = square.width();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath tile = Paint::roundedRect(square, StatsModelBrandLogo::cornerRadius(size));
    Paint::drawShadow(painter, tile, {Paint::black(0.12), StatsModelBrandLogo::shadowRadius(size), {0, StatsModelBrandLogo::shadowOffset(size)}});
    painter.fillPath(tile, Paint::white(0.98));
    Paint::strokeInside(painter, tile, Paint::black(0.05), 0.5);

    const double side = StatsModelBrandLogo::contentSide(size);
    const QRectF content(square.center().x() - side / 2, square.center().y() - side / 2, side, side);
    std::optional<LogoImage> logo;
    if (const auto asset = StatsModelBrandLogo::assetName(modelString)) logo = StatsModelBrandLogoImageStore::image(std::string(*asset));
    if (logo) {
        logo->draw(painter, content);
    } else {
        const QString monogram = QString::fromStdString(StatsModelBrandLogo::monogram(modelString));
        QFont font = HistoryLook::font(StatsModelBrandLogo::monogramFontSize(size), boldWeight);
        // Shrinks to 62 % before it would overflow the content square.
        for (double scale = 1; scale > 0.62; scale -= 0.04) {
            if (QFontMetricsF(font).horizontalAdvance(monogram) <= content.width()) break;
            font.setPointSizeF(HistoryLook::font(StatsModelBrandLogo::monogramFontSize(size) * (scale - 0.04), boldWeight).pointSizeF());
        }
        painter.setFont(font);
        painter.setPen(Paint::black(0.7));
        painter.drawText(content.adjusted(-side, 0, side, 0), Qt::AlignCenter, monogram);
    }
    painter.restore();
}

}  // namespace sonatrasettings
