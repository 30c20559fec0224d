/*
 * Draws a provider's logo tile: a rounded plate with shadow and border, and on it either the logo
 * image or a short text badge. The view model supplies all measures, and setModel() resizes and
 * repaints the widget when the model changes. paintTile() takes any painter, so the same drawing
 * serves the screen and the off-screen layer used for fading.
 */
#include <sonatrasettings/aiproviders/AIProviderLogoView.h>

#include <sonatrasettings/aiproviders/AIProviderLogoImageStore.h>

#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace sonatrasettings {

namespace Paint = platform::ui::Paint;

AIProviderLogoView::AIProviderLogoView(AIProviderLogoViewModel model, QWidget* parent) : QWidget(parent), model_(std::move(model)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString());
    setFixedSize(sizeHint());
}

void AIProviderLogoView::setModel(AIProviderLogoViewModel model) {
    if (model == model_) return;
    model_ = std::move(model);
    setFixedSize(sizeHint());
    update();
}

QSize AIProviderLogoView::sizeHint() const {
    // Rounds up so that a fractional tile is not cut off: a size of 22.5 gives a widget of 23.
    const int edge = int(std::ceil(model_.size));
    return {edge, edge};
}

void AIProviderLogoView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (model_.opacity >= 1) {
        paintTile(painter, model_);
        return;
    }
    // The tile fades as one layer: its plate, shadow and mark do not show through each other.
    const qreal ratio = devicePixelRatioF();
    // The layer is allocated in device pixels and then told its ratio, so paintTile() keeps
    // working in logical units and stays sharp on dense screens. A 20 unit tile at ratio 2 gets 40
    // by 40 pixels.
    QImage layer((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    QPainter layerPainter(&layer);
    paintTile(layerPainter, model_);
    // Painting must have ended before the image is drawn below.
    layerPainter.end();
    painter.setOpacity(model_.opacity);
    painter.drawImage(QPointF(0, 0), layer);
}

void AIProviderLogoView::paintTile(QPainter& painter, const AIProviderLogoViewModel& tile) {
    using Model = AIProviderLogoViewModel;
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, tile.size, tile.size);
    const QPainterPath plate = Paint::roundedRect(square, tile.cornerRadius());
    Paint::drawShadow(painter, plate, {Paint::black(Model::shadowOpacity), tile.shadowRadius(), QPointF(0, tile.shadowOffsetY())});
    painter.fillPath(plate, Paint::white(Model::plateOpacity));
    Paint::strokeInside(painter, plate, Paint::black(Model::borderOpacity), Model::borderWidth);

    const double edge = tile.contentEdge();
    const QRectF box(square.center().x() - edge / 2, square.center().y() - edge / 2, edge, edge);
    // The badge is only reached when the store has no image for this key.
    if (const auto image = AIProviderLogoImageStore::image(tile.logoKey())) {
        image->draw(painter, box);
        return;
    }
    const QString text = QString::fromStdString(tile.fallbackBadge());
    if (text.isEmpty()) return;
    QFont font = platform::ui::qFont(platform::ui::FontSpec::system(tile.badgeFontSize(), platform::ui::boldWeight));
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    // Shrinks a badge that is too wide: 25 in a box of 20 gives a factor of 0.8, unless
    // badgeMinimumScale is larger and wins.
    if (natural > box.width() && natural > 0)
        font.setPointSizeF(font.pointSizeF() * std::max(box.width() / natural, Model::badgeMinimumScale));
    painter.setFont(font);
    painter.setPen(Paint::black(Model::badgeTextOpacity));
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
}

}  // namespace sonatrasettings
